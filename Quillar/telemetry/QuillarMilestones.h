#pragma once
// The first time the user reaches each getting-started step, recorded once ever and reported with the age of the
// installation. Steps are stored in the user defaults only while the analytics gate is open, so a step met while
// sharing is off is still recorded the next time it happens after sharing was allowed. Thread-safe: every
// read-modify-write of the stored keys happens under one lock, and the signal is sent after it is released.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar::platform {
class Defaults;
}

namespace quillar {

class QuillarMilestones {
public:
    enum class Step {
        firstPaperOpened, firstAnnotation, firstInk, firstSync, firstExport, firstSearch, firstThemeSend,
        firstSplit, secondPaper
    };
    static std::string rawValue(Step step);
    static std::optional<Step> step(const std::string& rawValue);

    static constexpr const char* milestonesKey = "quillar.analytics.milestones.v1";
    static constexpr const char* installDateKey = "quillar.analytics.installDate";
    static constexpr const char* firstPaperKey = "quillar.analytics.firstPaperID";

    struct Dependencies {
        platform::Defaults* defaults;
        std::function<TimePoint()> now;
        std::function<bool()> isGateOpen;
        std::function<void(Step, const std::string& installAge)> send;
    };
    explicit QuillarMilestones(Dependencies dependencies);

    // The standard defaults, the shared clock, the analytics gate and the "Milestone.reached" signal.
    static QuillarMilestones& shared();
    static void setSharedForTesting(std::shared_ptr<QuillarMilestones> milestones);

    void record(Step step);
    // The first paper ever opened, or a paper other than it as the second; nothing else counts.
    void recordPaperOpened(const std::string& fileID);
    // Stores the installation date once: "unknown" for a user who had finished onboarding before.
    void noteInstall(bool existingUser);
    std::optional<TimePoint> installDate() const;

private:
    std::optional<TimePoint> installDateLocked() const;
    std::string installAgeLocked() const;

    Dependencies dependencies_;
    mutable std::mutex lock_;
};

}  // namespace quillar

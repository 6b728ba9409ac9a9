#include "Quillar/telemetry/QuillarMilestones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr std::array<std::pair<QuillarMilestones::Step, const char*>, 9> rawValues{{
    {QuillarMilestones::Step::firstPaperOpened, "first_paper_opened"},
    {QuillarMilestones::Step::firstAnnotation, "first_annotation"},
    {QuillarMilestones::Step::firstInk, "first_ink"},
    {QuillarMilestones::Step::firstSync, "first_sync"},
    {QuillarMilestones::Step::firstExport, "first_export"},
    {QuillarMilestones::Step::firstSearch, "first_search"},
    {QuillarMilestones::Step::firstThemeSend, "first_theme_send"},
    {QuillarMilestones::Step::firstSplit, "first_split"},
    {QuillarMilestones::Step::secondPaper, "second_paper"},
}};

std::set<std::string> recordedSteps(const platform::Defaults& defaults) {
    auto stored = defaults.stringArrayForKey(QuillarMilestones::milestonesKey);
    if (!stored) return {};
    return {stored->begin(), stored->end()};
}

std::mutex sharedMutex;
std::shared_ptr<QuillarMilestones> sharedInstance;

}  // namespace

std::string QuillarMilestones::rawValue(Step step) {
    for (auto& [s, raw] : rawValues)
        if (s == step) return raw;
    return {};
}

std::optional<QuillarMilestones::Step> QuillarMilestones::step(const std::string& raw) {
    for (auto& [s, value] : rawValues)
        if (raw == value) return s;
    return std::nullopt;
}

QuillarMilestones::QuillarMilestones(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

QuillarMilestones& QuillarMilestones::shared() {
    std::lock_guard guard(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<QuillarMilestones>(Dependencies{
            &platform::Defaults::standard(), [] { return Clock::shared().now(); },
            [] { return QuillarAnalytics::isEnabled(); },
            [](Step step, const std::string& installAge) { QuillarAnalytics::trackMilestone(rawValue(step), installAge); }});
    return *sharedInstance;
}

void QuillarMilestones::setSharedForTesting(std::shared_ptr<QuillarMilestones> milestones) {
    std::lock_guard guard(sharedMutex);
    sharedInstance = std::move(milestones);
}

void QuillarMilestones::record(Step step) {
    std::optional<std::string> installAge;
    {
        std::lock_guard guard(lock_);
        auto recorded = recordedSteps(*dependencies_.defaults);
        const auto raw = rawValue(step);
        if (!recorded.contains(raw) && dependencies_.isGateOpen()) {
            recorded.insert(raw);
            dependencies_.defaults->set(milestonesKey, std::vector<std::string>(recorded.begin(), recorded.end()));
            installAge = installAgeLocked();
        }
    }
    if (installAge) dependencies_.send(step, *installAge);
}

void QuillarMilestones::recordPaperOpened(const std::string& fileID) {
    if (fileID.empty()) return;
    std::optional<Step> chosen;
    {
        std::lock_guard guard(lock_);
        const auto recorded = recordedSteps(*dependencies_.defaults);
        if (!recorded.contains(rawValue(Step::firstPaperOpened))) {
            if (dependencies_.isGateOpen()) {
                dependencies_.defaults->setString(firstPaperKey, fileID);
                chosen = Step::firstPaperOpened;
            }
        } else if (!recorded.contains(rawValue(Step::secondPaper))) {
            const auto first = dependencies_.defaults->stringForKey(firstPaperKey);
            if (first && *first != fileID) chosen = Step::secondPaper;
        }
    }
    if (chosen) record(*chosen);
}

void QuillarMilestones::noteInstall(bool existingUser) {
    std::lock_guard guard(lock_);
    if (dependencies_.defaults->contains(installDateKey)) return;
    if (existingUser) {
        dependencies_.defaults->setString(installDateKey, "unknown");
    } else {
        const auto seconds = std::chrono::duration<double>(dependencies_.now().time_since_epoch()).count();
        dependencies_.defaults->setDouble(installDateKey, seconds);
    }
}

std::optional<TimePoint> QuillarMilestones::installDate() const {
    std::lock_guard guard(lock_);
    return installDateLocked();
}

// A date is stored as seconds since 1970; "unknown" and anything else that is not a number give none.
std::optional<TimePoint> QuillarMilestones::installDateLocked() const {
    const auto stored = dependencies_.defaults->object(installDateKey);
    if (!stored || stored->isString() || stored->isBool()) return std::nullopt;
    const auto seconds = stored->number();
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(*seconds)));
}

std::string QuillarMilestones::installAgeLocked() const {
    const auto date = installDateLocked();
    if (!date) return "unknown";
    return QuillarAnalytics::installAgeBucket(*date, dependencies_.now());
}

}  // namespace quillar

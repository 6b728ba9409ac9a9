#pragma once
// The register of integrity holds: writers ask whether a paper is held before they write it, the banner shows the
// earliest hold, and every new hold and every clearing is logged with a breadcrumb for the crash reporter. Holds
// live in memory only. Writers work on many threads, so every member may be called from any thread; observers
// are told on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/core/ObserverList.h"
#include "Quillar/app/QuillarIntegrityHold.h"

namespace quillar {

class QuillarDataProtectionCenter {
public:
    static QuillarDataProtectionCenter& shared();
    QuillarDataProtectionCenter() = default;

    // A new file-and-kind pair is appended (showing the banner again); a repeat refreshes the reason code and,
    // when given, the quarantined path, and is neither logged nor reported.
    void raise(const QuillarIntegrityHold& hold);
    // Removes every hold of the file; logs once when there was one.
    void clear(const std::string& fileId);

    // A hold that stops writes (load failed, write refused).
    bool isHeld(const std::string& fileId) const;
    bool hasHold(const std::string& fileId) const;
    std::vector<QuillarIntegrityHold> holds() const;
    // The earliest hold; the first raised among equal times.
    std::optional<QuillarIntegrityHold> bannerHold() const;
    bool isBannerDismissed() const;
    void setBannerDismissed(bool dismissed);

    // Called on the main queue after a change of the holds or the banner flag.
    std::uint64_t addObserver(std::function<void()> observer);
    void removeObserver(std::uint64_t token);

    void resetForTesting();

private:
    // True when the hold is new (appended), false when it refreshed one.
    bool addOrRefresh(const QuillarIntegrityHold& hold);
    void notifyObservers();

    mutable std::mutex mutex_;
    std::vector<QuillarIntegrityHold> holds_;
    bool bannerDismissed_ = false;
    // Shared with the posted notifications, which may run after a test's own centre is gone.
    std::shared_ptr<platform::ObserverList<>> observers_ = std::make_shared<platform::ObserverList<>>();
};

}  // namespace quillar

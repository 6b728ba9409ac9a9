#include "Quillar/app/QuillarDataProtectionCenter.h"

#include <algorithm>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/telemetry/CrashReporting.h"

namespace quillar {

QuillarDataProtectionCenter& QuillarDataProtectionCenter::shared() {
    static QuillarDataProtectionCenter* center = new QuillarDataProtectionCenter;
    return *center;
}

void QuillarDataProtectionCenter::raise(const QuillarIntegrityHold& hold) {
    if (addOrRefresh(hold)) {
        std::string message = "hold " + QuillarIntegrityHold::rawValue(hold.kind) + " on " + hold.fileId + ": " +
                              hold.reasonCode;
        if (hold.quarantinedPath) message += " · quarantined " + *hold.quarantinedPath;
        DiagnosticsLog::append("integrity", message);
        CrashReporting::addBreadcrumb("data_protection", "integrity hold " + QuillarIntegrityHold::rawValue(hold.kind),
                                      {{"reason", hold.reasonCode}, {"fileId", hold.fileId}});
    }
    notifyObservers();
}

bool QuillarDataProtectionCenter::addOrRefresh(const QuillarIntegrityHold& hold) {
    std::lock_guard lock(mutex_);
    const std::string id = hold.id();
    auto existing = std::find_if(holds_.begin(), holds_.end(), [&](const auto& h) { return h.id() == id; });
    if (existing != holds_.end()) {
        existing->reasonCode = hold.reasonCode;
        if (hold.quarantinedPath) existing->quarantinedPath = hold.quarantinedPath;
        return false;
    }
    holds_.push_back(hold);
    bannerDismissed_ = false;
    return true;
}

void QuillarDataProtectionCenter::clear(const std::string& fileId) {
    {
        std::lock_guard lock(mutex_);
        const auto removed = std::erase_if(holds_, [&](const auto& h) { return h.fileId == fileId; });
        if (removed == 0) return;
    }
    DiagnosticsLog::append("integrity", "hold cleared on " + fileId);
    notifyObservers();
}

bool QuillarDataProtectionCenter::isHeld(const std::string& fileId) const {
    std::lock_guard lock(mutex_);
    return std::any_of(holds_.begin(), holds_.end(), [&](const auto& h) { return h.fileId == fileId && h.stopsWrites(); });
}

bool QuillarDataProtectionCenter::hasHold(const std::string& fileId) const {
    std::lock_guard lock(mutex_);
    return std::any_of(holds_.begin(), holds_.end(), [&](const auto& h) { return h.fileId == fileId; });
}

std::vector<QuillarIntegrityHold> QuillarDataProtectionCenter::holds() const {
    std::lock_guard lock(mutex_);
    return holds_;
}

std::optional<QuillarIntegrityHold> QuillarDataProtectionCenter::bannerHold() const {
    std::lock_guard lock(mutex_);
    if (holds_.empty()) return std::nullopt;
    const QuillarIntegrityHold* earliest = &holds_.front();
    for (const auto& hold : holds_) {
        if (hold.at < earliest->at) earliest = &hold;
    }
    return *earliest;
}

bool QuillarDataProtectionCenter::isBannerDismissed() const {
    std::lock_guard lock(mutex_);
    return bannerDismissed_;
}

void QuillarDataProtectionCenter::setBannerDismissed(bool dismissed) {
    {
        std::lock_guard lock(mutex_);
        if (bannerDismissed_ == dismissed) return;
        bannerDismissed_ = dismissed;
    }
    notifyObservers();
}

std::uint64_t QuillarDataProtectionCenter::addObserver(std::function<void()> observer) {
    return observers_->add(std::move(observer));
}

void QuillarDataProtectionCenter::removeObserver(std::uint64_t token) { observers_->remove(token); }

void QuillarDataProtectionCenter::notifyObservers() {
    MainQueue::shared().post([observers = observers_] { observers->notify(); });
}

void QuillarDataProtectionCenter::resetForTesting() {
    std::lock_guard lock(mutex_);
    holds_.clear();
    bannerDismissed_ = false;
}

}  // namespace quillar

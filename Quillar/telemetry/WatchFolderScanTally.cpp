#include "Quillar/telemetry/WatchFolderScanTally.h"

#include <utility>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

WatchFolderScanTally& WatchFolderScanTally::shared() {
    static WatchFolderScanTally tally;
    return tally;
}

void WatchFolderScanTally::openOrContinue(std::int64_t found, std::int64_t renamed, const std::string& mode) {
    std::lock_guard lock(mutex_);
    Counts counts = open_.value_or(Counts{});
    counts.found += found;
    counts.renamed += renamed;
    counts.mode = mode;
    open_ = std::move(counts);
}

void WatchFolderScanTally::countAdded() {
    std::lock_guard lock(mutex_);
    if (open_) ++open_->added;
}

void WatchFolderScanTally::countFailed() {
    std::lock_guard lock(mutex_);
    if (open_) ++open_->failed;
}

bool WatchFolderScanTally::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_.has_value();
}

std::optional<WatchFolderScanTally::Counts> WatchFolderScanTally::current() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void WatchFolderScanTally::report() {
    std::optional<Counts> closed;
    {
        std::lock_guard lock(mutex_);
        closed = std::exchange(open_, std::nullopt);
    }
    if (closed && closed->found >= 1) sendScanned(*closed);
}

void WatchFolderScanTally::resetForTesting() {
    std::lock_guard lock(mutex_);
    open_.reset();
}

void WatchFolderScanTally::sendScanned(const Counts& counts) {
    QuillarAnalytics::trackSignal("WatchFolder.scanned", {{"found", QuillarAnalytics::countBucket(counts.found)},
                                                          {"added", QuillarAnalytics::countBucket(counts.added)},
                                                          {"renamed", QuillarAnalytics::countBucket(counts.renamed)},
                                                          {"failed", QuillarAnalytics::countBucket(counts.failed)},
                                                          {"mode", counts.mode}});
}

}  // namespace quillar

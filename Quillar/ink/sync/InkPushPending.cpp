#include "Quillar/ink/sync/InkPushPending.h"

#include <mutex>

namespace quillar {

namespace {
std::mutex sharedMutex;
std::shared_ptr<InkPushPending> sharedPending;
}  // namespace

void InkPushPending::markEdited(const std::string&, TimePoint) {}

InkPushPending& InkPushPending::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedPending) sharedPending = std::make_shared<InkPushPending>();
    return *sharedPending;
}

void InkPushPending::setShared(std::shared_ptr<InkPushPending> pending) {
    std::lock_guard lock(sharedMutex);
    sharedPending = std::move(pending);
}

}  // namespace quillar

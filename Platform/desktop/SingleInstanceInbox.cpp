#include "Platform/desktop/SingleInstanceInbox.h"

namespace quillar::platform {

namespace {
// A launch hands over at most this many requests before the owner is ready; a flood beyond it is dropped.
constexpr std::size_t maxHeld = 100;
}  // namespace

void SingleInstanceInbox::receive(const SingleInstance::Request& request) {
    std::lock_guard lock(mutex_);
    if (deliver_) deliver_(request);
    else if (held_.size() < maxHeld) held_.push_back(request);
}

void SingleInstanceInbox::open(Deliver deliver) {
    std::lock_guard lock(mutex_);
    if (deliver_ || !deliver) return;
    deliver_ = std::move(deliver);
    for (const auto& request : held_) deliver_(request);
    held_.clear();
}

}  // namespace quillar::platform

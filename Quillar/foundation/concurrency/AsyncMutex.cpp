#include "Quillar/foundation/concurrency/AsyncMutex.h"

#include <memory>

namespace quillar {

void AsyncMutex::acquire(Continuation whenOwned) {
    {
        std::lock_guard lock(mutex_);
        if (held_) {
            waiters_.push_back(std::move(whenOwned));
            return;
        }
        held_ = true;
    }
    if (whenOwned) whenOwned();
}

std::future<void> AsyncMutex::acquire() {
    auto owned = std::make_shared<std::promise<void>>();
    auto future = owned->get_future();
    acquire([owned] { owned->set_value(); });
    return future;
}

void AsyncMutex::unlock() {
    Continuation next;
    {
        std::lock_guard lock(mutex_);
        if (waiters_.empty()) {
            held_ = false;
            return;
        }
        // Ownership passes straight to the oldest waiter: the lock stays held, so no newcomer slips in between.
        next = std::move(waiters_.front());
        waiters_.pop_front();
    }
    if (next) next();
}

bool AsyncMutex::isHeld() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::size_t AsyncMutex::waiters() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
}

}  // namespace quillar

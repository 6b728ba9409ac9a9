#pragma once
// A lock for asynchronous work that must not interleave: instead of blocking a thread, a caller hands `acquire` the
// continuation to run once it owns the lock. Callers that found the lock held are served strictly in arrival order.
// The owner calls `unlock` exactly once on every path; the lock is not re-entrant and there is no scoped form.
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>

namespace quillar {

class AsyncMutex {
public:
    using Continuation = std::function<void()>;

    // Runs `whenOwned` once the caller owns the lock: at once on the calling thread when the lock is free, else on
    // the thread whose `unlock` hands the lock over.
    void acquire(Continuation whenOwned);
    // For worker threads that may block: the future is ready once the caller owns the lock.
    [[nodiscard]] std::future<void> acquire();
    // Hands the lock to the oldest waiter (it stays held) or frees it. Not checked: whoever calls it acts as owner.
    void unlock();

    bool isHeld() const;
    // How many callers wait behind the owner.
    std::size_t waiters() const;

private:
    mutable std::mutex mutex_;
    bool held_ = false;
    std::deque<Continuation> waiters_;
};

}  // namespace quillar

#include "tests/support/WaitingMainQueue.h"

#include <algorithm>

namespace quillar::test {

void WaitingMainQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    posted_.notify_all();
}

std::shared_ptr<ScheduledWork> WaitingMainQueue::postAfter(Duration delay, std::function<void()> work) {
    auto handle = std::make_shared<ScheduledWork>();
    std::lock_guard lock(mutex_);
    timers_.push_back({elapsed_ + delay, sequence_++, handle, std::move(work)});
    return handle;
}

void WaitingMainQueue::advanceTimers(Duration d) {
    Duration target;
    {
        std::lock_guard lock(mutex_);
        target = elapsed_ + d;
    }
    for (;;) {
        runPending();
        Timer next;
        {
            std::lock_guard lock(mutex_);
            auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (due == timers_.end() || due->due > target) {
                elapsed_ = target;
                break;
            }
            next = std::move(*due);
            timers_.erase(due);
            elapsed_ = next.due;
        }
        if (!next.handle->isCancelled()) next.work();
    }
    runPending();
}

void WaitingMainQueue::runPending() {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (work_.empty()) return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

bool WaitingMainQueue::runUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        runPending();
        if (condition()) return true;
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [&] { return !work_.empty(); })) return condition();
    }
}

}  // namespace quillar::test

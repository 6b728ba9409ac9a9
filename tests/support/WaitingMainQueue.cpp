#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {

void WaitingMainQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    posted_.notify_all();
}

std::shared_ptr<ScheduledWork> WaitingMainQueue::postAfter(Duration, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    timers_.push_back(std::move(work));
    return std::make_shared<ScheduledWork>();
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

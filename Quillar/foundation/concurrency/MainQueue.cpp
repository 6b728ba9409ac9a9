#include "Quillar/foundation/concurrency/MainQueue.h"

#include <algorithm>

namespace quillar {

namespace {
std::mutex sharedMutex;
std::shared_ptr<MainQueue> sharedQueue;
}  // namespace

MainQueue& MainQueue::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedQueue) sharedQueue = std::make_shared<ManualMainQueue>();
    return *sharedQueue;
}

void MainQueue::setShared(std::shared_ptr<MainQueue> queue) {
    std::lock_guard lock(sharedMutex);
    sharedQueue = std::move(queue);
}

ManualMainQueue::ManualMainQueue(std::shared_ptr<ManualClock> clock)
    : clock_(std::move(clock)), mainThread_(std::this_thread::get_id()) {}

void ManualMainQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

std::shared_ptr<ScheduledWork> ManualMainQueue::postAfter(Duration delay, std::function<void()> work) {
    auto handle = std::make_shared<ScheduledWork>();
    std::lock_guard lock(mutex_);
    timers_.push_back({clock_->now() + delay, sequence_++, handle, std::move(work)});
    return handle;
}

int ManualMainQueue::runPending() {
    int ran = 0;
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(posted_);
        }
        if (batch.empty()) return ran;
        for (auto& w : batch) {
            w();
            ++ran;
        }
    }
}

void ManualMainQueue::advance(Duration d) {
    const TimePoint target = clock_->now() + d;
    runPending();
    for (;;) {
        Timer next;
        {
            std::lock_guard lock(mutex_);
            auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (it == timers_.end() || it->due > target) break;
            next = std::move(*it);
            timers_.erase(it);
        }
        if (next.due > clock_->now()) clock_->set(next.due);
        if (!next.handle->isCancelled()) next.work();
        runPending();
    }
    clock_->set(target);
    runPending();
}

std::size_t ManualMainQueue::pendingTimers() const {
    std::lock_guard lock(mutex_);
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.handle->isCancelled(); });
}

}  // namespace quillar

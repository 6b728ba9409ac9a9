#pragma once
// A main queue for tests of work that worker threads post to the main thread: `runUntil` runs posted work on the
// test's thread as it arrives, waiting for new posts (not for time) until the condition holds or a generous bound
// passes. Timers are kept and fire only when `advanceTimers` moves their own time line past them.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar::test {

class WaitingMainQueue final : public MainQueue {
public:
    WaitingMainQueue() : mainThread_(std::this_thread::get_id()) {}

    void post(std::function<void()> work) override;
    std::shared_ptr<ScheduledWork> postAfter(Duration delay, std::function<void()> work) override;
    bool isCurrent() const override { return std::this_thread::get_id() == mainThread_; }

    // Runs posted work until `condition` holds; false when it still does not after `bound`.
    bool runUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(30));
    // Runs what is posted now (and what that posts), without waiting.
    void runPending();
    // Moves the timers' time line forward by `d`, running the timers that fall due, in time order, and the work
    // they post. The shared clock is not moved.
    void advanceTimers(Duration d);

private:
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> work_;
    struct Timer {
        Duration due;
        std::uint64_t sequence;
        std::shared_ptr<ScheduledWork> handle;
        std::function<void()> work;
    };
    std::vector<Timer> timers_;
    Duration elapsed_{};
    std::uint64_t sequence_ = 0;
};

// Installs a WaitingMainQueue as the shared main queue for the life of the object.
class InstalledWaitingMainQueue {
public:
    InstalledWaitingMainQueue() : queue_(std::make_shared<WaitingMainQueue>()) { MainQueue::setShared(queue_); }
    ~InstalledWaitingMainQueue() { MainQueue::setShared(nullptr); }
    WaitingMainQueue& operator*() { return *queue_; }
    WaitingMainQueue* operator->() { return queue_.get(); }

private:
    std::shared_ptr<WaitingMainQueue> queue_;
};

}  // namespace quillar::test

#pragma once
// The main thread's work queue. The application installs a queue on the Qt event loop; tests install a
// ManualMainQueue and run what was posted when they choose, with timers driven by a ManualClock.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

// A piece of scheduled work that can still be called off.
class ScheduledWork {
public:
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};

class MainQueue {
public:
    virtual ~MainQueue() = default;
    // Runs `work` on the main thread later, in posting order.
    virtual void post(std::function<void()> work) = 0;
    // Runs `work` on the main thread once `delay` has passed, unless cancelled first.
    virtual std::shared_ptr<ScheduledWork> postAfter(Duration delay, std::function<void()> work) = 0;
    // True on the main thread.
    virtual bool isCurrent() const = 0;

    static MainQueue& shared();
    static void setShared(std::shared_ptr<MainQueue> queue);
};

// A main queue that runs only when told to. The thread that made it counts as the main thread.
class ManualMainQueue final : public MainQueue {
public:
    explicit ManualMainQueue(std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>());

    void post(std::function<void()> work) override;
    std::shared_ptr<ScheduledWork> postAfter(Duration delay, std::function<void()> work) override;
    bool isCurrent() const override { return std::this_thread::get_id() == mainThread_; }

    // Runs posted work (and work it posts) until none is left; returns how many ran.
    int runPending();
    // Moves the clock forward, running timers that fall due in time order and the work they post.
    void advance(Duration d);
    ManualClock& clock() { return *clock_; }
    std::size_t pendingTimers() const;

private:
    struct Timer {
        TimePoint due;
        std::uint64_t sequence;
        std::shared_ptr<ScheduledWork> handle;
        std::function<void()> work;
    };

    std::shared_ptr<ManualClock> clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Timer> timers_;
    std::uint64_t sequence_ = 0;
};

}  // namespace quillar

#pragma once
// A named queue that runs its work one piece at a time, in order, on its own thread, at a priority of its own.
// ManualSerialQueue runs its work only when told to, with delays measured on a ManualClock, for tests.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

class SerialQueue {
public:
    // How the queue's thread competes for the processor: user-initiated work at the process's own priority, utility
    // and background work below it (a higher nice value).
    enum class Priority { userInitiated, utility, background };

    explicit SerialQueue(std::string label, Priority priority = Priority::userInitiated);
    // Finishes the work already queued, then stops; delayed work not yet due is dropped.
    virtual ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    Priority priority() const { return priority_; }
    virtual void async(std::function<void()> work);
    // Runs `work` on the queue once `delay` has passed, unless cancelled first. Delayed work joins the queue when it
    // falls due, behind what is queued by then.
    virtual std::shared_ptr<ScheduledWork> asyncAfter(Duration delay, std::function<void()> work);
    // Runs `work` on the queue and waits for it; an exception it throws reaches the caller.
    template <typename F>
    auto sync(F&& work) -> decltype(work()) {
        std::packaged_task<decltype(work())()> task(std::forward<F>(work));
        auto future = task.get_future();
        if (isCurrent() || runsSyncInline()) {
            task();
        } else {
            async([&task] { task(); });
        }
        return future.get();
    }
    virtual bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // The nice value a thread of this priority adds to the process's own.
    static int niceIncrement(Priority priority);

protected:
    struct ManualTag {};
    // A queue without a thread: the subclass runs the work.
    SerialQueue(std::string label, Priority priority, ManualTag);
    // A manual queue runs sync work at once on the caller's thread.
    virtual bool runsSyncInline() const { return false; }

private:
    struct Delayed {
        std::chrono::steady_clock::time_point due;
        std::uint64_t sequence;
        std::shared_ptr<ScheduledWork> handle;
        std::function<void()> work;
    };
    void run();

    std::string label_;
    Priority priority_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    std::vector<Delayed> delayed_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// A serial queue that runs only when told to. Work runs on the thread that asks, which counts as the queue's thread
// meanwhile; delays are measured on the clock, which may be shared with a ManualMainQueue.
class ManualSerialQueue final : public SerialQueue {
public:
    explicit ManualSerialQueue(std::string label, std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(),
                               Priority priority = Priority::userInitiated);

    void async(std::function<void()> work) override;
    std::shared_ptr<ScheduledWork> asyncAfter(Duration delay, std::function<void()> work) override;
    bool isCurrent() const override;

    // Runs queued work (and work it queues) until none is left; returns how many ran. Timers are left alone.
    int runPending();
    // Runs queued work, then the timers due by now in time order, with what they queue; returns how many ran.
    int runDue();
    // Moves the clock forward, running timers that fall due in time order and the work they queue.
    void advance(Duration d);
    ManualClock& clock() { return *clock_; }
    std::size_t pendingCount() const;
    std::size_t pendingTimers() const;

protected:
    bool runsSyncInline() const override { return true; }

private:
    struct Timer {
        TimePoint due;
        std::uint64_t sequence;
        std::shared_ptr<ScheduledWork> handle;
        std::function<void()> work;
    };
    // Runs timers due at or before `until`; how many ran.
    int runTimersUntil(TimePoint until);
    void runOne(std::function<void()>& work);

    std::shared_ptr<ManualClock> clock_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    std::vector<Timer> timers_;
    std::uint64_t sequence_ = 0;
    std::thread::id runningOn_;
    int depth_ = 0;
};

}  // namespace quillar

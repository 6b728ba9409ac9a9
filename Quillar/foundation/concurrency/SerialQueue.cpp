#include "Quillar/foundation/concurrency/SerialQueue.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillar {

namespace {

bool earlier(TimePoint aDue, std::uint64_t aSequence, TimePoint bDue, std::uint64_t bSequence) {
    return aDue != bDue ? aDue < bDue : aSequence < bSequence;
}

}  // namespace

int SerialQueue::niceIncrement(Priority priority) {
    switch (priority) {
    case Priority::userInitiated: return 0;
    case Priority::utility: return 4;
    case Priority::background: return 10;
    }
    return 0;
}

SerialQueue::SerialQueue(std::string label, Priority priority) : label_(std::move(label)), priority_(priority) {
    thread_ = std::thread([this] {
        // Linux keeps a nice value per thread; lowering one's own priority needs no privilege.
        if (const int increment = niceIncrement(priority_); increment > 0) {
            const pid_t thread = static_cast<pid_t>(gettid());
            errno = 0;
            const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
            if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(thread), std::min(current + increment, 19));
        }
        run();
    });
    // Thread names are limited to 15 bytes; the tail of the label is the telling part.
    std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    pthread_setname_np(thread_.native_handle(), name.c_str());
}

SerialQueue::SerialQueue(std::string label, Priority priority, ManualTag)
    : label_(std::move(label)), priority_(priority) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

std::shared_ptr<ScheduledWork> SerialQueue::asyncAfter(Duration delay, std::function<void()> work) {
    auto handle = std::make_shared<ScheduledWork>();
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::max(delay, Duration::zero()));
    {
        std::lock_guard lock(mutex_);
        delayed_.push_back({due, sequence_++, handle, std::move(work)});
    }
    wake_.notify_one();
    return handle;
}

void SerialQueue::run() {
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                // Delayed work that fell due joins the queue in time order.
                const auto now = std::chrono::steady_clock::now();
                std::sort(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) {
                    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
                });
                auto firstLater = std::find_if(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.due > now; });
                for (auto it = delayed_.begin(); it != firstLater; ++it)
                    if (!it->handle->isCancelled()) work_.push_back(std::move(it->work));
                delayed_.erase(delayed_.begin(), firstLater);
                if (!work_.empty()) break;
                if (stopping_) return;
                if (delayed_.empty())
                    wake_.wait(lock);
                else
                    wake_.wait_until(lock, delayed_.front().due);
            }
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

ManualSerialQueue::ManualSerialQueue(std::string label, std::shared_ptr<ManualClock> clock, Priority priority)
    : SerialQueue(std::move(label), priority, ManualTag{}), clock_(std::move(clock)) {}

void ManualSerialQueue::async(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

std::shared_ptr<ScheduledWork> ManualSerialQueue::asyncAfter(Duration delay, std::function<void()> work) {
    auto handle = std::make_shared<ScheduledWork>();
    std::lock_guard lock(mutex_);
    timers_.push_back({clock_->now() + std::max(delay, Duration::zero()), sequence_++, handle, std::move(work)});
    return handle;
}

bool ManualSerialQueue::isCurrent() const {
    std::lock_guard lock(mutex_);
    return depth_ > 0 && runningOn_ == std::this_thread::get_id();
}

void ManualSerialQueue::runOne(std::function<void()>& work) {
    {
        std::lock_guard lock(mutex_);
        if (depth_++ == 0) runningOn_ = std::this_thread::get_id();
    }
    struct Leave {
        ManualSerialQueue& queue;
        ~Leave() {
            std::lock_guard lock(queue.mutex_);
            --queue.depth_;
        }
    } leave{*this};
    work();
}

int ManualSerialQueue::runPending() {
    int ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty()) return ran;
            next = std::move(posted_.front());
            posted_.pop_front();
        }
        runOne(next);
        ++ran;
    }
}

int ManualSerialQueue::runTimersUntil(TimePoint until) {
    int ran = runPending();
    for (;;) {
        Timer next;
        {
            std::lock_guard lock(mutex_);
            auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
                return earlier(a.due, a.sequence, b.due, b.sequence);
            });
            if (it == timers_.end() || it->due > until) break;
            next = std::move(*it);
            timers_.erase(it);
        }
        if (next.due > clock_->now()) clock_->set(next.due);
        if (!next.handle->isCancelled()) {
            runOne(next.work);
            ++ran;
        }
        ran += runPending();
    }
    return ran;
}

int ManualSerialQueue::runDue() { return runTimersUntil(clock_->now()); }

void ManualSerialQueue::advance(Duration d) {
    const TimePoint target = clock_->now() + d;
    runTimersUntil(target);
    clock_->set(target);
    runPending();
}

std::size_t ManualSerialQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

std::size_t ManualSerialQueue::pendingTimers() const {
    std::lock_guard lock(mutex_);
    return std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.handle->isCancelled(); });
}

}  // namespace quillar

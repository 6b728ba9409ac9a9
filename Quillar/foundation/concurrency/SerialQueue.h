#pragma once
// A named queue that runs its work one piece at a time, in order, on its own thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace quillar {

class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    // Finishes the work already queued, then stops.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }
    void async(std::function<void()> work);
    // Runs `work` on the queue and waits for it; an exception it throws reaches the caller.
    template <typename F>
    auto sync(F&& work) -> decltype(work()) {
        std::packaged_task<decltype(work())()> task(std::forward<F>(work));
        auto future = task.get_future();
        if (isCurrent()) {
            task();
        } else {
            async([&task] { task(); });
        }
        return future.get();
    }
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quillar

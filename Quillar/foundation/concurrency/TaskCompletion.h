#pragma once
// The end of a piece of background work, shared by everyone who waits for it: it finishes once, on the main queue,
// with success or an error, and then calls each waiter there (a waiter added later is called at once).
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quillar {

class TaskCompletion : public std::enable_shared_from_this<TaskCompletion> {
public:
    using Waiter = std::function<void(std::exception_ptr failure)>;

    static std::shared_ptr<TaskCompletion> make();
    // Already finished with success: what a step that had nothing to do answers.
    static std::shared_ptr<TaskCompletion> succeeded();

    // Main queue. A second call is ignored.
    void finish(std::exception_ptr failure = nullptr);
    // From any thread: finishes on the main queue.
    void finishOnMainQueue(std::exception_ptr failure = nullptr);
    // Called on the main queue with the outcome; at once when already finished (on the caller's thread).
    void whenFinished(Waiter waiter);

    bool isFinished() const;
    // The error it finished with; null while running or after success.
    std::exception_ptr failure() const;

private:
    TaskCompletion() = default;
    mutable std::mutex mutex_;
    bool finished_ = false;
    std::exception_ptr failure_;
    std::vector<Waiter> waiters_;
};

}  // namespace quillar

#pragma once
// Awaiting a TaskCompletion in a coroutine of the models layer: the coroutine goes on, on the main queue, once the
// work has finished (at once when it already has).
#include <coroutine>
#include <memory>

#include "Quillar/foundation/concurrency/TaskCompletion.h"

namespace quillar {

struct TaskCompletionAwaiter {
    std::shared_ptr<TaskCompletion> completion;

    bool await_ready() const { return !completion || completion->isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) {
        completion->whenFinished([handle](std::exception_ptr) { handle.resume(); });
    }
    void await_resume() const {}
};

inline TaskCompletionAwaiter operator co_await(const std::shared_ptr<TaskCompletion>& completion) {
    return TaskCompletionAwaiter{completion};
}

}  // namespace quillar

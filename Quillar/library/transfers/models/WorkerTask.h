#pragma once
// Blocking work awaited from a coroutine of the models layer: it runs on a thread of its own and the coroutine goes
// on, on the main queue, with its value or its error.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include <qcoro/qcorotask.h>

#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"

namespace quillar {

template <class T>
QCoro::Task<T> onWorkerThread(std::function<T()> work) {
    auto completion = TaskCompletion::make();
    auto value = std::make_shared<std::optional<T>>();
    std::thread([work = std::move(work), completion, value] {
        try {
            value->emplace(work());
            completion->finishOnMainQueue();
        } catch (...) {
            completion->finishOnMainQueue(std::current_exception());
        }
    }).detach();
    co_await completion;
    if (auto failure = completion->failure()) std::rethrow_exception(failure);
    co_return std::move(**value);
}

}  // namespace quillar

#include "Quillar/foundation/concurrency/TaskCompletion.h"

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

std::shared_ptr<TaskCompletion> TaskCompletion::make() { return std::shared_ptr<TaskCompletion>(new TaskCompletion()); }

std::shared_ptr<TaskCompletion> TaskCompletion::succeeded() {
    auto completion = make();
    completion->finished_ = true;
    return completion;
}

void TaskCompletion::finish(std::exception_ptr failure) {
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        failure_ = failure;
        waiters.swap(waiters_);
    }
    for (auto& waiter : waiters) waiter(failure);
}

void TaskCompletion::finishOnMainQueue(std::exception_ptr failure) {
    MainQueue::shared().post([self = shared_from_this(), failure] { self->finish(failure); });
}

void TaskCompletion::whenFinished(Waiter waiter) {
    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        if (!finished_) {
            waiters_.push_back(std::move(waiter));
            return;
        }
        failure = failure_;
    }
    waiter(failure);
}

bool TaskCompletion::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::exception_ptr TaskCompletion::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

}  // namespace quillar

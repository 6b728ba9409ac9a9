#include "Platform/desktop/BackgroundTaskRegistry.h"

namespace quillar::platform {

BackgroundTaskRegistry& BackgroundTaskRegistry::shared() {
    static BackgroundTaskRegistry* registry = new BackgroundTaskRegistry;
    return *registry;
}

BackgroundTaskRegistry::TaskId BackgroundTaskRegistry::begin(const std::string& name,
                                                             std::function<void()> expirationHandler) {
    std::lock_guard lock(mutex_);
    if (expired_) return invalidTask;
    const TaskId task = next_++;
    open_.emplace(task, Task{name, std::move(expirationHandler)});
    return task;
}

void BackgroundTaskRegistry::end(TaskId task) {
    std::function<void()> idle;
    {
        std::lock_guard lock(mutex_);
        ++endCalls_;
        if (open_.erase(task) == 0) return;
        if (open_.empty()) idle = idleObserver_;
    }
    if (idle) idle();
}

std::size_t BackgroundTaskRegistry::openCount() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

std::vector<std::string> BackgroundTaskRegistry::openNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [id, task] : open_) names.push_back(task.name);
    return names;
}

void BackgroundTaskRegistry::expireAll() {
    std::vector<std::pair<TaskId, std::function<void()>>> handlers;
    {
        std::lock_guard lock(mutex_);
        expired_ = true;
        for (const auto& [id, task] : open_) handlers.emplace_back(id, task.expirationHandler);
    }
    for (auto& [id, handler] : handlers) {
        if (handler) handler();
    }
    // A handler that did not end its task leaves nothing open either.
    std::lock_guard lock(mutex_);
    for (const auto& [id, handler] : handlers) open_.erase(id);
}

bool BackgroundTaskRegistry::hasExpired() const {
    std::lock_guard lock(mutex_);
    return expired_;
}

void BackgroundTaskRegistry::setIdleObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    idleObserver_ = std::move(observer);
}

std::size_t BackgroundTaskRegistry::endCalls() const {
    std::lock_guard lock(mutex_);
    return endCalls_;
}

void BackgroundTaskRegistry::resetForTesting() {
    std::lock_guard lock(mutex_);
    open_.clear();
    expired_ = false;
    endCalls_ = 0;
    idleObserver_ = nullptr;
}

}  // namespace quillar::platform

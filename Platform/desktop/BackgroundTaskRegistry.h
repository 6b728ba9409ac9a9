#pragma once
// Named pieces of work that must be allowed to finish before the application quits (a closing paper's uploads, a
// notes-folder write). Closing the window hides it and lets the open tasks run on for a grace period; what is
// still open then is expired (its handler told) and later begins are refused. Thread-safe; handlers are called
// without the lock held.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillar::platform {

class BackgroundTaskRegistry {
public:
    using TaskId = std::uint64_t;
    static constexpr TaskId invalidTask = 0;

    static BackgroundTaskRegistry& shared();

    // A new open task; the invalid id once the registry has expired its tasks (the application is quitting).
    TaskId begin(const std::string& name, std::function<void()> expirationHandler);
    // Ends an open task; an unknown or invalid id does nothing.
    void end(TaskId task);

    std::size_t openCount() const;
    std::vector<std::string> openNames() const;
    // Calls every open task's expiration handler (in begin order), ends what they leave open, and refuses later
    // begins.
    void expireAll();
    bool hasExpired() const;
    // Called (on the ending thread) whenever the last open task ends.
    void setIdleObserver(std::function<void()> observer);

    // Every call of `end`, for tests that check a task is ended exactly once.
    std::size_t endCalls() const;
    void resetForTesting();

private:
    struct Task {
        std::string name;
        std::function<void()> expirationHandler;
    };
    mutable std::mutex mutex_;
    std::map<TaskId, Task> open_;
    TaskId next_ = 1;
    bool expired_ = false;
    std::size_t endCalls_ = 0;
    std::function<void()> idleObserver_;
};

}  // namespace quillar::platform

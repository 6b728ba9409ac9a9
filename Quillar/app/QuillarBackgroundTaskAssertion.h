#pragma once
// Holds a named background task while some work runs, so that closing the application waits for it (up to the
// grace period), and ends it exactly once: when the work calls its completion, when `end` is called, when the
// grace period expires, or when the last holder drops it without ending it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "Platform/desktop/BackgroundTaskRegistry.h"

namespace quillar {

class QuillarBackgroundTaskAssertion {
public:
    using Completion = std::function<void()>;

    explicit QuillarBackgroundTaskAssertion(const std::string& name,
                                            platform::BackgroundTaskRegistry& registry =
                                                platform::BackgroundTaskRegistry::shared());

    // Ends the task unless it has ended; later calls do nothing. Any thread.
    void end();
    bool isHolding() const;

    // Runs the work with a completion to call when it has finished (on any thread); the completion ends the task.
    // The task is held until then even if this assertion is dropped meanwhile.
    void run(const std::function<void(Completion done)>& work);

private:
    struct State {
        platform::BackgroundTaskRegistry* registry;
        std::atomic<platform::BackgroundTaskRegistry::TaskId> taskId{platform::BackgroundTaskRegistry::invalidTask};
        void end();
        ~State() { end(); }
    };
    std::shared_ptr<State> state_;
};

}  // namespace quillar

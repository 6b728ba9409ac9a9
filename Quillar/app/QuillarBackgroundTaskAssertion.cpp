#include "Quillar/app/QuillarBackgroundTaskAssertion.h"

namespace quillar {

QuillarBackgroundTaskAssertion::QuillarBackgroundTaskAssertion(const std::string& name,
                                                               platform::BackgroundTaskRegistry& registry)
    : state_(std::make_shared<State>()) {
    state_->registry = &registry;
    // The expiration handler holds the state weakly: the registry must not keep the assertion alive.
    std::weak_ptr<State> weak = state_;
    state_->taskId = registry.begin(name, [weak] {
        if (auto state = weak.lock()) state->end();
    });
}

void QuillarBackgroundTaskAssertion::State::end() {
    const auto task = taskId.exchange(platform::BackgroundTaskRegistry::invalidTask);
    if (task != platform::BackgroundTaskRegistry::invalidTask) registry->end(task);
}

void QuillarBackgroundTaskAssertion::end() { state_->end(); }

bool QuillarBackgroundTaskAssertion::isHolding() const {
    return state_->taskId.load() != platform::BackgroundTaskRegistry::invalidTask;
}

void QuillarBackgroundTaskAssertion::run(const std::function<void(Completion done)>& work) {
    std::shared_ptr<State> held = state_;
    work([held] { held->end(); });
}

}  // namespace quillar

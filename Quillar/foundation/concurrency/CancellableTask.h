#pragma once
// A handle on background work that can be called off: the stop request it watches and the completion its waiters
// share.
#include <memory>
#include <stop_token>

#include "Quillar/foundation/concurrency/TaskCompletion.h"

namespace quillar {

struct CancellableTask {
    std::stop_source stopSource;
    std::shared_ptr<TaskCompletion> completion = TaskCompletion::make();

    void cancel() { stopSource.request_stop(); }
    bool isCancelled() const { return stopSource.stop_requested(); }
};

}  // namespace quillar

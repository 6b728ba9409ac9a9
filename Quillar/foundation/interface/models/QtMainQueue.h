#pragma once
// The main queue on the Qt event loop of the application object.
#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

class QtMainQueue final : public MainQueue {
public:
    void post(std::function<void()> work) override;
    std::shared_ptr<ScheduledWork> postAfter(Duration delay, std::function<void()> work) override;
    bool isCurrent() const override;
};

}  // namespace quillar

#pragma once
// A manual clock and main queue installed as the shared ones for as long as the object lives, so that timers and
// posted work run only when a test advances the clock or runs what is pending. Make it before the objects that read
// the shared clock or queue when they are made.
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar::test {

struct ManualTime {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    ManualTime() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
    }
    ~ManualTime() {
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;
};

}  // namespace quillar::test

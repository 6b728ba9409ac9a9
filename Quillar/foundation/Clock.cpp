#include "Quillar/foundation/Clock.h"

#include <cmath>

namespace quillar {

namespace {
std::mutex sharedMutex;
std::shared_ptr<Clock> sharedClock;
}  // namespace

Clock& Clock::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedClock) sharedClock = std::make_shared<SystemClock>();
    return *sharedClock;
}

void Clock::setShared(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(sharedMutex);
    sharedClock = std::move(clock);
}

TimePoint ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::set(TimePoint t) {
    std::lock_guard lock(mutex_);
    now_ = t;
}

void ManualClock::advance(Duration d) {
    std::lock_guard lock(mutex_);
    now_ += d;
}

double millisecondsSince1970(TimePoint t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

TimePoint timePointFromMilliseconds(double ms) {
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(ms)));
}

}  // namespace quillar

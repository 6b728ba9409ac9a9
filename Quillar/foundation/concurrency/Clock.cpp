#include "Quillar/foundation/concurrency/Clock.h"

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

// Both conversions split whole milliseconds from their fraction, so that a stored value such as
// 1700000000000.5 comes back exactly instead of picking up the rounding of a product near 10^18.
double millisecondsSince1970(TimePoint t) {
    auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    auto whole = nanoseconds / 1'000'000;
    auto rest = nanoseconds % 1'000'000;
    return double(whole) + double(rest) / 1e6;
}

TimePoint timePointFromMilliseconds(double ms) {
    double whole = std::floor(ms);
    auto nanoseconds = std::int64_t(whole) * 1'000'000 + std::llround((ms - whole) * 1e6);
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace quillar

#pragma once
// Time comes from an injected clock, so debounces, retries and expiry are tested without sleeping.
#include <chrono>
#include <memory>
#include <mutex>

namespace quillar {

using TimePoint = std::chrono::system_clock::time_point;
using Duration = std::chrono::system_clock::duration;
using Milliseconds = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;

    // The process-wide clock (the system clock unless replaced).
    static Clock& shared();
    static void setShared(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint(std::chrono::seconds(1700000000))) : now_(start) {}
    TimePoint now() const override;
    void set(TimePoint t);
    void advance(Duration d);

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

// Milliseconds since 1970 as a real number (the stores' date form).
double millisecondsSince1970(TimePoint t);
TimePoint timePointFromMilliseconds(double ms);

}  // namespace quillar

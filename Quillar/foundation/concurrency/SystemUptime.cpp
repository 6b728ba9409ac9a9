#include "Quillar/foundation/concurrency/SystemUptime.h"

#include <chrono>

namespace quillar {

namespace {
std::mutex sharedMutex;
std::shared_ptr<SystemUptime> sharedUptime;
}  // namespace

std::shared_ptr<SystemUptime> SystemUptime::sharedPointer() {
    std::lock_guard lock(sharedMutex);
    if (!sharedUptime) sharedUptime = std::make_shared<MonotonicUptime>();
    return sharedUptime;
}

SystemUptime& SystemUptime::shared() { return *sharedPointer(); }

void SystemUptime::setShared(std::shared_ptr<SystemUptime> uptime) {
    std::lock_guard lock(sharedMutex);
    sharedUptime = std::move(uptime);
}

double MonotonicUptime::seconds() const {
    // steady_clock on Linux is CLOCK_MONOTONIC: time since boot, not counting suspend, never set back.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ManualUptime::seconds() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualUptime::set(double seconds) {
    std::lock_guard lock(mutex_);
    now_ = seconds;
}

void ManualUptime::advance(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += seconds;
}

}  // namespace quillar

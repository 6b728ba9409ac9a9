#pragma once
// Seconds since the system started, from a monotonic source: short guards and windows that must not jump when the
// wall clock is set (the shelf's selection guard) read this instead of Clock. Replaceable, so tests move it by hand.
#include <memory>
#include <mutex>

namespace quillar {

class SystemUptime {
public:
    virtual ~SystemUptime() = default;
    virtual double seconds() const = 0;

    // The process-wide uptime source (the monotonic clock unless replaced).
    static SystemUptime& shared();
    static std::shared_ptr<SystemUptime> sharedPointer();
    static void setShared(std::shared_ptr<SystemUptime> uptime);
};

class MonotonicUptime final : public SystemUptime {
public:
    double seconds() const override;
};

// An uptime that moves only when told to.
class ManualUptime final : public SystemUptime {
public:
    explicit ManualUptime(double start = 1000) : now_(start) {}
    double seconds() const override;
    void set(double seconds);
    void advance(double seconds);

private:
    mutable std::mutex mutex_;
    double now_;
};

}  // namespace quillar

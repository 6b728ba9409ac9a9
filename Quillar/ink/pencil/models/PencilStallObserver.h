#pragma once
// Watches the GUI thread's event loop for long busy stretches: the time from waking up to being about to wait
// again. Each stretch is handed on (duration, end) as the loop goes back to wait; what counts as a stall is the
// receiver's choice. Made once, and kept for the life of its owner.
#include <QMetaObject>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/SystemUptime.h"

namespace quillar {

class PencilStallObserver {
public:
    using Handler = std::function<void(double duration, double now)>;

    PencilStallObserver(std::shared_ptr<SystemUptime> uptime, Handler handler);
    ~PencilStallObserver();
    PencilStallObserver(const PencilStallObserver&) = delete;
    PencilStallObserver& operator=(const PencilStallObserver&) = delete;

    // Connects to the GUI thread's event dispatcher; false when there is none (no application yet).
    bool attach();
    bool isAttached() const { return bool(awake_); }

    // The two moments of the loop, public so that tests can drive them.
    void awake();
    void aboutToBlock();

private:
    std::shared_ptr<SystemUptime> uptime_;
    Handler handler_;
    double start_ = 0;
    QMetaObject::Connection awake_;
    QMetaObject::Connection aboutToBlock_;
};

}  // namespace quillar

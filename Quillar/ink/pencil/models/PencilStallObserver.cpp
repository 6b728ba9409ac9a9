#include "Quillar/ink/pencil/models/PencilStallObserver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace quillar {

PencilStallObserver::PencilStallObserver(std::shared_ptr<SystemUptime> uptime, Handler handler)
    : uptime_(std::move(uptime)), handler_(std::move(handler)) {}

PencilStallObserver::~PencilStallObserver() {
    QObject::disconnect(awake_);
    QObject::disconnect(aboutToBlock_);
}

bool PencilStallObserver::attach() {
    if (isAttached()) return true;
    if (!QCoreApplication::instance()) return false;
    auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher) return false;
    // Direct connections: both signals come on the GUI thread itself.
    awake_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { awake(); });
    aboutToBlock_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { aboutToBlock(); });
    return true;
}

void PencilStallObserver::awake() { start_ = uptime_->seconds(); }

void PencilStallObserver::aboutToBlock() {
    if (!(start_ > 0)) return;
    const double now = uptime_->seconds();
    const double duration = now - start_;
    start_ = 0;
    if (handler_) handler_(duration, now);
}

}  // namespace quillar

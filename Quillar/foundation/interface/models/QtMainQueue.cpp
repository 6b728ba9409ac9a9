#include "Quillar/foundation/interface/models/QtMainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <chrono>

namespace quillar {

void QtMainQueue::post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

std::shared_ptr<ScheduledWork> QtMainQueue::postAfter(Duration delay, std::function<void()> work) {
    auto handle = std::make_shared<ScheduledWork>();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(delay);
    if (ms.count() < 0) ms = std::chrono::milliseconds(0);
    auto schedule = [handle, ms, work = std::move(work)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), [handle, work = std::move(work)] {
            if (!handle->isCancelled()) work();
        });
    };
    // Timers belong to the thread that starts them: start this one on the main thread.
    if (isCurrent()) schedule();
    else QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(schedule), Qt::QueuedConnection);
    return handle;
}

bool QtMainQueue::isCurrent() const {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace quillar

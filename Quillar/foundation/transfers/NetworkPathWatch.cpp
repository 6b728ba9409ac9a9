#include "Quillar/foundation/transfers/NetworkPathWatch.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"

namespace quillar {

std::shared_ptr<NetworkPathWatch> NetworkPathWatch::shared() {
    static auto watch = make(std::make_shared<platform::NetlinkPathMonitor>());
    return watch;
}

std::shared_ptr<NetworkPathWatch> NetworkPathWatch::make(std::shared_ptr<platform::NetworkPathMonitor> monitor) {
    std::shared_ptr<NetworkPathWatch> watch(new NetworkPathWatch());
    auto queue = std::make_shared<SerialQueue>(queueLabel);
    // The handler holds the watch weakly: an update still in flight when the watch is gone does nothing.
    monitor->start([queue, weak = std::weak_ptr<NetworkPathWatch>(watch)](platform::NetworkPathStatus status) {
        queue->async([weak, status] {
            MainQueue::shared().post([weak, status] {
                if (auto w = weak.lock()) w->apply(status);
            });
        });
    });
    watch->monitor_ = std::move(monitor);
    return watch;
}

std::optional<platform::NetworkPathStatus> NetworkPathWatch::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void NetworkPathWatch::apply(platform::NetworkPathStatus status) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    observers_.notify();
}

std::uint64_t NetworkPathWatch::addObserver(std::function<void()> observer) { return observers_.add(std::move(observer)); }

void NetworkPathWatch::removeObserver(std::uint64_t token) { observers_.remove(token); }

}  // namespace quillar

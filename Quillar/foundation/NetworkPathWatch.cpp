#include "Quillar/foundation/NetworkPathWatch.h"

#include "Quillar/foundation/MainQueue.h"
#include "Quillar/foundation/SerialQueue.h"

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
    std::vector<std::shared_ptr<std::function<void()>>> observers;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        for (auto& [token, observer] : observers_) observers.push_back(observer);
    }
    for (auto& observer : observers) (*observer)();
}

std::uint64_t NetworkPathWatch::addObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    auto token = nextToken_++;
    observers_.emplace_back(token, std::make_shared<std::function<void()>>(std::move(observer)));
    return token;
}

void NetworkPathWatch::removeObserver(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace quillar

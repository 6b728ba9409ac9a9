#pragma once
// The current status of the device's network path, for the interface: none until the first update arrives, then
// the status of the latest update. Updates pass through the queue "com.quillar.network-path" and are applied on
// the main queue; observers are told there after every update, also when the status did not change.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/net/NetworkPathMonitor.h"
#include "Platform/core/ObserverList.h"

namespace quillar {

class SerialQueue;

class NetworkPathWatch : public std::enable_shared_from_this<NetworkPathWatch> {
public:
    static constexpr const char* queueLabel = "com.quillar.network-path";

    // The one watch on the system's monitor, made on first use.
    static std::shared_ptr<NetworkPathWatch> shared();
    // A watch over the given monitor, started at once.
    static std::shared_ptr<NetworkPathWatch> make(std::shared_ptr<platform::NetworkPathMonitor> monitor);

    std::optional<platform::NetworkPathStatus> status() const;
    std::uint64_t addObserver(std::function<void()> observer);
    void removeObserver(std::uint64_t token);

private:
    NetworkPathWatch() = default;
    void apply(platform::NetworkPathStatus status);

    mutable std::mutex mutex_;
    std::optional<platform::NetworkPathStatus> status_;
    ObserverList<> observers_;
    std::shared_ptr<platform::NetworkPathMonitor> monitor_;
};

}  // namespace quillar

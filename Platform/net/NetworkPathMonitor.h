#pragma once
// Watches whether the device has a usable network path. Updates arrive on the monitor's own thread: one when it
// starts and one after every change the kernel reports (links, addresses, routes), also when the status stays the same.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillar::platform {

enum class NetworkPathStatus { satisfied, unsatisfied, requiresConnection };

class NetworkPathMonitor {
public:
    using UpdateHandler = std::function<void(NetworkPathStatus)>;
    virtual ~NetworkPathMonitor() = default;
    // Starts delivering updates to `handler`; called once.
    virtual void start(UpdateHandler handler) = 0;
};

// The system's monitor: a route netlink socket for change events; the status is satisfied while some interface
// other than loopback is up and running with an IPv4 address or a non-link-local IPv6 address.
class NetlinkPathMonitor final : public NetworkPathMonitor {
public:
    NetlinkPathMonitor() = default;
    ~NetlinkPathMonitor() override;
    void start(UpdateHandler handler) override;

    static NetworkPathStatus currentStatus();

private:
    void run(UpdateHandler handler);

    int socket_ = -1;
    int stop_ = -1;
    std::thread thread_;
};

// A monitor that delivers what a test tells it to, on the caller's thread.
class ManualNetworkPathMonitor final : public NetworkPathMonitor {
public:
    void start(UpdateHandler handler) override;
    void deliver(NetworkPathStatus status);

private:
    std::mutex mutex_;
    UpdateHandler handler_;
};

}  // namespace quillar::platform

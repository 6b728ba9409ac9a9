#include "Platform/net/NetworkPathMonitor.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quillar::platform {

namespace {

bool isUsableAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family != AF_INET6) return false;
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
}

int openRouteSocket() {
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

NetworkPathStatus NetlinkPathMonitor::currentStatus() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkPathStatus::unsatisfied;
    bool usable = false;
    for (ifaddrs* i = list; i && !usable; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && isUsableAddress(i->ifa_addr);
    }
    ::freeifaddrs(list);
    return usable ? NetworkPathStatus::satisfied : NetworkPathStatus::unsatisfied;
}

NetlinkPathMonitor::~NetlinkPathMonitor() {
    if (stop_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(stop_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (socket_ >= 0) ::close(socket_);
    if (stop_ >= 0) ::close(stop_);
}

void NetlinkPathMonitor::start(UpdateHandler handler) {
    socket_ = openRouteSocket();
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this, handler = std::move(handler)] { run(handler); });
}

void NetlinkPathMonitor::run(UpdateHandler handler) {
    handler(currentStatus());
    // Without a route socket (a restricted sandbox) the first status is all there is.
    if (socket_ < 0 || stop_ < 0) return;
    char buffer[16384];
    for (;;) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!fds[0].revents) continue;
        // One burst of kernel messages makes one update.
        while (::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
        handler(currentStatus());
    }
}

void ManualNetworkPathMonitor::start(UpdateHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void ManualNetworkPathMonitor::deliver(NetworkPathStatus status) {
    UpdateHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (handler) handler(status);
}

}  // namespace quillar::platform

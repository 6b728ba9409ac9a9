#include <gtest/gtest.h>

#include <gio/gio.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "Platform/desktop/SingleInstance.h"

namespace quillar::platform {
namespace {

// A private session bus (a dbus-daemon started for the test).
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_ = address;
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus_);
    }
    ~PrivateSessionBus() {
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
        if (saved_) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_->c_str(), 1);
        else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    GTestDBus* bus_ = nullptr;
    std::optional<std::string> saved_;
};

class Received {
public:
    void add(const SingleInstance::Request& request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        arrived_.notify_all();
    }
    // Waits for the owner's worker thread to deliver `count` requests (the calls are synchronous, so they are
    // already there or on their way).
    std::vector<SingleInstance::Request> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= count; });
        return requests_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<SingleInstance::Request> requests_;
};

constexpr const char* busName = "com.quillar.zozudu.tests";
constexpr const char* objectPath = "/com/quillar/zozudu";

TEST(SingleInstance, ASecondClaimHandsItsURIsAndTokenToTheOwnerInOrder) {
    PrivateSessionBus bus;
    Received received;
    SingleInstance owner(busName, objectPath);
    ASSERT_EQ(owner.claim([&](const auto& request) { received.add(request); }), SingleInstance::Role::owner)
        << owner.problem();

    SingleInstance second(busName, objectPath);
    ASSERT_EQ(second.claim([](const auto&) { ADD_FAILURE() << "a secondary receives nothing"; }),
              SingleInstance::Role::secondary);
    ASSERT_TRUE(second.forward({"file:///home/u/a.pdf", "quillar-zozudu://open?doc=K&page=3"}, "token-1"))
        << second.problem();
    ASSERT_TRUE(second.forward({}, ""));

    const auto requests = received.waitFor(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].uris,
              (std::vector<std::string>{"file:///home/u/a.pdf", "quillar-zozudu://open?doc=K&page=3"}));
    EXPECT_EQ(requests[0].activationToken, "token-1");
    EXPECT_TRUE(requests[1].uris.empty()) << "no URIs: an activation";
    EXPECT_EQ(requests[1].activationToken, "");
}

TEST(SingleInstance, WithoutABusTheInstanceRunsAlone) {
    SingleInstance lonely(busName, objectPath);
    EXPECT_EQ(lonely.claim([](const auto&) {}, std::string("unix:path=/nonexistent/quillar-bus")),
              SingleInstance::Role::alone);
    EXPECT_FALSE(lonely.problem().empty());
    EXPECT_FALSE(lonely.forward({"file:///x.pdf"}, ""));
}

}  // namespace
}  // namespace quillar::platform

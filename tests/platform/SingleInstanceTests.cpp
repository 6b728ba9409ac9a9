#include <gtest/gtest.h>

#include <gio/gio.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "Platform/desktop/SingleInstance.h"
#include "Platform/desktop/SingleInstanceInbox.h"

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

// A first instance seen from the bus alone: it holds the name on a connection of its own with no object
// exported yet (still starting), and lets the name go when told (quitting).
class NameHolder {
public:
    NameHolder() {
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        connection_ = g_dbus_connection_new_for_address_sync(
            address,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_free(address);
        EXPECT_EQ(call("RequestName", g_variant_new("(su)", busName, guint32(4))), 1u);
    }
    ~NameHolder() {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    void release() { EXPECT_EQ(call("ReleaseName", g_variant_new("(s)", busName)), 1u); }

private:
    guint32 call(const char* method, GVariant* parameters) {
        GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", method, parameters, G_VARIANT_TYPE("(u)"),
                                                      G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
        guint32 result = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
        }
        return result;
    }
    GDBusConnection* connection_ = nullptr;
};

TEST(SingleInstance, ALaunchTriesAgainUntilTheFirstInstanceAnswers) {
    PrivateSessionBus bus;
    Received received;
    NameHolder starting;
    SingleInstance second(busName, objectPath);
    ASSERT_EQ(second.claim([](const auto&) { ADD_FAILURE() << "a secondary receives nothing"; }),
              SingleInstance::Role::secondary);

    // The name's holder has no object to call yet; before the second attempt the real instance takes over.
    SingleInstance owner(busName, objectPath);
    int pauses = 0;
    SingleInstance::RetryPolicy policy;
    policy.attempts = 3;
    policy.pause = [&](std::chrono::milliseconds) {
        if (++pauses > 1) return;
        starting.release();
        ASSERT_EQ(owner.claim([&](const auto& request) { received.add(request); }), SingleInstance::Role::owner);
    };
    EXPECT_EQ(second.handOver({"file:///home/u/a.pdf"}, "token-2", policy), SingleInstance::Handover::delivered);
    EXPECT_EQ(pauses, 1);
    const auto requests = received.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].uris, std::vector<std::string>{"file:///home/u/a.pdf"});
    EXPECT_EQ(requests[0].activationToken, "token-2");
}

TEST(SingleInstance, ALaunchTakesOverWhenTheFirstInstanceGoesAndGivesUpOnOneThatNeverAnswers) {
    PrivateSessionBus bus;
    {
        NameHolder silent;
        SingleInstance second(busName, objectPath);
        ASSERT_EQ(second.claim([](const auto&) {}), SingleInstance::Role::secondary);
        int pauses = 0;
        SingleInstance::RetryPolicy policy;
        policy.attempts = 3;
        policy.pause = [&](std::chrono::milliseconds) { ++pauses; };
        EXPECT_EQ(second.handOver({}, "", policy), SingleInstance::Handover::failed);
        EXPECT_EQ(pauses, 2);
        EXPECT_FALSE(second.problem().empty());
    }

    Received received;
    NameHolder quitting;
    SingleInstance second(busName, objectPath);
    ASSERT_EQ(second.claim([&](const auto& request) { received.add(request); }), SingleInstance::Role::secondary);
    SingleInstance::RetryPolicy policy;
    policy.attempts = 3;
    policy.pause = [&](std::chrono::milliseconds) { quitting.release(); };
    ASSERT_EQ(second.handOver({"file:///x.pdf"}, "", policy), SingleInstance::Handover::owner);

    // It is the instance now: a later launch reaches it.
    SingleInstance third(busName, objectPath);
    ASSERT_EQ(third.claim([](const auto&) {}), SingleInstance::Role::secondary);
    EXPECT_EQ(third.handOver({"file:///y.pdf"}, ""), SingleInstance::Handover::delivered);
    const auto requests = received.waitFor(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].uris, std::vector<std::string>{"file:///y.pdf"});
}

TEST(SingleInstance, ALaunchReachingTheOwnerBeforeItIsReadyIsKeptForIt) {
    PrivateSessionBus bus;
    SingleInstanceInbox inbox;
    SingleInstance owner(busName, objectPath);
    ASSERT_EQ(owner.claim([&](const auto& request) { inbox.receive(request); }), SingleInstance::Role::owner);

    // The owner has no main queue yet: both launches wait in the inbox.
    for (const char* uri : {"file:///early-1.pdf", "file:///early-2.pdf"}) {
        SingleInstance early(busName, objectPath);
        ASSERT_EQ(early.claim([](const auto&) {}), SingleInstance::Role::secondary);
        ASSERT_EQ(early.handOver({uri}, ""), SingleInstance::Handover::delivered);
    }
    Received received;
    inbox.open([&](const auto& request) { received.add(request); });
    SingleInstance late(busName, objectPath);
    ASSERT_EQ(late.claim([](const auto&) {}), SingleInstance::Role::secondary);
    ASSERT_EQ(late.handOver({"file:///late.pdf"}, ""), SingleInstance::Handover::delivered);

    const auto requests = received.waitFor(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].uris, std::vector<std::string>{"file:///early-1.pdf"});
    EXPECT_EQ(requests[1].uris, std::vector<std::string>{"file:///early-2.pdf"});
    EXPECT_EQ(requests[2].uris, std::vector<std::string>{"file:///late.pdf"});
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

// Where no notification service can be reached, nothing is shown and the reason comes back; where one runs, the
// notification reaches it with its words as written.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/notify/DesktopNotificationCenter.h"

using namespace quillar::platform;

TEST(DesktopNotificationCenter, WithoutASessionBusNotificationsAreDeniedAndAddingExplainsWhy) {
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillar-test-bus", 1);

    DesktopNotificationCenter center;
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorizationStatus::denied);
    EXPECT_FALSE(center.requestAuthorization(true, true));
    auto problem = center.add({"lexomir.transfer.X", "Download finished", "Paper.pdf is done.", true});
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(problem->empty());

    if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

namespace {

// A notification service of our own on a private session bus (a dbus-daemon started for the test), answering on
// its own thread and recording what it is asked to show.
class FakeNotificationService {
public:
    struct Shown {
        std::string summary;
        std::string body;
        std::string soundName;
    };

    explicit FakeNotificationService(bool bodyMarkup) : bodyMarkup_(bodyMarkup) {
        if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) savedAddress_ = address;
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        g_test_dbus_up(bus_);
        std::promise<void> ready;
        thread_ = std::thread([this, &ready] { serve(ready); });
        ready.get_future().wait();
    }
    ~FakeNotificationService() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
        if (savedAddress_) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress_->c_str(), 1);
        else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    std::vector<Shown> shown() {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    static constexpr const char* introspection = R"(<node><interface name='org.freedesktop.Notifications'>
      <method name='GetServerInformation'>
        <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
        <arg type='s' direction='out'/></method>
      <method name='GetCapabilities'><arg type='as' direction='out'/></method>
      <method name='Notify'>
        <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
        <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
        <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>
      </interface></node>)";

    void serve(std::promise<void>& ready) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, false);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus_),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
        static const GDBusInterfaceVTable vtable = {&FakeNotificationService::call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                          this, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (owned) g_variant_unref(owned);
        ready.set_value();
        g_main_loop_run(loop_);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        g_dbus_node_info_unref(node);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto& service = *static_cast<FakeNotificationService*>(self);
        if (g_str_equal(method, "GetServerInformation")) {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
        } else if (g_str_equal(method, "GetCapabilities")) {
            const gchar* withMarkup[] = {"body", "body-markup", nullptr};
            const gchar* plain[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(^as)", service.bodyMarkup_ ? withMarkup : plain));
        } else {
            const gchar *summary = nullptr, *body = nullptr, *sound = nullptr;
            GVariant* hints = nullptr;
            g_variant_get(parameters, "(&su&s&s&s^a&s@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body, nullptr,
                          &hints, nullptr);
            g_variant_lookup(hints, "sound-name", "&s", &sound);
            {
                std::lock_guard lock(service.mutex_);
                service.shown_.push_back({summary, body, sound ? sound : ""});
            }
            g_variant_unref(hints);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
        }
    }

    const bool bodyMarkup_;
    std::optional<std::string> savedAddress_;
    GTestDBus* bus_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Shown> shown_;
};

}  // namespace

TEST(DesktopNotificationCenter, PostsToTheServiceAndKeepsLabelsAsWrittenWhereBodiesAreMarkup) {
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    g_free(daemon);
    for (bool markup : {false, true}) {
        FakeNotificationService service(markup);
        DesktopNotificationCenter center;
        EXPECT_EQ(center.authorizationStatus(), NotificationAuthorizationStatus::authorized);
        EXPECT_EQ(center.add({"lexomir.transfer.X", "Download finished", "“R&D <draft>.pdf” is done.", true}),
                  std::nullopt);
        auto shown = service.shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].summary, "Download finished");
        EXPECT_EQ(shown[0].body, markup ? "“R&amp;D &lt;draft&gt;.pdf” is done." : "“R&D <draft>.pdf” is done.");
        EXPECT_FALSE(shown[0].soundName.empty());
    }
}

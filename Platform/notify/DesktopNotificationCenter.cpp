#include "Platform/notify/DesktopNotificationCenter.h"

#include <gio/gio.h>

namespace quillar::platform {

namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* objectPath = "/org/freedesktop/Notifications";
constexpr int callTimeoutMilliseconds = 5000;

struct Unref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};

// The session bus, or none (with the reason) where there is none.
GDBusConnection* sessionBus(std::string* problem) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (problem) *problem = error ? error->message : "no session bus";
        if (error) g_error_free(error);
    }
    return bus;
}

// A call to the notification service; answers its reply, or none with the reason.
GVariant* callService(GDBusConnection* bus, const char* method, GVariant* parameters, const GVariantType* replyType,
                      std::string* problem) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, serviceName, objectPath, serviceName, method, parameters,
                                                  replyType, G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr,
                                                  &error);
    if (!reply) {
        if (problem) *problem = error ? error->message : "no answer from the notification service";
        if (error) g_error_free(error);
    }
    return reply;
}

}  // namespace

NotificationAuthorizationStatus DesktopNotificationCenter::authorizationStatus() {
    std::unique_ptr<GDBusConnection, Unref> bus(sessionBus(nullptr));
    if (!bus) return NotificationAuthorizationStatus::denied;
    GVariant* reply = callService(bus.get(), "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"), nullptr);
    if (!reply) return NotificationAuthorizationStatus::denied;
    g_variant_unref(reply);
    return NotificationAuthorizationStatus::authorized;
}

bool DesktopNotificationCenter::requestAuthorization(bool, bool) {
    return authorizationStatus() == NotificationAuthorizationStatus::authorized;
}

std::optional<std::string> DesktopNotificationCenter::add(const NotificationRequest& request) {
    std::string problem;
    std::unique_ptr<GDBusConnection, Unref> bus(sessionBus(&problem));
    if (!bus) return problem;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    if (request.playsDefaultSound) {
        g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string("message-new-instant"));
    }
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("quillar"));
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", "Quillar", guint32(0), "", request.title.c_str(),
                                         request.body.c_str(), nullptr, &hints, gint32(-1));
    GVariant* reply = callService(bus.get(), "Notify", parameters, G_VARIANT_TYPE("(u)"), &problem);
    if (!reply) return problem;
    g_variant_unref(reply);
    return std::nullopt;
}

}  // namespace quillar::platform

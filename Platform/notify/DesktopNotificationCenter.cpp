#include "Platform/notify/DesktopNotificationCenter.h"

#include <gio/gio.h>

#include <memory>
#include <string>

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

// Whether the service reads notification bodies as markup; such a service would take "<", ">" and "&" in a label
// (a file name, an item title from a shared library) as markup instead of showing them.
bool readsBodyAsMarkup(GDBusConnection* bus) {
    GVariant* reply = callService(bus, "GetCapabilities", nullptr, G_VARIANT_TYPE("(as)"), nullptr);
    if (!reply) return false;
    bool markup = false;
    GVariantIter* capabilities = nullptr;
    const gchar* capability = nullptr;
    g_variant_get(reply, "(as)", &capabilities);
    while (g_variant_iter_next(capabilities, "&s", &capability)) markup = markup || g_str_equal(capability, "body-markup");
    g_variant_iter_free(capabilities);
    g_variant_unref(reply);
    return markup;
}

// The body as the service shows it: plain text stays plain.
std::string bodyFor(GDBusConnection* bus, const std::string& body) {
    if (!readsBodyAsMarkup(bus)) return body;
    gchar* escaped = g_markup_escape_text(body.c_str(), -1);
    std::string text(escaped);
    g_free(escaped);
    return text;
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
    std::string body = bodyFor(bus.get(), request.body);
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", "Quillar", guint32(0), "", request.title.c_str(),
                                         body.c_str(), nullptr, &hints, gint32(-1));
    GVariant* reply = callService(bus.get(), "Notify", parameters, G_VARIANT_TYPE("(u)"), &problem);
    if (!reply) return problem;
    g_variant_unref(reply);
    return std::nullopt;
}

}  // namespace quillar::platform

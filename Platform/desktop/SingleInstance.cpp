#include "Platform/desktop/SingleInstance.h"

#include <gio/gio.h>

#include <future>
#include <thread>

namespace quillar::platform {

namespace {

constexpr const char* interfaceXML = R"(<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>
    <method name="Open">
      <arg type="as" name="uris" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" name="action_name" direction="in"/>
      <arg type="av" name="parameter" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
  </interface>
</node>)";

constexpr int callTimeoutMs = 10000;
constexpr std::size_t maxURIs = 1000;

std::string tokenOf(GVariant* platformData) {
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const gchar* value = nullptr;
        if (g_variant_lookup(platformData, key, "&s", &value) && value && *value) return value;
    }
    return {};
}

}  // namespace

struct SingleInstance::Impl {
    std::string busName;
    std::string objectPath;
    std::string problem;
    Handler handler;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread worker;
    GDBusConnection* connection = nullptr;
    guint registration = 0;

    Impl(std::string name, std::string path) : busName(std::move(name)), objectPath(std::move(path)) {
        context = g_main_context_new();
        loop = g_main_loop_new(context, FALSE);
        worker = std::thread([this] {
            g_main_context_push_thread_default(context);
            g_main_loop_run(loop);
            g_main_context_pop_thread_default(context);
        });
    }

    ~Impl() {
        runOnWorker([this] {
            if (registration && connection) g_dbus_connection_unregister_object(connection, registration);
            registration = 0;
            if (connection) {
                g_dbus_connection_close_sync(connection, nullptr, nullptr);
                g_object_unref(connection);
                connection = nullptr;
            }
        });
        g_main_loop_quit(loop);
        worker.join();
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    // Runs `work` on the worker thread (where the exported object's calls are dispatched) and waits for it.
    template <typename F>
    auto runOnWorker(F&& work) -> decltype(work()) {
        using Task = std::packaged_task<decltype(work())()>;
        auto* task = new Task(std::forward<F>(work));
        auto result = task->get_future();
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<Task*>(data))();
                return G_SOURCE_REMOVE;
            },
            task, [](gpointer data) { delete static_cast<Task*>(data); });
        return result.get();
    }

    static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        Request request;
        if (g_strcmp0(method, "Open") == 0) {
            GVariantIter* uris = nullptr;
            GVariant* platformData = nullptr;
            g_variant_get(parameters, "(as@a{sv})", &uris, &platformData);
            const gchar* uri = nullptr;
            while (g_variant_iter_loop(uris, "&s", &uri)) {
                if (request.uris.size() < maxURIs) request.uris.emplace_back(uri);
            }
            g_variant_iter_free(uris);
            request.activationToken = tokenOf(platformData);
            g_variant_unref(platformData);
        } else if (g_strcmp0(method, "Activate") == 0) {
            GVariant* platformData = nullptr;
            g_variant_get(parameters, "(@a{sv})", &platformData);
            request.activationToken = tokenOf(platformData);
            g_variant_unref(platformData);
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                                       "No actions are offered");
            return;
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (self->handler) self->handler(request);
    }

    bool connect(const std::optional<std::string>& busAddress) {
        GError* error = nullptr;
        gchar* address = busAddress ? g_strdup(busAddress->c_str())
                                    : g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!address) {
            problem = error ? error->message : "no session bus";
            if (error) g_error_free(error);
            return false;
        }
        // A private connection: the name is owned by this instance's connection alone.
        connection = g_dbus_connection_new_for_address_sync(
            address,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
        if (!connection) {
            problem = error ? error->message : "cannot connect to the session bus";
            if (error) g_error_free(error);
            return false;
        }
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        return true;
    }

    bool exportObject() {
        GError* error = nullptr;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaceXML, &error);
        if (!node) {
            problem = error ? error->message : "bad interface";
            if (error) g_error_free(error);
            return false;
        }
        static const GDBusInterfaceVTable vtable = {onMethodCall, nullptr, nullptr, {}};
        registration = g_dbus_connection_register_object(connection, objectPath.c_str(), node->interfaces[0], &vtable,
                                                         this, nullptr, &error);
        g_dbus_node_info_unref(node);
        if (!registration) {
            problem = error ? error->message : "cannot export the application object";
            if (error) g_error_free(error);
            return false;
        }
        return true;
    }

    // On the worker, over an open connection.
    Role claimName() {
        // Exported before the name is taken, so that no call can reach the name without the object.
        if (!registration && !exportObject()) return Role::alone;
        const guint32 reply = requestName();
        if (reply == 1 || reply == 4 /* already owner */) return Role::owner;
        g_dbus_connection_unregister_object(connection, registration);
        registration = 0;
        return reply == 3 ? Role::secondary : Role::alone;
    }

    // 1 primary owner, 3 exists, 0 failure.
    guint32 requestName() {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", busName.c_str(), guint32(4) /* DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, &error);
        if (!reply) {
            problem = error ? error->message : "RequestName failed";
            if (error) g_error_free(error);
            return 0;
        }
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result;
    }
};

SingleInstance::SingleInstance(std::string busName, std::string objectPath)
    : impl_(std::make_unique<Impl>(std::move(busName), std::move(objectPath))) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Role SingleInstance::claim(Handler handler, const std::optional<std::string>& busAddress) {
    impl_->handler = std::move(handler);
    return impl_->runOnWorker([this, &busAddress] {
        if (!impl_->connection && !impl_->connect(busAddress)) return Role::alone;
        return impl_->claimName();
    });
}

SingleInstance::Handover SingleInstance::handOver(const std::vector<std::string>& uris,
                                                  const std::string& activationToken) {
    return handOver(uris, activationToken, RetryPolicy());
}

SingleInstance::Handover SingleInstance::handOver(const std::vector<std::string>& uris,
                                                  const std::string& activationToken, const RetryPolicy& policy) {
    for (int attempt = 1;; ++attempt) {
        if (forward(uris, activationToken)) return Handover::delivered;
        const Role role = impl_->runOnWorker([this] { return impl_->connection ? impl_->claimName() : Role::alone; });
        if (role == Role::owner) return Handover::owner;
        if (role == Role::alone || attempt >= policy.attempts) return Handover::failed;
        if (policy.pause) policy.pause(policy.interval);
        else std::this_thread::sleep_for(policy.interval);
    }
}

bool SingleInstance::forward(const std::vector<std::string>& uris, const std::string& activationToken) {
    return impl_->runOnWorker([&] {
        if (!impl_->connection) return false;
        GVariantBuilder platformData;
        g_variant_builder_init(&platformData, G_VARIANT_TYPE("a{sv}"));
        if (!activationToken.empty()) {
            g_variant_builder_add(&platformData, "{sv}", "activation-token", g_variant_new_string(activationToken.c_str()));
            g_variant_builder_add(&platformData, "{sv}", "desktop-startup-id",
                                  g_variant_new_string(activationToken.c_str()));
        }
        GVariant* parameters = nullptr;
        const char* method = "Activate";
        if (uris.empty()) {
            parameters = g_variant_new("(a{sv})", &platformData);
        } else {
            GVariantBuilder list;
            g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
            for (const auto& uri : uris) g_variant_builder_add(&list, "s", uri.c_str());
            parameters = g_variant_new("(asa{sv})", &list, &platformData);
            method = "Open";
        }
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(impl_->connection, impl_->busName.c_str(),
                                                      impl_->objectPath.c_str(), "org.freedesktop.Application", method,
                                                      parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, callTimeoutMs,
                                                      nullptr, &error);
        if (!reply) {
            impl_->problem = error ? error->message : "the call failed";
            if (error) g_error_free(error);
            return false;
        }
        g_variant_unref(reply);
        return true;
    });
}

const std::string& SingleInstance::problem() const { return impl_->problem; }

}  // namespace quillar::platform

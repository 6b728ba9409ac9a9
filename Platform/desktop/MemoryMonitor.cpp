#include "Platform/desktop/MemoryMonitor.h"

#include <gio/gio.h>

#include <future>
#include <thread>

namespace quillar::platform {

namespace {

struct Watch {
    std::function<void()> onWarning;
};

void onLowMemory(GMemoryMonitor*, GMemoryMonitorWarningLevel, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    if (watch->onWarning) watch->onWarning();
}

}  // namespace

bool MemoryMonitor::start(std::function<void()> onWarning) {
    static std::once_flag once;
    static bool watching = false;
    std::call_once(once, [&] {
        std::promise<bool> ready;
        auto started = ready.get_future();
        // Lives for the process: its own main context and loop, so the signals never wait for the Qt thread.
        std::thread([onWarning = std::move(onWarning), ready = std::move(ready)]() mutable {
            GMainContext* context = g_main_context_new();
            g_main_context_push_thread_default(context);
            GError* error = nullptr;
            GMemoryMonitor* monitor = g_memory_monitor_dup_default();
            if (!monitor || !g_initable_init(G_INITABLE(monitor), nullptr, &error)) {
                if (error) g_error_free(error);
                if (monitor) g_object_unref(monitor);
                g_main_context_pop_thread_default(context);
                g_main_context_unref(context);
                ready.set_value(false);
                return;
            }
            auto* watch = new Watch{std::move(onWarning)};
            g_signal_connect(monitor, "low-memory-warning", G_CALLBACK(onLowMemory), watch);
            ready.set_value(true);
            GMainLoop* loop = g_main_loop_new(context, FALSE);
            g_main_loop_run(loop);
        }).detach();
        watching = started.get();
    });
    return watching;
}

}  // namespace quillar::platform

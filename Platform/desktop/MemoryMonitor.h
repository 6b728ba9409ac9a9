#pragma once
// The desktop's low-memory warnings (GLib's GMemoryMonitor: the low-memory monitor service or the portal). Its
// signals are received on a GLib worker thread of our own; the callback runs there.
#include <functional>

namespace quillar::platform {

class MemoryMonitor {
public:
    // Starts watching once; false when the desktop has no memory monitor (nothing will be called).
    static bool start(std::function<void()> onWarning);
};

}  // namespace quillar::platform

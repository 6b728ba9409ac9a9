#pragma once
// Memory warnings from the desktop (GLib's memory monitor, where the session has one) go to the one handler an
// open reader registers. A warning that arrives while the handler still runs is dropped, not queued.
#include <functional>

namespace quillar {

class MemoryWarnings {
public:
    // The handler is given a completion to call when it has finished its work (possibly later).
    using Handler = std::function<void(std::function<void()> done)>;

    // Starts watching once; warnings are handed to the main queue.
    static void installObserver();
    // Forwards one warning on the main queue (callable from any thread).
    static void handleWarning();
    // The reader's slot: a reader that appears sets it, and empties it when it goes away.
    static void setHandler(Handler handler);
    static bool isHandlerRunning();

    static void resetForTesting();
};

}  // namespace quillar

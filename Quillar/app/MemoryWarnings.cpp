#include "Quillar/app/MemoryWarnings.h"

#include <atomic>
#include <memory>

#include "Platform/desktop/MemoryMonitor.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace {

// Main thread only, except `installed`.
MemoryWarnings::Handler handler;
bool handlerRunning = false;
std::atomic<bool> installed{false};
// A generation, so that a completion of a handler from before a reset does not clear a newer run.
unsigned generation = 0;

}  // namespace

void MemoryWarnings::installObserver() {
    if (installed.exchange(true)) return;
    const bool watching = platform::MemoryMonitor::start([] { handleWarning(); });
    if (!watching) DiagnosticsLog::append("memory", "no memory monitor on this desktop; warnings are not watched");
}

void MemoryWarnings::handleWarning() {
    MainQueue::shared().post([] {
        if (handlerRunning) return;
        handlerRunning = true;
        if (!handler) {
            handlerRunning = false;
            return;
        }
        const unsigned run = generation;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        auto current = handler;
        current([run, finished] {
            if (finished->exchange(true)) return;
            MainQueue::shared().post([run] {
                if (run == generation) handlerRunning = false;
            });
        });
    });
}

void MemoryWarnings::setHandler(Handler newHandler) { handler = std::move(newHandler); }

bool MemoryWarnings::isHandlerRunning() { return handlerRunning; }

void MemoryWarnings::resetForTesting() {
    handler = nullptr;
    handlerRunning = false;
    ++generation;
}

}  // namespace quillar

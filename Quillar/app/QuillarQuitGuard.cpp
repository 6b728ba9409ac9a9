#include "Quillar/app/QuillarQuitGuard.h"

#include <atomic>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/store/DocumentASTCache.h"

namespace quillar {

struct QuillarQuitGuard::Closing {
    std::function<void()> quit;
    std::atomic<bool> done{false};
    std::shared_ptr<ScheduledWork> grace;

    void finish() {
        if (done.exchange(true)) return;
        if (grace) grace->cancel();
        quit();
    }
};

QuillarQuitGuard::QuillarQuitGuard(platform::BackgroundTaskRegistry& registry, std::function<void()> giveUpLongWork)
    : registry_(registry), giveUpLongWork_(std::move(giveUpLongWork)) {
    if (!giveUpLongWork_) giveUpLongWork_ = [] { DocumentASTCache::shared().giveUpBuilds(); };
}

void QuillarQuitGuard::close(std::function<void()> quit) {
    if (closing_) return;
    closing_ = true;
    // A structure build can run for minutes and the index upkeep waits for it as the application quits.
    giveUpLongWork_();
    auto closing = std::make_shared<Closing>();
    closing->quit = std::move(quit);
    auto& queue = MainQueue::shared();
    registry_.setIdleObserver([closing] { MainQueue::shared().post([closing] { closing->finish(); }); });
    if (registry_.openCount() == 0) {
        queue.post([closing] { closing->finish(); });
        return;
    }
    DiagnosticsLog::append("app", "closing; waiting for " + std::to_string(registry_.openCount()) + " background task(s)");
    auto* registry = &registry_;
    closing->grace = queue.postAfter(gracePeriod, [closing, registry] {
        if (closing->done) return;
        for (const auto& name : registry->openNames()) DiagnosticsLog::append("app", "background task expired: " + name);
        registry->expireAll();
        closing->finish();
    });
}

}  // namespace quillar

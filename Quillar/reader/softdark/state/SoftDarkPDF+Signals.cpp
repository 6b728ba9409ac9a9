// The short-lived signals. Each is an atomic, so the drawing threads read it without a lock; its clearing is one piece
// of main-queue work at a time, and a raise calls the pending one off and schedules the next.
#include <chrono>
#include <memory>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/state/SoftDarkPaneSurface.h"

namespace quillar {

namespace {

class Signal {
public:
    bool isUp() const { return up_.load(std::memory_order_relaxed); }

    void set(bool up) {
        std::lock_guard guard(mutex_);
        ++generation_;
        if (pending_) pending_->cancel();
        pending_.reset();
        up_.store(up, std::memory_order_relaxed);
    }

    // Raised now and cleared `seconds` after the last raise.
    void raiseFor(double seconds) {
        set(true);
        clearAfter(seconds);
    }

    // Raised now; the pending clearing is called off and none is scheduled.
    void raiseAndHold() { set(true); }

    void clearAfter(double seconds) {
        std::lock_guard guard(mutex_);
        if (pending_) pending_->cancel();
        const std::uint64_t generation = ++generation_;
        const auto delay = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
        pending_ = MainQueue::shared().postAfter(delay, [this, generation] {
            std::lock_guard guard(mutex_);
            // Work that was replaced after it had already been taken off the queue changes nothing.
            if (generation != generation_) return;
            up_.store(false, std::memory_order_relaxed);
            pending_.reset();
        });
    }

private:
    std::atomic<bool> up_{false};
    std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<ScheduledWork> pending_;
};

// Made once and never freed, so that clearing work still queued at exit finds them.
Signal& zoomSignal() {
    static Signal* s = new Signal;
    return *s;
}
Signal& scrollingSignal() {
    static Signal* s = new Signal;
    return *s;
}
Signal& scaleChangedSignal() {
    static Signal* s = new Signal;
    return *s;
}
Signal& documentInstalledSignal() {
    static Signal* s = new Signal;
    return *s;
}
std::atomic<bool>& selectionSignal() {
    static std::atomic<bool> s{false};
    return s;
}

}  // namespace

bool SoftDarkPDF::zoomActive() { return zoomSignal().isUp(); }
void SoftDarkPDF::raiseZoomSignal() { zoomSignal().raiseAndHold(); }
void SoftDarkPDF::clearZoomSignalSoon() { zoomSignal().clearAfter(zoomClearDelay); }

bool SoftDarkPDF::scrollingRecently() { return scrollingSignal().isUp(); }
void SoftDarkPDF::noteScrolling() { scrollingSignal().raiseFor(scrollingDuration); }

bool SoftDarkPDF::scaleChangedRecently() { return scaleChangedSignal().isUp(); }
void SoftDarkPDF::noteScaleChanged() { scaleChangedSignal().raiseFor(scaleChangedDuration); }

bool SoftDarkPDF::documentInstalledRecently() { return documentInstalledSignal().isUp(); }
void SoftDarkPDF::noteDocumentInstalled() { documentInstalledSignal().raiseFor(documentInstalledDuration); }

bool SoftDarkPDF::selectionActive() { return selectionSignal().load(std::memory_order_relaxed); }

void SoftDarkPDF::noteSelectionPresence(bool present, SoftDarkPaneSurface& pane) {
    const bool previous = selectionSignal().exchange(present, std::memory_order_relaxed);
    if (isEnabledHere() && (present || previous)) setNeedsDisplayRecursively(pane.viewTree());
}

void SoftDarkPDF::resetForTesting() {
    setEnabled(false);
    for (Signal* s : {&zoomSignal(), &scrollingSignal(), &scaleChangedSignal(), &documentInstalledSignal()})
        s->set(false);
    selectionSignal().store(false);
    finishQueuedBakes();
    resetBakesForTesting();
}

}  // namespace quillar

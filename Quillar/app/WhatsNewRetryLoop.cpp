#include "Quillar/app/WhatsNewRetryLoop.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/help/WhatsNewPresenting.h"

namespace quillar {

std::shared_ptr<WhatsNewRetryLoop> WhatsNewRetryLoop::start(std::shared_ptr<WhatsNewPresenting> presenter) {
    std::shared_ptr<WhatsNewRetryLoop> loop(new WhatsNewRetryLoop(std::move(presenter)));
    loop->scheduleNext();
    return loop;
}

void WhatsNewRetryLoop::scheduleNext() {
    std::weak_ptr<WhatsNewRetryLoop> weak = weak_from_this();
    // The queue keeps the loop alive while a try is pending, so a view that drops it does not end it.
    auto self = shared_from_this();
    pending_ = MainQueue::shared().postAfter(interval, [self] {
        self->pending_.reset();
        if (self->step()) self->scheduleNext();
    });
}

bool WhatsNewRetryLoop::step() {
    if (finished_) return false;
    if (!presenter_->hasCards() || presenter_->isPresented()) {
        finished_ = true;
        return false;
    }
    presenter_->presentIfReady();
    ++tries_;
    if (tries_ >= maxTries) {
        finished_ = true;
        return false;
    }
    return true;
}

void WhatsNewRetryLoop::cancel() {
    if (cancelled_ || finished_) return;
    cancelled_ = true;
    if (pending_) {
        pending_->cancel();
        pending_.reset();
    }
    // A cancelled sleep ends at once: the remaining tries follow each other without waiting.
    while (step()) {
    }
}

}  // namespace quillar

#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"

#include <algorithm>
#include <chrono>

#include "Quillar/reader/ReaderOpenTrace.h"
#include "Quillar/reader/softdark/models/SoftDarkPageNotification.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/softdark/views/SoftDarkCoverItem.h"

namespace quillar {

namespace {

double mediaTime() { return std::chrono::duration<double>(Clock::shared().now().time_since_epoch()).count(); }

Duration seconds(double value) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(0.0, value)));
}

}  // namespace

SoftDarkTransitionCover::~SoftDarkTransitionCover() {
    observer_.reset();
    if (timeoutWork_) timeoutWork_->cancel();
}

std::shared_ptr<SoftDarkPDFDocument> SoftDarkTransitionCover::shownDocument() const {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    return view ? view->softDarkDocument() : nullptr;
}

void SoftDarkTransitionCover::show() {
    if (!SoftDarkPDF::isEnabledHere() || !pdfView) return;
    if (coverView_) {
        if (!useOpeningSettle) shownAt_ = mediaTime();
        armTimeout();
        return;
    }
    coverView_ = SoftDarkCoverItem::cover(*pdfView);
    shownAt_ = mediaTime();
    didSeeRender_ = false;
    observer_ = NotificationCenter::defaultCenter().addObserver(
        SoftDarkPDF::didBlitNotification, &MainQueue::shared(),
        [weak = weak_from_this()](const Notification& notification) {
            if (const auto self = weak.lock()) self->didBlit(notification);
        });
    armTimeout();
}

void SoftDarkTransitionCover::armTimeout() {
    if (timeoutWork_) timeoutWork_->cancel();
    timeoutWork_ = MainQueue::shared().postAfter(seconds(timeout), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->hide(true);
    });
}

void SoftDarkTransitionCover::didBlit(const Notification& notification) {
    if (!pdfView) return;
    if (SoftDarkPageNotification::isOfDocument(notification, shownDocument())) pageDidRender();
}

void SoftDarkTransitionCover::pageDidRender() {
    if (!coverView_ || didSeeRender_) return;
    didSeeRender_ = true;
    ReaderOpenTrace::shared()->step(firstPaintStep);
    const double settle = useOpeningSettle ? openingSettleDelay : settleDelay;
    const double minimum = useOpeningSettle ? openingMinimumDuration : minimumDuration;
    const double delay = settle + std::max(0.0, minimum - (mediaTime() - shownAt_));
    MainQueue::shared().postAfter(seconds(delay), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->hide(true);
    });
}

void SoftDarkTransitionCover::hide(bool animated) {
    if (!coverView_) {
        if (auto done = std::exchange(onDidHide, nullptr)) done();
        return;
    }
    QPointer<SoftDarkCoverItem> cover = coverView_;
    coverView_ = nullptr;
    useOpeningSettle = false;
    ReaderOpenTrace::shared()->finish(removedStep);
    if (timeoutWork_) timeoutWork_->cancel();
    timeoutWork_.reset();
    observer_.reset();
    if (auto done = std::exchange(onDidHide, nullptr)) MainQueue::shared().post(std::move(done));
    if (!animated) {
        delete cover.data();
        return;
    }
    cover->fadeOut(fadeDuration);
    MainQueue::shared().postAfter(seconds(fadeDuration), [cover] { delete cover.data(); });
}

}  // namespace quillar

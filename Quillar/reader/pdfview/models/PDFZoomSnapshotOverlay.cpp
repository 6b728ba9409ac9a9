#include "Quillar/reader/pdfview/models/PDFZoomSnapshotOverlay.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>

#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFPinchRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/softdark/models/SoftDarkPageNotification.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"

namespace quillar {

namespace {

Duration seconds(double value) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(0.0, value)));
}

}  // namespace

PDFZoomSnapshotOverlay::~PDFZoomSnapshotOverlay() {
    observer_.reset();
    if (timeoutWork_) timeoutWork_->cancel();
    stopDisplayLink();
    discardSnapshot(snapshot_.data());
    discardSnapshot(fading_.data());
    // The pinch stays in the arena (which owns it) but no longer reaches this overlay.
    if (pinch_ && pdfView_) {
        pinch_->setDelegate(nullptr);
        pinch_->onStateChange(nullptr);
        pinch_->setEnabled(false);
    }
}

void PDFZoomSnapshotOverlay::attach(PDFPaneItem& view) {
    pdfView_ = &view;
    if (pinch_) return;
    pinch_ = &view.gestureArena().add<PDFPinchRecognizer>();
    pinch_->setName("zoomSnapshotPinch");
    pinch_->setDelegate(this);
    pinch_->setCancelsTouchesInView(false);
    pinch_->onStateChange([weak = weak_from_this()](PDFGestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePinch(recognizer.state());
    });
}

bool PDFZoomSnapshotOverlay::shouldRecognizeSimultaneously(PDFGestureRecognizer& recognizer,
                                                           PDFGestureRecognizer& other) {
    return &recognizer == pinch_ || &other == pinch_;
}

void PDFZoomSnapshotOverlay::handlePinch(GestureState state) {
    if (!isActive || !pdfView_) return;
    switch (state) {
    case GestureState::began:
        pinching_ = true;
        SoftDarkPDF::raiseZoomSignal();
        takeSnapshot();
        // A snapshot kept from the last pinch waits for this one's end: its time-out starts again from there.
        if (timeoutWork_) timeoutWork_->cancel();
        timeoutWork_.reset();
        break;
    case GestureState::changed:
        pinching_ = true;
        SoftDarkPDF::raiseZoomSignal();
        if (snapshot_) updateTransform(*snapshot_);
        break;
    case GestureState::ended:
    case GestureState::cancelled:
    case GestureState::failed:
        pinching_ = false;
        SoftDarkPDF::clearZoomSignalSoon();
        if (snapshot_) updateTransform(*snapshot_);
        startSettling();
        break;
    default:
        break;
    }
}

QQuickItem* PDFZoomSnapshotOverlay::makeTextureSnapshot(PDFPaneItem& view) {
    QQmlEngine* engine = qmlEngine(&view);
    // A pane made from C++ has no engine of its own: one for such panes, going with the application.
    static QPointer<QQmlEngine> ownEngine;
    if (!engine) {
        if (!ownEngine) ownEngine = new QQmlEngine(QCoreApplication::instance());
        engine = ownEngine;
    }
    // Beside the pane, over it, rather than inside it: a picture of an item cannot hold itself.
    QQuickItem* parent = view.parentItem();
    if (!parent) return nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nShaderEffectSource { live: false; hideSource: false }",
                      QUrl(QStringLiteral("qrc:/quillar/PDFZoomSnapshot.qml")));
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) return nullptr;
    // In its window before it names the pane: named first, the picture holds the pane's window twice (once for
    // the name, once more on entering the window) and gives back one hold when it goes, so the pane would keep
    // pointing at its window after the window is destroyed.
    item->setParentItem(parent);
    item->setProperty("sourceItem", QVariant::fromValue<QQuickItem*>(&view));
    item->setProperty("sourceRect", QRectF(0, 0, view.width(), view.height()));
    item->setClip(false);
    return item;
}

void PDFZoomSnapshotOverlay::discardSnapshot(QQuickItem* item) {
    if (!item) return;
    if (item->property("sourceItem").isValid()) item->setProperty("sourceItem", QVariant::fromValue<QQuickItem*>(nullptr));
    delete item;
}

void PDFZoomSnapshotOverlay::takeSnapshot() {
    if (snapshot_) return;
    discardSnapshot(fading_.data());
    fading_ = nullptr;
    PDFPaneItem* view = pdfView_.data();
    if (!view || !(view->width() > 0) || !(view->height() > 0)) return;
    QQuickItem* item = makeSnapshot_ ? makeSnapshot_(*view) : nullptr;
    if (!item) return;
    // The pane is its own scroll view: its content offset and the width of its laid-out pages.
    view->setBouncesZoom(false);
    baseScale_ = std::max(double(view->scaleFactor()), smallestBaseScale);
    baseContentWidth_ = view->document() ? view->viewport().contentSize().width : 0;
    baseOffset_ = view->contentOffset();
    scrollOrigin_ = QPointF(0, 0);

    item->setEnabled(false);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setProperty(SoftDarkPaneViewTree::tagProperty, snapshotTag);
    item->setZ(item->parentItem() == view ? snapshotZ : view->z() + 1);
    item->setTransformOrigin(QQuickItem::TopLeft);
    if (!item->parentItem()) item->setParentItem(view);
    item->setSize(view->size());
    item->setPosition(view->mapToItem(item->parentItem(), QPointF(0, 0)));
    item->setScale(1);
    snapshot_ = item;

    if (timeoutWork_) timeoutWork_->cancel();
    timeoutWork_.reset();
    startDisplayLink();
}

void PDFZoomSnapshotOverlay::updateTransform(QQuickItem& item) {
    PDFPaneItem* view = pdfView_.data();
    if (!view) return;
    double factor = 0;
    const double width = view->document() ? view->viewport().contentSize().width : 0;
    if (baseContentWidth_ > 0 && width > 0) {
        factor = width / baseContentWidth_;
    } else {
        const double scale = view->scaleFactor();
        if (!(scale > 0) || !(baseScale_ > 0)) return;
        factor = scale / baseScale_;
    }
    const QPointF offset = view->contentOffset();
    const QPointF position = scrollOrigin_ + factor * (baseOffset_ - scrollOrigin_) - offset;
    item.setPosition(item.parentItem() && item.parentItem() != view ? view->mapToItem(item.parentItem(), position)
                                                                    : position);
    item.setScale(factor);
}

void PDFZoomSnapshotOverlay::displayLinkFired() {
    if (snapshot_) updateTransform(*snapshot_);
    if (fading_) updateTransform(*fading_);
}

void PDFZoomSnapshotOverlay::startDisplayLink() {
    if (displayLinkRunning_) return;
    displayLinkRunning_ = true;
    PDFPaneItem* view = pdfView_.data();
    if (view && view->window()) {
        displayLink_ = QObject::connect(view->window(), &QQuickWindow::afterAnimating, view,
                                        [weak = weak_from_this()] {
                                            if (const auto self = weak.lock()) self->displayLinkFired();
                                        });
        view->window()->update();
    }
}

void PDFZoomSnapshotOverlay::stopDisplayLink() {
    if (displayLink_) QObject::disconnect(displayLink_);
    displayLink_ = {};
    displayLinkRunning_ = false;
}

void PDFZoomSnapshotOverlay::startSettling() {
    if (!snapshot_) return;
    if (!observer_) {
        observer_ = NotificationCenter::defaultCenter().addObserver(
            SoftDarkPDF::didBlitNotification, &MainQueue::shared(),
            [weak = weak_from_this()](const Notification& notification) {
                if (const auto self = weak.lock()) self->contentDrawn(notification);
            });
    }
    if (timeoutWork_) timeoutWork_->cancel();
    timeoutWork_ = MainQueue::shared().postAfter(seconds(settleTimeout), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->fadeOut();
    });
}

void PDFZoomSnapshotOverlay::contentDrawn(const Notification& notification) {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView_.data());
    if (!view || !view->document()) return;
    if (!SoftDarkPageNotification::isOfDocument(notification, view->softDarkDocument())) return;
    MainQueue::shared().postAfter(seconds(settleDelay), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->fadeOut();
    });
}

void PDFZoomSnapshotOverlay::fadeOut() {
    // Never in the middle of a pinch: a paint or a time-out left over from the last pinch waits for this one's end.
    if (!snapshot_ || pinching_) return;
    QPointer<QQuickItem> item = snapshot_;
    snapshot_ = nullptr;
    fading_ = item;
    if (timeoutWork_) timeoutWork_->cancel();
    timeoutWork_.reset();
    observer_.reset();
    auto* animation = new QPropertyAnimation(item.data(), "opacity", item.data());
    animation->setDuration(int(fadeDuration * 1000));
    animation->setStartValue(item->opacity());
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    MainQueue::shared().postAfter(seconds(fadeDuration), [item, weak = weak_from_this()] {
        discardSnapshot(item.data());
        const auto self = weak.lock();
        if (self && !self->snapshot_) self->stopDisplayLink();
    });
}

}  // namespace quillar

#pragma once
// Hides the lag of dark pages while the user pinches a PDF pane: at the pinch's start a frozen picture of the pane
// (its page textures, taken once) is laid over it and, every frame, scaled and moved so that it follows the live zoom.
// After the pinch it stays until a page of the pane's own document has been drawn afresh ("SoftDarkPDF.didBlit")
// and settleDelay has passed, or until settleTimeout, and then fades out. It also raises the zoom signal the dark
// renderer reads, from the first begin or change of a pinch until 0.1 s after its last end.
//
// States: idle; zooming (snapshot shown, frames followed); settling (pinch ended, waiting for fresh content); fading
// (the snapshot fades, frames still followed until it is gone). A pinch while settling keeps the snapshot and its base
// values, and nothing fades it until that pinch has ended; a pinch while fading takes a new one and drops the fading one at once. The snapshot carries the tag the
// soft-dark repaint skips, in the item property "softDarkTag". Its pinch sits in the pane's gesture arena beside the
// pane's own zoom, never blocking it. Main thread only; delays on MainQueue.
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"

namespace quillar {

class PDFPaneItem;
class PDFPinchRecognizer;

class PDFZoomSnapshotOverlay : public std::enable_shared_from_this<PDFZoomSnapshotOverlay>, public PDFGestureDelegate {
public:
    static constexpr int snapshotTag = 23898;
    static constexpr double snapshotZ = 90000;
    static constexpr double smallestBaseScale = 2.220446049250313e-16;
    // Makes the frozen picture of the pane, in its parent over it or as a child of it; none when it cannot be made.
    using SnapshotMaker = std::function<QQuickItem*(PDFPaneItem& view)>;

    PDFZoomSnapshotOverlay() = default;
    ~PDFZoomSnapshotOverlay() override;
    PDFZoomSnapshotOverlay(const PDFZoomSnapshotOverlay&) = delete;
    PDFZoomSnapshotOverlay& operator=(const PDFZoomSnapshotOverlay&) = delete;

    bool isActive = true;
    double settleTimeout = 1.2;
    double settleDelay = 0.03;
    double fadeDuration = 0.12;

    // Remembers the view; the first attach adds the overlay's pinch to the view's arena.
    void attach(PDFPaneItem& view);
    // The pinch's action, by its state.
    void handlePinch(GestureState state);
    // Each frame: the snapshot and the fading one follow the zoom.
    void displayLinkFired();

    QQuickItem* snapshot() const { return snapshot_.data(); }
    QQuickItem* fading() const { return fading_.data(); }
    bool isDisplayLinkRunning() const { return displayLinkRunning_; }
    PDFPinchRecognizer* pinch() const { return pinch_; }
    void setSnapshotMaker(SnapshotMaker maker) { makeSnapshot_ = std::move(maker); }
    // The pane's textures frozen in a ShaderEffectSource (live off), made through QML, laid in the pane's parent just
    // above the pane (a picture of the pane cannot sit inside it); none for a pane without a parent.
    static QQuickItem* makeTextureSnapshot(PDFPaneItem& view);
    // Deletes a snapshot, letting go of the pane it pictures first: a picture keeps its pane tied to its window, and a
    // pane still tied to a window that is gone writes into freed memory when it is destroyed.
    static void discardSnapshot(QQuickItem* item);

    bool shouldRecognizeSimultaneously(PDFGestureRecognizer& recognizer, PDFGestureRecognizer& other) override;

private:
    void takeSnapshot();
    void updateTransform(QQuickItem& item);
    void startSettling();
    void contentDrawn(const Notification& notification);
    void fadeOut();
    void startDisplayLink();
    void stopDisplayLink();

    QPointer<PDFPaneItem> pdfView_;
    PDFPinchRecognizer* pinch_ = nullptr;  // owned by the view's arena
    QPointer<QQuickItem> snapshot_;
    QPointer<QQuickItem> fading_;
    std::shared_ptr<ObservationToken> observer_;
    std::shared_ptr<ScheduledWork> timeoutWork_;
    QMetaObject::Connection displayLink_;
    bool displayLinkRunning_ = false;
    bool pinching_ = false;
    double baseScale_ = 1;
    double baseContentWidth_ = 0;
    QPointF baseOffset_;
    QPointF scrollOrigin_;
    SnapshotMaker makeSnapshot_ = makeTextureSnapshot;
};

}  // namespace quillar

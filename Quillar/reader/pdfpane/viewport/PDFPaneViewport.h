#pragma once
// The pane's window onto its pages: view size and insets, scale and content offset, and how input moves them
// (wheel, pixel scrolling, drags with a kinetic flick, pinches with a rubber band past the scale limits, animated
// moves). Time is passed in; advance(now) runs flicks and animations once per frame, so tests drive it with
// synthetic times. Every call answers what it changed.
//
// The content is the document at the current scale; contentOffset is the content point at the view's top left. The
// insets cover the top and bottom of the view: the visible area lies between them, and content narrower or shorter
// than the visible area is centred in it.
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/PDFVelocityTracker.h"
#include "Quillar/reader/pdfpane/layout/PDFPaneLayout.h"
#include "Quillar/reader/pdfpane/viewport/CubicBezierTiming.h"
#include "Quillar/reader/pdfpane/viewport/PDFPagePoint.h"
#include "Quillar/reader/pdfpane/viewport/PDFViewportChange.h"

namespace quillar {

class PDFPaneViewport {
public:
    const PDFPaneLayout& layout() const { return layout_; }
    PDFViewportChange setLayout(PDFPaneLayout layout);
    Size viewSize() const { return viewSize_; }
    PDFViewportChange setViewSize(Size size);
    double topInset() const { return topInset_; }
    double bottomInset() const { return bottomInset_; }
    PDFViewportChange setInsets(double top, double bottom);

    // Scale. While autoScales is on the scale follows the fit through resizes and layout changes; a zoom turns it
    // off. The scale stays within the limits except during a pinch's rubber band.
    double scaleFactor() const { return scale_; }
    double minScaleFactor() const { return minScale_; }
    double maxScaleFactor() const { return maxScale_; }
    bool autoScales() const { return autoScales_; }
    double scaleFactorForSizeToFit() const;
    PDFViewportChange setScaleFactor(double scale);
    PDFViewportChange setMinScaleFactor(double scale);
    PDFViewportChange setMaxScaleFactor(double scale);
    PDFViewportChange setAutoScales(bool on);
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool on) { bouncesZoom_ = on; }
    // Device pixels per point of a page: the device pixel ratio times the scale, at least 1.
    double pixelScale(double devicePixelRatio) const;

    // Position.
    Point contentOffset() const { return offset_; }
    Size contentSize() const;
    // The visible area between the insets, in document space.
    Rect visibleRect() const;
    std::optional<int> currentPage() const;
    std::vector<int> visiblePages() const;
    PDFViewportChange setContentOffset(Point offset);
    PDFViewportChange scrollBy(double dx, double dy);
    // Puts the page's slot at the visible area's top left; in the non-continuous modes its spread is shown.
    PDFViewportChange goTo(int page);
    // Scrolls the least that shows a rectangle of a page (display space); its top left when it does not fit.
    PDFViewportChange goTo(const Rect& rect, int page);
    // A user zoom: the document point under `about` (a view point) stays there.
    PDFViewportChange zoom(double scale, Point about);

    // Input. Wheel deltas in eighths of a degree (one notch = 120 units = 48 points); pixel deltas in points.
    PDFViewportChange wheel(Point angleDelta);
    PDFViewportChange scrollByPixels(Point pixelDelta);
    PDFViewportChange beginDrag(Point viewPoint, TimePoint now);
    PDFViewportChange drag(Point viewPoint, TimePoint now);
    // Starts a flick when the drag was still moving fast enough.
    PDFViewportChange endDrag(TimePoint now);
    PDFViewportChange beginPinch(TimePoint now);
    // `scale` is the scale the fingers ask for; past a limit it is shown with resistance (when bouncing is on).
    PDFViewportChange pinch(double scale, Point about, TimePoint now);
    // A scale past a limit settles back to it.
    PDFViewportChange endPinch(TimePoint now);
    PDFViewportChange animateTo(Point contentOffset, Duration duration, CubicBezierTiming timing, TimePoint now);
    // Moves flicks and animations to `now`; a time not after the last one changes nothing.
    PDFViewportChange advance(TimePoint now);

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return deceleration_.has_value(); }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return animation_ && animation_->zoom && animation_->bounce; }
    bool isAnimating() const { return animation_.has_value(); }

    // Conversions between view points, document points and points on pages.
    Point documentPoint(Point viewPoint) const;
    Point viewPoint(Point documentPoint) const;
    std::optional<PDFPagePoint> pagePoint(Point viewPoint, bool nearest) const;
    std::optional<Point> viewPoint(const PDFPagePoint& pagePoint) const;

private:
    struct Snapshot {
        std::optional<int> currentPage;
        std::vector<int> visiblePages;
        double scale;
        Point offset;
        Size viewSize;
        double topInset, bottomInset;
    };
    struct Animation {
        bool zoom = false;    // a scale change about an anchor; else a scroll
        bool bounce = false;  // settling back from a rubber band
        Point fromOffset, toOffset;
        double fromScale = 1, toScale = 1;
        Point anchorDocument, anchorView;
        TimePoint start;
        Duration duration{};
        CubicBezierTiming timing = CubicBezierTiming::easeOut();
    };
    struct Deceleration {
        Point startOffset;
        Point velocity;  // content points per second
        TimePoint start;
        double durationMilliseconds = 0;  // until the starting speed has dropped to the stop speed
    };

    Snapshot snapshot() const;
    PDFViewportChange changeSince(const Snapshot& before) const;
    Size visibleSize() const;
    Point visibleTopLeftInView() const { return {0, topInset_}; }
    Point clamped(Point offset) const;
    double clampedScale(double scale) const;
    PDFViewportChange setScaleLimits(double minimum, double maximum);
    double rubberBanded(double scale) const;
    // Sets the scale keeping the document point under the view point `about` where it is, then clamps the offset.
    void applyScale(double scale, Point about);
    void refit(Point anchorDocument, double previousTopInset);
    void showSpreadOf(int page);
    void stopMotion();
    void noteTime(TimePoint now);
    void advanceAnimation(TimePoint now);
    void advanceDeceleration(TimePoint now);

    PDFPaneLayout layout_;
    Size viewSize_;
    double topInset_ = 0;
    double bottomInset_ = 0;
    double scale_ = 1;
    double minScale_ = PDFPaneDefaults::minScaleFactor;
    double maxScale_ = PDFPaneDefaults::maxScaleFactor;
    bool autoScales_ = false;
    bool bouncesZoom_ = true;
    Point offset_;

    bool dragging_ = false;
    Point lastDragPoint_;
    PDFVelocityTracker dragVelocity_;
    bool zooming_ = false;
    Point lastPinchAbout_;
    std::optional<Deceleration> deceleration_;
    std::optional<Animation> animation_;
    std::optional<TimePoint> latestTime_;
};

}  // namespace quillar

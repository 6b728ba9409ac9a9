#pragma once
// Turning pages a spread at a time in the paged and horizontal layouts: by a one-finger swipe (the spread pan, an
// arena Pan of one touch), by a tap near the left or right edge (paged layout only), animated as a 0.32 s push, or at
// once when the desktop asks for less motion or the view is in no window. The coordinator owns one and answers its
// host questions; its delayed steps do nothing once it is gone.
#include <chrono>
#include <memory>
#include <optional>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/reader/pdfpane/viewport/CubicBezierTiming.h"
#include "Quillar/reader/softdark/layout/PDFPageTurnHost.h"
#include "Quillar/reader/softdark/layout/PendingPageTurn.h"

namespace quillar {

class PDFGestureArena;
class PDFPanRecognizer;
class PDFPaneViewport;

class PDFPageTurns {
public:
    static constexpr auto turnDuration = std::chrono::milliseconds(320);
    static constexpr CubicBezierTiming turnTiming{0.215, 0.61, 0.355, 1};
    static constexpr auto pendingTurnLifetime = std::chrono::milliseconds(500);
    static constexpr double swipeDistance = 60;   // points
    static constexpr double swipeVelocity = 300;  // points per second
    static constexpr double edgeZoneFraction = 0.14;
    static constexpr double edgeTapInterval = 0.35;  // seconds of system uptime

    struct RailInsets {
        double left = 0;
        double right = 0;
        bool operator==(const RailInsets&) const = default;
    };

    explicit PDFPageTurns(PDFPageTurnHost& host);
    ~PDFPageTurns();
    PDFPageTurns(const PDFPageTurns&) = delete;
    PDFPageTurns& operator=(const PDFPageTurns&) = delete;

    // Turns to the neighbouring spread; false (nothing changed) before the first or past the last page, or without a
    // current page.
    bool turnPage(PDFPageTurnDirection turn);
    // A page tap at x in the view: whether it was taken. Taps within the edge zones (14 % of the width, beyond the
    // tool rail's cover) turn; within 0.35 s of the last edge-tap turn they are swallowed.
    bool handleEdgeTap(double x);
    // The spread pan's state change: on its end, at the fit scale, a swipe of 60 points or 300 points a second turns,
    // forward when the deciding value (the distance when long enough, else the speed) is negative.
    void handleSpreadPan(GestureState state, double translationX, double velocityX);
    // The spread pan, added to the arena once and wired to handleSpreadPan.
    PDFPanRecognizer& installSpreadPan(PDFGestureArena& arena);

    const std::optional<PendingPageTurn>& pendingTurn() const { return pendingTurn_; }
    void dropPendingTurn() { pendingTurn_.reset(); }

    static std::optional<PDFPageTurnDirection> swipeTurn(double translationX, double velocityX);
    // How far the tool rail covers the view's left or right side; none when there is no rail, no window or no overlap.
    static RailInsets toolRailInsets(const std::optional<Rect>& viewFrameInWindow, const Rect& railFrame);
    // Outside the vertical layout, with pages: the content no wider than the view (1 point of slack).
    static bool isAtFitScale(PDFScrollDirection direction, const PDFPaneViewport& viewport);

private:
    PDFPageTurnHost& host_;
    std::shared_ptr<bool> alive_;
    std::optional<PendingPageTurn> pendingTurn_;
    double lastEdgeTapTurn_ = 0;
    PDFPanRecognizer* spreadPan_ = nullptr;
};

}  // namespace quillar

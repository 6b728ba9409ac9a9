#include "Quillar/reader/softdark/layout/PDFPageTurns.h"

#include <cmath>

#include "Platform/desktop/ReduceMotion.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"
#include "Quillar/reader/screen/ReaderToolRailFrame.h"

namespace quillar {

PDFPageTurns::PDFPageTurns(PDFPageTurnHost& host) : host_(host), alive_(std::make_shared<bool>(true)) {}

PDFPageTurns::~PDFPageTurns() = default;

bool PDFPageTurns::turnPage(PDFPageTurnDirection turn) {
    const auto current = host_.currentPageIndex();
    if (!current) return false;
    const auto target = host_.installedLayout().turnTarget(*current, turn, host_.pageCount());
    if (!target) return false;

    host_.clearSelection();
    pendingTurn_ = PendingPageTurn{*target, host_.desiredPageIndex()};
    if (platform::ReduceMotion::isEnabled() || !host_.viewFrameInWindow())
        host_.goToPage(*target);
    else
        host_.pushToPage(*target, turn, std::chrono::duration_cast<Duration>(turnDuration), turnTiming);

    const std::weak_ptr<bool> alive = alive_;
    const int page = *target;
    // Reported as the user's page on the next turn of the main queue, whatever the page-index writes allow.
    MainQueue::shared().post([this, alive, page] {
        if (alive.lock()) host_.reportUserPageChange(page);
    });
    MainQueue::shared().postAfter(std::chrono::duration_cast<Duration>(pendingTurnLifetime), [this, alive, page] {
        if (alive.lock() && pendingTurn_ && pendingTurn_->target == page) pendingTurn_.reset();
    });
    host_.refreshVisiblePageOverlays();
    return true;
}

bool PDFPageTurns::handleEdgeTap(double x) {
    if (host_.installedLayout().direction != PDFScrollDirection::paged || !host_.isAtFitScale()) return false;
    const double width = host_.viewWidth();
    if (!(width > 0)) return false;
    const double zone = edgeZoneFraction * width;
    const RailInsets insets = toolRailInsets(host_.viewFrameInWindow(), ReaderToolRailFrame::current());
    PDFPageTurnDirection turn;
    if (x <= insets.left + zone)
        turn = PDFPageTurnDirection::backward;
    else if (x >= width - insets.right - zone)
        turn = PDFPageTurnDirection::forward;
    else
        return false;
    const double now = SystemUptime::shared().seconds();
    if (now - lastEdgeTapTurn_ > edgeTapInterval) {
        lastEdgeTapTurn_ = now;
        return turnPage(turn);
    }
    return true;  // a quick second tap is swallowed, so it does not reach the page as a plain tap
}

void PDFPageTurns::handleSpreadPan(GestureState state, double translationX, double velocityX) {
    if (state != GestureState::ended || !host_.isAtFitScale()) return;
    if (const auto turn = swipeTurn(translationX, velocityX)) turnPage(*turn);
}

PDFPanRecognizer& PDFPageTurns::installSpreadPan(PDFGestureArena& arena) {
    if (spreadPan_) return *spreadPan_;
    PDFPanRecognizer& pan = arena.add<PDFPanRecognizer>();
    pan.setName("spreadPan");
    pan.setMaximumNumberOfTouches(1);
    const std::weak_ptr<bool> alive = alive_;
    pan.onStateChange([this, alive](PDFGestureRecognizer& recognizer) {
        if (!alive.lock()) return;
        auto& p = static_cast<PDFPanRecognizer&>(recognizer);
        handleSpreadPan(p.state(), p.translation().x, p.velocity().x);
    });
    spreadPan_ = &pan;
    return pan;
}

std::optional<PDFPageTurnDirection> PDFPageTurns::swipeTurn(double translationX, double velocityX) {
    const bool far = std::fabs(translationX) >= swipeDistance;
    if (!far && !(std::fabs(velocityX) >= swipeVelocity)) return std::nullopt;
    const double deciding = far ? translationX : velocityX;
    return deciding < 0 ? PDFPageTurnDirection::forward : PDFPageTurnDirection::backward;
}

PDFPageTurns::RailInsets PDFPageTurns::toolRailInsets(const std::optional<Rect>& viewFrameInWindow,
                                                     const Rect& railFrame) {
    if (railFrame.isNull() || !viewFrameInWindow || !viewFrameInWindow->intersects(railFrame)) return {};
    const Rect& view = *viewFrameInWindow;
    if (railFrame.midX() < view.midX()) return {std::max(railFrame.maxX() - view.minX(), 0.0), 0};
    return {0, std::max(view.maxX() - railFrame.minX(), 0.0)};
}

bool PDFPageTurns::isAtFitScale(PDFScrollDirection direction, const PDFPaneViewport& viewport) {
    if (direction == PDFScrollDirection::vertical || viewport.layout().pageCount() == 0) return false;
    return viewport.contentSize().width <= viewport.viewSize().width + 1;
}

}  // namespace quillar

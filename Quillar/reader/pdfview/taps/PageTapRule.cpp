#include "Quillar/reader/pdfview/taps/PageTapRule.h"

namespace quillar {

bool pageTapStopsScroll(const PageTapScrollState& state) {
    const bool recentlyMoved = state.now - state.lastScrollMotion < 0.15;
    if (!state.hasScrollView) return recentlyMoved;
    return state.dragging || state.decelerating || state.zooming || recentlyMoved || state.zoomBouncing;
}

PageTapOutcome decidePageTap(const PageTapFacts& facts, const std::function<bool()>& edgeTap) {
    PageTapOutcome outcome;
    if (facts.beganOnSelection) {
        if (facts.hasSelectionNow && facts.tapOnSelection) return outcome;
        outcome.clearSelection = facts.hasSelectionNow;
        outcome.report = ReaderPageTap::putSelectionAway;
        return outcome;
    }
    if (facts.hasSelectionNow) return outcome;
    if (facts.toolsIdle && edgeTap && edgeTap()) return outcome;
    if (!facts.stopsScroll) outcome.report = ReaderPageTap::plain;
    return outcome;
}

}  // namespace quillar

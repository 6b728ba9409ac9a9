#pragma once
// What a single tap on the pages tells the reader. A tap that began while text was selected only puts the selection
// away (and not at all when it lands on the selection); a tap that ends a scroll, or lands once a selection has
// appeared, tells nothing; otherwise the paged layout's edge zones may take it as a page turn before the reader hears
// of a plain tap.
#include <functional>
#include <optional>

#include "Quillar/reader/pdfview/ReaderPageTap.h"

namespace quillar {

// The scroll state of the pane as a page tap begins. Times in seconds of one monotonic clock.
struct PageTapScrollState {
    bool hasScrollView = true;
    bool dragging = false;
    bool decelerating = false;
    bool zooming = false;
    bool zoomBouncing = false;
    double now = 0;
    double lastScrollMotion = -1e9;
};

// The taps that begin while the pages move, or within 0.15 s after they last moved, stop the scroll and are no tap.
bool pageTapStopsScroll(const PageTapScrollState& state);

struct PageTapFacts {
    bool beganOnSelection = false;  // recorded as the tap began
    bool stopsScroll = false;       // recorded as the tap began
    bool hasSelectionNow = false;
    bool tapOnSelection = false;    // the tap point lies on the selection now
    // The pane takes input and no tool (ink, sticky placement, area highlight, image) is on.
    bool toolsIdle = false;
};

struct PageTapOutcome {
    bool clearSelection = false;
    std::optional<ReaderPageTap> report;
};

// `edgeTap` is asked only when the tools are idle and may take the tap (true: taken, nothing is reported).
PageTapOutcome decidePageTap(const PageTapFacts& facts, const std::function<bool()>& edgeTap);

}  // namespace quillar

#pragma once
// The PDF view's answers to its gesture arena for the recognisers its coordinator installs: which may begin, which
// take a touch, which run together and which wait for which. A pure decision over the recogniser's role, the pane's
// tool modes and the facts at the point, each fact asked only when a rule needs it.
#include <functional>
#include <optional>

#include "Platform/geometry/Rect.h"

namespace quillar {

enum class PaneGesture {
    pageTap,
    annotationMenuTap,
    citationMentionTap,
    spreadPan,
    stickyPlaceTap,
    stickyEditTap,
    stickyDragPan,
    rectHighlightPress,
    rectHighlightDismissTap,
    rectHighlightEditPan,
    inkStrokeLongPress,
    other,
};

struct PaneGestureModes {
    bool hasView = true;
    bool acceptsInkInput = false;
    bool inkEnabled = false;
    bool stickyPlacementEnabled = false;
    bool rectHighlightEnabled = false;
    bool imageAnnotationEnabled = false;
    bool hasSelectedRectHighlight = false;

    // The pane takes input and the ink tool is off.
    bool free() const { return acceptsInkInput && !inkEnabled; }
    bool areaMode() const { return rectHighlightEnabled || imageAnnotationEnabled; }
};

// What lies under the point. An unset fact answers false.
struct PaneGestureFacts {
    std::function<bool()> onRectActionBar;
    std::function<bool()> citationMention;
    std::function<bool()> textAnnotation;
    std::function<bool()> linkOrWidget;
    std::function<bool()> stickyNote;
    std::function<bool()> freeText;
    std::function<bool()> rectHandle;     // a part of the visible area-highlight edit overlay
    std::function<bool()> rectHighlight;  // an area highlight
    std::function<bool()> atFitScale;
    std::function<bool()> wantsInkOverlays;
    // A pan's velocity (view points per second); none for a recogniser that is no pan.
    std::function<std::optional<Point>()> panVelocity;
};

struct PDFGestureArbitration {
    static bool shouldBegin(PaneGesture gesture, const PaneGestureModes& modes, const PaneGestureFacts& facts);
    // The page tap always takes the touch (its caller records the page-tap flags first).
    static bool shouldReceive(PaneGesture gesture, const PaneGestureModes& modes, const PaneGestureFacts& facts);
    static bool shouldRecognizeSimultaneously(PaneGesture gesture, PaneGesture other);
    // The page tap waits for taps of more than one tap (double-tap zoom, word selection) to fail.
    static bool shouldRequireFailure(PaneGesture gesture, bool otherIsMultiTap);
    static bool shouldBeRequiredToFail(PaneGesture gesture, const PaneGestureModes& modes,
                                       const PaneGestureFacts& facts);
};

}  // namespace quillar

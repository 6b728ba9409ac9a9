#pragma once
// What page turning needs of the pane's view coordinator: the layout in force, the view's state and the moves. All on
// the main thread.
#include <optional>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/viewport/CubicBezierTiming.h"
#include "Quillar/reader/softdark/layout/PDFPageLayout.h"

namespace quillar {

class PDFPageTurnHost {
public:
    virtual ~PDFPageTurnHost() = default;

    virtual PDFPageLayout installedLayout() const = 0;
    // The pages are not zoomed in beyond the fit (never true in the vertical layout; see PDFPageTurns::isAtFitScale).
    virtual bool isAtFitScale() const = 0;
    virtual double viewWidth() const = 0;
    // The view's bounds in window coordinates; none when the view is in no window.
    virtual std::optional<Rect> viewFrameInWindow() const = 0;
    // The index of the page on show; none without a view, a document or a current page found in it.
    virtual std::optional<int> currentPageIndex() const = 0;
    virtual int pageCount() const = 0;
    // The reader's page (desiredPageIndex) now.
    virtual int desiredPageIndex() const = 0;

    // Clears the view's selection (reporting no selection present) and drops keyboard focus.
    virtual void clearSelection() = 0;
    // A programmatic move, not reported as the user's.
    virtual void goToPage(int pageIndex) = 0;
    // The same, shown as a push of the new spread in from the right (forward) or the left (backward).
    virtual void pushToPage(int pageIndex, PDFPageTurnDirection turn, Duration duration, CubicBezierTiming timing) = 0;
    virtual void reportUserPageChange(int pageIndex) = 0;
    virtual void refreshVisiblePageOverlays() = 0;
};

}  // namespace quillar

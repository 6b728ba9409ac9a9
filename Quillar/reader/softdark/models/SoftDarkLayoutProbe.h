#pragma once
// Watches the size of a PDF pane with dark pages: a real change of size (a window resize, a pane split, a sidebar
// opening) gives the pages their dark look again and is reported, so that the owner can cover the pane while the
// pages are drawn anew. Moves that keep the size (scrolling, the pane moving in its window) and collapsed panes (a side
// of 1 point or less) are not layout changes. Main thread only.
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "Platform/geometry/Rect.h"

namespace quillar {

class PDFPaneItem;

class SoftDarkLayoutProbe {
public:
    SoftDarkLayoutProbe() = default;
    ~SoftDarkLayoutProbe();
    SoftDarkLayoutProbe(const SoftDarkLayoutProbe&) = delete;
    SoftDarkLayoutProbe& operator=(const SoftDarkLayoutProbe&) = delete;

    // Called after every real size change.
    std::function<void()> onLayoutChurn;

    // Observes the view's bounds from now on (an earlier observation ends); its present size is the old value of the
    // first change.
    void observe(PDFPaneItem& view);
    void stopObserving();

    // The handler: the old size (none: zero) and the new one (none: the view's present size).
    void boundsDidChange(std::optional<Size> oldSize, std::optional<Size> newSize);

private:
    QMetaObject::Connection boundsObservation_;
    QPointer<PDFPaneItem> view_;
    Size lastSize_;
};

}  // namespace quillar

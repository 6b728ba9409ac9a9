#pragma once
// What one call on the viewport changed, so the pane redraws and notifies only for that.

namespace quillar {

struct PDFViewportChange {
    bool currentPage = false;
    bool visiblePages = false;
    bool scale = false;
    bool contentOffset = false;
    bool bounds = false;  // the view's size or insets

    bool any() const { return currentPage || visiblePages || scale || contentOffset || bounds; }
    bool operator==(const PDFViewportChange&) const = default;
};

}  // namespace quillar

#include "Quillar/reader/overlays/PageCanvasLayout.h"

namespace quillar {

PageCanvasLayout PageCanvasLayout::plan(const Rect& bounds, const InkRendering& rendering,
                                        const std::optional<Record>& last) {
    const double s = rendering.scale;
    PageCanvasLayout layout;
    layout.visible = bounds;
    if (rendering.window) {
        // A window that misses the page covers nothing: the canvas then covers the whole page.
        const Rect inside = rendering.window->intersection(bounds);
        if (!inside.isNull() && !inside.isEmpty()) layout.visible = inside;
    }
    layout.offset = {s * (layout.visible.minX() - bounds.minX()), s * (layout.visible.minY() - bounds.minY())};
    layout.contentSize = {s * bounds.width(), s * bounds.height()};

    const Record now{bounds.size, rendering};
    if (last && *last == now) {
        layout.record = last;
        return layout;
    }
    layout.fullLayout = true;
    layout.record = now;
    layout.frameSize = {s * layout.visible.width(), s * layout.visible.height()};
    layout.zoomScale = s;
    layout.transformScale = s != 1 ? 1 / s : 1;
    layout.center = {layout.visible.midX(), layout.visible.midY()};
    return layout;
}

}  // namespace quillar

// What the soft-dark state does to a pane: prewarming its visible pages, repainting it, colouring its paper.
#include <algorithm>
#include <cmath>

#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/state/SoftDarkPaneSurface.h"

namespace quillar {

void SoftDarkPDF::refreshSoftDarkViews(SoftDarkPaneSurface& pane) {
    if (!isEnabledHere() || zoomActive() || !pane.hasDocument()) return;
    prewarmVisiblePages(pane);
    setNeedsDisplayRecursively(pane.viewTree());
}

void SoftDarkPDF::prewarmVisiblePages(SoftDarkPaneSurface& pane) {
    const double pixelScale = pane.pixelScale();
    if (!(pixelScale <= maximumPrewarmScale)) return;  // also refuses NaN
    const double scale = pixelScale <= 1 ? 1 : std::round(std::min(pixelScale, maximumPrewarmScale) * 100) / 100;
    const auto pages = pane.visibleSoftDarkPages();
    const std::size_t count = std::min<std::size_t>(pages.size(), 2);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& page = pages[i];
        if (!page) continue;
        const Size size = page->displaySize();
        const double width = size.width * scale, height = size.height * scale;
        if (width > 0 && height > 0 && width * height <= maximumPrewarmPixels) page->schedulePrewarm(true, scale);
    }
}

void SoftDarkPDF::setNeedsDisplayRecursively(SoftDarkViewNode& node) {
    if (node.tag() == SoftDarkViewNode::zoomSnapshotTag) return;
    node.setNeedsDisplay();
    for (SoftDarkViewNode* child : node.subnodes())
        if (child) setNeedsDisplayRecursively(*child);
}

platform::RGBAColor SoftDarkPDF::pageBackgroundColor() {
    return isEnabledHere() ? platform::RGBAColor::white(paperLevel) : lightPaperColor;
}

void SoftDarkPDF::applySoftDarkAppearance(SoftDarkPaneSurface& pane) {
    const platform::RGBAColor color = pageBackgroundColor();
    const platform::RGBAColor current = pane.pageBackgroundColor();
    const bool same = current.red == color.red && current.green == color.green && current.blue == color.blue &&
                      current.alpha == color.alpha;
    if (!same) pane.setPageBackgroundColor(color);
}

}  // namespace quillar

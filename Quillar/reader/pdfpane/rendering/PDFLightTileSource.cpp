#include "Quillar/reader/pdfpane/rendering/PDFLightTileSource.h"

#include <cmath>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileGrid.h"

namespace quillar {

PDFLightTileSource::PDFLightTileSource(std::shared_ptr<PDFTileCache> cache) : cache_(std::move(cache)) {}

PDFPageRenderSource::Plan PDFLightTileSource::plan(const PDFPageDrawRequest& request) {
    Plan plan;
    const int scaleKey = PDFTileKey::scaleKey(request.deviceScale);
    const PDFTileGrid grid(request.displaySize, PDFTileKey::scaleOf(scaleKey));
    const Rect visible = request.visibleRect.intersection(Rect(0, 0, request.displaySize.width, request.displaySize.height));
    const bool oneToOne = std::abs(grid.scale() / request.deviceScale - 1) < 0.01;
    for (const PDFTileGrid::Tile& tile : grid.tilesIn(visible)) {
        const PDFTileKey key{request.generation, request.pageIndex, request.pageRevision, scaleKey, tile.column, tile.row};
        if (auto bitmap = cache_->find(key)) {
            const Rect rect = grid.tileRect(tile);
            // The drawing may be a pixel larger than the tile where the page's edge falls inside a pixel.
            const Rect target(rect.minX(), rect.minY(), bitmap->width / grid.scale(), bitmap->height / grid.scale());
            plan.drawing.images.push_back({key, std::move(bitmap), target,
                                           oneToOne ? PDFImageFiltering::nearest : PDFImageFiltering::linear});
        } else {
            plan.work.push_back({key, grid.drawRect(tile), grid.scale()});
        }
    }
    plan.drawing.complete = plan.work.empty();
    return plan;
}

bool PDFLightTileSource::perform(const PDFRenderWork& work, const platform::PDFDocument& document,
                                 std::stop_token stop) {
    if (work.key.pageIndex < 0 || static_cast<std::size_t>(work.key.pageIndex) >= document.pageCount()) return false;
    auto bitmap = document.page(static_cast<std::size_t>(work.key.pageIndex))
                      .render(work.displayRect, work.scale, platform::PDFRenderAnnotations::shown, stop);
    if (!bitmap) return false;
    cache_->insert(work.key, std::make_shared<const platform::Bitmap>(std::move(*bitmap)));
    tilesDrawn_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace quillar

#include "Quillar/translation/TranslationPageOverlayLayout.h"

namespace quillar {

std::optional<std::string> TranslationPageOverlayLayout::unitAt(const std::vector<UnitRegion>& regions, bool fromHere,
                                                                Point point) {
    const UnitRegion* best = nullptr;
    double bestArea = 0;
    for (const auto& region : regions) {
        const Rect r = region.rect.standardized();
        if (!r.insetBy(-3, -3).contains(point)) continue;
        const double area = r.width() * r.height();
        if (!best || area < bestArea) {
            best = &region;
            bestArea = area;
        }
    }
    if (best) return best->unitID;
    if (!fromHere) return std::nullopt;
    const UnitRegion* below = nullptr;
    for (const auto& region : regions) {
        const Rect r = region.rect.standardized();
        if (point.x < r.minX() || point.x > r.maxX() || r.maxY() > point.y) continue;
        if (!below || r.maxY() > below->rect.standardized().maxY()) below = &region;
    }
    if (below) return below->unitID;
    return std::nullopt;
}

}  // namespace quillar

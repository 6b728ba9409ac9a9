#include "Quillar/structure/estimator/blocks/BlockPositions.h"

#include <algorithm>
#include <cmath>

namespace quillar::DocumentStructureEstimator {

BlockPositions positionUnits(const std::vector<Line>& lines, const JoinedLines& joined) {
    BlockPositions table;
    const std::size_t length = joined.text.size();
    table.units.assign(length, UnitGeometry{});
    table.pageTags.assign(length, 0);
    for (std::size_t i = 0; i < lines.size() && i < joined.lineTexts.size(); ++i) {
        const auto& units = lines[i].units;
        const std::size_t count = std::min(units.size(), joined.lineTexts[i].size());
        for (std::size_t j = 0; j < count; ++j) {
            const std::int64_t p = joined.lineOffsets[i] + std::int64_t(j);
            if (p < 0 || std::size_t(p) >= length) continue;
            table.units[std::size_t(p)] = units[j];
            table.pageTags[std::size_t(p)] = lines[i].pageIndex + 1;
        }
    }
    return table;
}

std::optional<std::vector<double>> unitXPositions(std::int64_t first, std::int64_t end, std::int64_t pageTag,
                                                  const BlockPositions& positions) {
    if (first < 0 || first >= end || std::int64_t(positions.size()) < end) return std::nullopt;
    std::optional<double> firstX0;
    for (std::int64_t p = first; p < end && !firstX0; ++p)
        if (positions.isGlyph(p, pageTag)) firstX0 = positions.units[std::size_t(p)].x0;
    if (!firstX0) return std::nullopt;
    auto tenths = [](double x) { return std::round(x * 10) / 10; };
    std::vector<double> xs;
    std::optional<double> lastX1;
    for (std::int64_t p = first; p < end; ++p) {
        if (positions.isGlyph(p, pageTag)) {
            xs.push_back(tenths(positions.units[std::size_t(p)].x0));
            lastX1 = positions.units[std::size_t(p)].x1;
        } else {
            xs.push_back(tenths(lastX1.value_or(*firstX0)));
        }
    }
    return xs;
}

AnnotationPosition roundedQuadOnPage(const Rect& rect, std::int64_t pageTag) {
    return roundedQuad(rect, pageTag - 1);
}

}  // namespace quillar::DocumentStructureEstimator

#pragma once
// The glyph under every UTF-16 position of a block's joined text, and the page it lies on, so that stretches of the
// block text (inline formulas, cropped rows) can be measured on the page. Page tags are page index + 1; 0 is none.
#include <cstdint>
#include <optional>
#include <vector>

#include "Quillar/structure/estimator/blocks/BlockLineJoin.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct BlockPositions {
    std::vector<UnitGeometry> units;  // one per UTF-16 position of the block text; empty geometry where no glyph
    std::vector<std::int64_t> pageTags;

    std::size_t size() const { return units.size(); }
    // The position holds a sized glyph of the page with this tag.
    bool isGlyph(std::int64_t position, std::int64_t pageTag) const {
        return position >= 0 && std::size_t(position) < units.size() && units[std::size_t(position)].size > 0 &&
               pageTags[std::size_t(position)] == pageTag;
    }
};

BlockPositions positionUnits(const std::vector<Line>& lines, const JoinedLines& joined);

// x of every position of [first, end) on the page: a glyph's x0, after a glyph the x1 of the last glyph before, and
// before the first glyph that glyph's x0; each to 0.1. None for an empty or outside range, or one without a glyph.
std::optional<std::vector<double>> unitXPositions(std::int64_t first, std::int64_t end, std::int64_t pageTag,
                                                  const BlockPositions& positions);

// The box of a quad, the quad of a box; to 0.01 on the page tag (not an index) given.
AnnotationPosition roundedQuadOnPage(const Rect& rect, std::int64_t pageTag);

}  // namespace quillar::DocumentStructureEstimator

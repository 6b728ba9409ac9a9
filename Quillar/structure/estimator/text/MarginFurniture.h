#pragma once
// Opening pages of papers often carry text outside the reading flow: a sideways repository stamp up a side margin,
// or a column of small-print notes (dates, affiliations, keywords, licence lines) beside the body. Found on the first
// two pages only, from the lines' ink boxes.
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct MarginFurniture {
    // One per input line, in order: none for ordinary lines.
    std::vector<std::optional<Furniture>> furniture;
    // The box of the notes marked on this page; none when no line became a note.
    std::optional<platform::Rect> noteRegion;
};

// Stamps are looked for on the first page only; notes on the first page, and on the second only beside the first
// page's notes (`previousRegion`). `bodySize` is the document's body font size.
MarginFurniture detectMarginFurniture(const std::vector<Line>& lines, bool firstPage,
                                      const std::optional<platform::Rect>& previousRegion, double bodySize);

}  // namespace quillar::DocumentStructureEstimator

#pragma once
// The order in which a page's rectangles are read: top edge first (the higher, the earlier), then left edge.
#include <vector>

#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

// Sorts by top edge (the larger y of the two corners) descending, then left edge (the smaller x) ascending; the
// page takes no part. Stable; a NaN edge sorts after every number, so the order stays a strict weak one.
void sortPositionsTopToBottom(std::vector<AnnotationPosition>& positions);

}  // namespace quillar

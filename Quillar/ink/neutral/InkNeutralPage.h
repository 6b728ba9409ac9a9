#pragma once
// The ink of one PDF page in the layout-neutral form, strokes in drawing order and in PDF page space.
#include <cstdint>
#include <vector>

#include "Quillar/ink/placement/InkNeutralStroke.h"

namespace quillar {

struct InkNeutralPage {
    std::int64_t pageIndex = 0;  // the page's index in the PDF
    std::vector<InkNeutralStroke> strokes;
};

bool operator==(const InkNeutralPage& a, const InkNeutralPage& b);

}  // namespace quillar

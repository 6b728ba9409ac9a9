#pragma once
// Internal to the page layer: the one routine that reads a page's text. Include only from .cpp files here.
#include "Platform/pdf/PDFPageHandle.h"
#include "Platform/pdf/PDFPageText.h"

#include <cstddef>
#include <vector>

namespace quillar::platform {

struct PDFPageLayout {
    PDFPageText text;
    // Per UTF-16 unit of text.characters: its position in poppler's text layout (the positions its rectangles and
    // text attributes count), or -1 for a unit with none (a direction mark, or every unit when the layout does not
    // line up with the text).
    std::vector<long> layoutPosition;
    std::size_t layoutCount = 0;  // positions in poppler's layout
};

// The caller holds the document's lock.
PDFPageLayout readPageLayout(PDFDocumentState& state, PopplerPage* page, std::size_t index);

}  // namespace quillar::platform

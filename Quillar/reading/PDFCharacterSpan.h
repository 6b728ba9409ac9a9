#pragma once
// Where a stretch of a block's text lies in the text of its pages: per line it touches, the page and the first and
// last character (inclusive, UTF-16 indexes into the page layer's page text, PDFPageText::characters).
#include <cstdint>
#include <vector>

#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/structure/model/DocumentBlockLine.h"

namespace quillar {

struct PDFCharacterSpan {
    std::int64_t pageIndex = 0;  // counted from 0
    std::int64_t first = 0;
    std::int64_t last = 0;

    bool operator==(const PDFCharacterSpan&) const = default;
};

// For each line, in order, whose part of the block text overlaps `range`: on a line with a known page length
// (pdfLength) the whole line; otherwise the overlap, less the spaces the structure inserted that the page text does
// not have. A line whose overlap holds only inserted spaces is left out; empty for a range shorter than 1.
std::vector<PDFCharacterSpan> pdfCharacterSpans(const StructuralAnchor::TextRange& range,
                                                const std::vector<DocumentBlockLine>& lineMap);

}  // namespace quillar

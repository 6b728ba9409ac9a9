#pragma once
// A position of reading mode tied back to the PDF: the page, the point on it, and the reading block (with the
// structure block it was made from) the position lies in. The reading-mode view makes it when it maps a reading
// position back to the page.
#include <cstdint>
#include <string>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct ReadingPDFCoordinate {
    std::int64_t page = 1;  // counted from 1
    Point pdfPoint;         // page points
    std::string sourceBlockID;
    std::string sourceDocumentBlockID;

    bool operator==(const ReadingPDFCoordinate&) const = default;
};

}  // namespace quillar

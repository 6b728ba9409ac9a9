#pragma once
// Where one line of a block of an older structure began in the PDF's page text (ShippedBlock).
#include <cstdint>

namespace quillar {

struct ShippedLine {
    std::int64_t page = 0;      // page index, from 0
    std::int64_t pdfStart = 0;  // UTF-16 index of the line's first character in the page text

    bool operator==(const ShippedLine&) const = default;
};

}  // namespace quillar

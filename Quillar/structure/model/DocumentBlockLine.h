#pragma once
// One entry of a block's line map: a wrapped line of the PDF and where it lies in the block text.
// Offsets and lengths are UTF-16 units.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/structure/model/DocumentBlockLegacyEdit.h"

namespace quillar {

struct DocumentBlockLine {
    std::int64_t pageIndex = 0;      // counted from 0
    std::int64_t pdfStartIndex = 0;  // index of the line's first character in the page text
    std::int64_t utf16Length = 0;    // length of the line's part of the block text
    std::int64_t blockTextOffset = 0;
    std::optional<double> fontSize;
    std::optional<std::vector<std::int64_t>> insertedSpaces;  // offsets within the line of spaces the joining inserted
    std::optional<std::int64_t> pdfLength;
    std::optional<std::string> legacyTail;  // what an earlier joining put after this line instead of the separator
    std::optional<std::vector<DocumentBlockLegacyEdit>> legacyEdits;
    bool operator==(const DocumentBlockLine&) const = default;
};

}  // namespace quillar

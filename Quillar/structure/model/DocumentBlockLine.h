#pragma once
// One entry of a block's line map: where a line of the block's text comes from on its page. Offsets and lengths
// count UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/structure/model/DocumentBlockLegacyEdit.h"

namespace quillar {

struct DocumentBlockLine {
    std::int64_t pageIndex = 0;        // counted from 0
    std::int64_t pdfStartIndex = 0;    // the line's first character in its page's text
    std::int64_t utf16Length = 0;      // the length of the line's part of the block text
    std::int64_t blockTextOffset = 0;  // where the line's part begins in the block text
    std::optional<double> fontSize;    // absent when not positive
    std::optional<std::vector<std::int64_t>> insertedSpaces;  // spaces inserted between glyph runs; absent when none
    std::optional<std::int64_t> pdfLength;                    // page characters covered, on inexact listing lines
    std::optional<std::string> legacyTail;  // what a plain join of the earlier line texts put after this line
    std::optional<std::vector<DocumentBlockLegacyEdit>> legacyEdits;
};

bool operator==(const DocumentBlockLine& a, const DocumentBlockLine& b);
std::size_t hashValue(const DocumentBlockLine& line);

constexpr auto recordFields(std::type_identity<DocumentBlockLine>) {
    using R = DocumentBlockLine;
    return std::tuple{recordField("pageIndex", &R::pageIndex),
                      recordField("pdfStartIndex", &R::pdfStartIndex),
                      recordField("utf16Length", &R::utf16Length),
                      recordField("blockTextOffset", &R::blockTextOffset),
                      recordField("fontSize", &R::fontSize),
                      recordField("insertedSpaces", &R::insertedSpaces),
                      recordField("pdfLength", &R::pdfLength),
                      recordField("legacyTail", &R::legacyTail),
                      recordField("legacyEdits", &R::legacyEdits)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::DocumentBlockLine)

#pragma once
// Bucket numbers of reading-mode ink. The ink written on a reading row goes to one of the row's two buckets,
// numbered from the row's source block id: the primary bucket from the id, the secondary one from the id followed by
// the unit separator U+001F and "2". The numbers are stored in sidecars and must never change.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ink/StrokePoint.h"

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/reading/layout/ReadingBlock.h"

namespace quillar {

// 64-bit FNV-1a over the UTF-8 bytes with bit 63 cleared, so every bucket number is non-negative. The empty text
// gives 0x4bf29ce484222325.
constexpr std::int64_t readingInkBucketNumber(std::string_view utf8) {
    return std::int64_t(fnv1a64(utf8) & 0x7FFFFFFFFFFFFFFFull);
}

// The primary and the secondary bucket of a row, in that order.
inline std::array<std::int64_t, 2> readingRowBuckets(const std::string& rowId) {
    return {readingInkBucketNumber(rowId), readingInkBucketNumber(rowId + "\x1f" "2")};
}

// The short key of a row kind: "h<level>", "p", "eq", "fig", "tbl", "ref" or "tr".
std::string readingRowKindKey(ReadingBlockKind kind);

// What a row shows, independent of layout: "<source page>|<kind key>|<character count>|<first 120 characters>" of
// its caption, else its text, with every run of white space made one space and none at the ends. Hashed with
// readingInkBucketNumber it finds the row with the same content in another layout of the paper, so it must never
// change.
std::string rowContentKey(const ReadingBlock& row);

namespace ReadingInkGeometry {

// The part of one stroke that lies in one reading row: the reading view cuts a new stroke into one piece per row it
// crosses, and each piece is stored in that row's bucket. Locations are in thousandths of the row's width and
// height; every other point attribute is kept as drawn.
struct Piece {
    std::string rowID;
    std::vector<platform::ink::StrokePoint> points;

    bool operator==(const Piece&) const = default;
};

using quillar::rowContentKey;

}  // namespace ReadingInkGeometry

}  // namespace quillar

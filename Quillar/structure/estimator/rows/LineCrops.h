#pragma once
// Rows of a block that reading mode shows as a cut-out of the page rather than as text: rows with glyphs the text
// leaves out, with raised or lowered pieces set apart from the row, or with stacked rows (fractions, limits).
// Glyphs inside an inline formula's box need no crop: the formula is cut out already.
#include <cstdint>
#include <optional>
#include <vector>

#include "Quillar/structure/estimator/blocks/BlockLineJoin.h"
#include "Quillar/structure/estimator/blocks/BlockPositions.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar::DocumentStructureEstimator {

using InlineMathSpans = std::optional<std::vector<DocumentInlineMathSpan>>;
using LineCropList = std::optional<std::vector<DocumentLineCrop>>;

// A block's lines with their joined text and its position table.
struct BlockText {
    const std::vector<Line>& lines;
    JoinedLines joined;
    BlockPositions positions;
    double bodySize = 0;

    BlockText(const std::vector<Line>& blockLines, const HyphenVocabulary& vocabulary);
    std::int64_t lineStart(std::size_t i) const { return joined.lineOffsets[i]; }
    std::int64_t lineLength(std::size_t i) const { return std::int64_t(joined.lineTexts[i].size()); }
    std::int64_t textLength() const { return std::int64_t(joined.text.size()); }
};

// The crops of the block's rows, or none when no row needs one.
LineCropList lineCrops(const BlockText& block, const InlineMathSpans& spans);

// Script runs set apart from the line, plus 1 for a small word-less line (at most 0.75 of the body size).
std::int64_t detachedPieceCount(const Line& line, double bodySize);
// A small line of footnote marks (†, *, 1) raised just after the last word of the line before it on its page.
bool isRaisedMarkerLine(std::size_t index, const std::vector<Line>& lines, double bodySize);
struct BlockRange {
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::int64_t end() const { return start + length; }
};
// The block ranges of line `index`'s detached script runs, and of the whole line when it is small and no marker.
std::vector<BlockRange> detachedRanges(std::size_t index, const BlockText& block);
// The range is white space and letters (or "-") of plain text or italic glyphs on the page, outside every math
// span, away from dropped glyphs and detached pieces.
bool isPlainTextRange(std::int64_t start, std::int64_t end, std::int64_t pageTag, const BlockText& block,
                      const InlineMathSpans& spans);
// The last line whose range holds the position.
std::optional<std::size_t> lineContaining(std::int64_t position, const BlockText& block);
// A crop that starts or ends inside a plain word gives up that fragment.
std::vector<DocumentLineCrop> trimCropsAtWordFragments(std::vector<DocumentLineCrop> crops, const BlockText& block,
                                                       const InlineMathSpans& spans);

}  // namespace quillar::DocumentStructureEstimator

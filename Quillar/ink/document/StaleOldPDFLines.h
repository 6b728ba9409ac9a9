#pragma once
// The PDF lines an older structure's block covered, for reading ink whose basis names a block of a stale structure
// table: the placement re-anchors such ink by them. Pure: no document state, any thread.
//
// Offsets and lengths come from table files; a line whose range does not lie inside its block text has no text.
// Lines of a table the structure replay made are kept only when their text is unambiguous on the block's pages,
// since the replay may have drawn line boundaries that never existed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quillar/ink/document/LineKey.h"
#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/ink/reading/ReadingInkBasisCapture.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"

namespace quillar {

struct StaleOldPDFLines {
    using Table = StaleStructureStore::Table;
    using PDFLine = InkPlacementResolver::PDFLine;

    // Bases of estimators from this one on describe today's structure, not a stale one.
    static constexpr std::int64_t firstCurrentEstimator = 12;

    // Bucket → the old lines of its basis block, for buckets whose basis (the captured one first, else the
    // bucket's own) came from a stale table of an estimator before 12 and names a block found in `tables`: first
    // among tables of the basis estimator, then among replay tables before 12. A bucket whose block is found with
    // the basis text maps to its lines, possibly none.
    static std::map<std::int64_t, std::vector<PDFLine>> staleOldPDFLines(
        const std::vector<ReadingInkBasisCapture::Bucket>& buckets,
        const std::map<std::int64_t, ReadingInkBasis>& bases, const std::vector<Table>& tables);

    // The table index with a copy of the table's first block of that id; none when it has none.
    static std::optional<std::pair<std::size_t, Table::Block>> staleBlock(std::size_t tableIndex, const Table& table,
                                                                          const std::string& blockID);

    // How often each trimmed line text occurs on each page of the table.
    static std::unordered_map<LineKey, std::int64_t> staleLineCounts(const Table& table);

    // The block text at the line's UTF-16 range, whitespace and newlines trimmed; none when the block has no text
    // or the range is empty or runs outside it.
    static std::optional<std::string> lineText(const Table::Block& block, const Table::Line& line);
};

}  // namespace quillar

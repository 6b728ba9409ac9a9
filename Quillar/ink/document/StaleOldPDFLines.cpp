#include "Quillar/ink/document/StaleOldPDFLines.h"

#include <set>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

using Table = StaleStructureStore::Table;

// The trimmed text of a line within its block's text in UTF-16; none for a range that is empty or leaves the text.
// The checks are written so that no offset read from a file can overflow them.
std::optional<std::string> textOfLine(const std::optional<std::u16string>& blockText, const Table::Line& line) {
    if (!blockText) return std::nullopt;
    const auto size = static_cast<std::int64_t>(blockText->size());
    if (line.blockTextOffset < 0 || line.utf16Length < 1) return std::nullopt;
    if (line.blockTextOffset > size || line.utf16Length > size - line.blockTextOffset) return std::nullopt;
    const std::u16string_view range = std::u16string_view(*blockText).substr(
        static_cast<std::size_t>(line.blockTextOffset), static_cast<std::size_t>(line.utf16Length));
    return utf8(trimmingWhitespaceAndNewlines(range));
}

std::optional<std::u16string> utf16Text(const Table::Block& block) {
    if (!block.text) return std::nullopt;
    return utf16(*block.text);
}

bool isReplay(const Table& table) { return table.origin == "replay"; }

}  // namespace

std::optional<std::string> StaleOldPDFLines::lineText(const Table::Block& block, const Table::Line& line) {
    return textOfLine(utf16Text(block), line);
}

std::optional<std::pair<std::size_t, Table::Block>> StaleOldPDFLines::staleBlock(std::size_t tableIndex,
                                                                                  const Table& table,
                                                                                  const std::string& blockID) {
    for (const auto& block : table.blocks)
        if (block.id == blockID) return std::pair{tableIndex, block};
    return std::nullopt;
}

std::unordered_map<LineKey, std::int64_t> StaleOldPDFLines::staleLineCounts(const Table& table) {
    std::unordered_map<LineKey, std::int64_t> counts;
    for (const auto& block : table.blocks) {
        if (!block.lineMap) continue;
        const auto text = utf16Text(block);
        for (const auto& line : *block.lineMap)
            if (auto lineText = textOfLine(text, line)) ++counts[LineKey{line.pageIndex, std::move(*lineText)}];
    }
    return counts;
}

std::map<std::int64_t, std::vector<StaleOldPDFLines::PDFLine>> StaleOldPDFLines::staleOldPDFLines(
    const std::vector<ReadingInkBasisCapture::Bucket>& buckets, const std::map<std::int64_t, ReadingInkBasis>& bases,
    const std::vector<Table>& tables) {
    std::map<std::int64_t, std::vector<PDFLine>> result;
    std::map<std::size_t, std::unordered_map<LineKey, std::int64_t>> countsByTable;  // replay tables, once per call

    for (const auto& bucket : buckets) {
        const auto captured = bases.find(bucket.bucket);
        const ReadingInkBasis* basis = captured != bases.end() ? &captured->second
                                       : bucket.basis             ? &*bucket.basis
                                                                  : nullptr;
        if (!basis || basis->source != ReadingInkBasis::Source::staleAST()) continue;
        if (!basis->estimator || *basis->estimator >= firstCurrentEstimator || !basis->blockID) continue;

        std::optional<std::pair<std::size_t, Table::Block>> found;
        for (std::size_t i = 0; i < tables.size() && !found; ++i)
            if (tables[i].estimatorVersion == *basis->estimator) found = staleBlock(i, tables[i], *basis->blockID);
        for (std::size_t i = 0; i < tables.size() && !found; ++i)
            if (isReplay(tables[i]) && tables[i].estimatorVersion < firstCurrentEstimator)
                found = staleBlock(i, tables[i], *basis->blockID);
        if (!found) continue;
        const auto& [tableIndex, block] = *found;
        if (!block.lineMap || block.lineMap->empty() || block.text != basis->text) continue;

        std::vector<PDFLine> lines;
        const Table& table = tables[tableIndex];
        const bool replay = isReplay(table);
        const std::unordered_map<LineKey, std::int64_t>* counts = nullptr;
        std::set<std::int64_t> pages;
        const auto text = utf16Text(block);
        if (replay) {
            auto cached = countsByTable.find(tableIndex);
            if (cached == countsByTable.end()) cached = countsByTable.emplace(tableIndex, staleLineCounts(table)).first;
            counts = &cached->second;
            for (const auto& line : *block.lineMap) pages.insert(line.pageIndex);
        }
        for (const auto& line : *block.lineMap) {
            if (replay) {
                auto lineText = textOfLine(text, line);
                if (!lineText) continue;
                std::int64_t occurrences = 0;
                for (std::int64_t page : pages)
                    if (auto count = counts->find(LineKey{page, *lineText}); count != counts->end())
                        occurrences += count->second;
                if (occurrences != 1) continue;
            }
            lines.push_back(PDFLine{.page = line.pageIndex,
                                    .pdfStart = line.pdfStartIndex,
                                    .length = line.utf16Length,
                                    .offset = line.blockTextOffset,
                                    .insertedSpaces = line.insertedSpaces.value_or(std::vector<std::int64_t>{}),
                                    .wholeLine = false});
        }
        result.insert_or_assign(bucket.bucket, std::move(lines));
    }
    return result;
}

}  // namespace quillar

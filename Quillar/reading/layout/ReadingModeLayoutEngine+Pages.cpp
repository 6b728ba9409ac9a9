#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

// The width of the reading column in the estimate, and the body text's characters per line on it (18-point text).
constexpr double columnWidth = 1068;
constexpr double bodyCharactersPerLine = 1068.0 / (18 * 0.55);

double characterCount(const std::optional<std::string>& text, double whenAbsent) {
    return text ? double(graphemeCount(utf16(*text))) : whenAbsent;
}

double bodyLines(double characters) { return std::max(1.0, std::ceil(characters / bodyCharactersPerLine)); }

double estimatedHeight(const ReadingBlock& block) {
    switch (block.kind.caseValue()) {
    case ReadingBlockKind::Case::heading: {
        const std::int64_t level = block.kind.level();
        const double font = level == 0 ? 28.8 : level == 1 ? 24.3 : 20.7;
        const double lines =
            std::max(1.0, std::ceil(characterCount(block.text, 20) / (columnWidth / (font * 0.55))));
        return font * 1.25 * lines + 26;
    }
    case ReadingBlockKind::Case::paragraph:
    case ReadingBlockKind::Case::translation:
        return bodyLines(characterCount(block.text, 60)) * 29 + 26;
    case ReadingBlockKind::Case::reference:
        return bodyLines(characterCount(block.text, 60)) * 29 + 10;
    case ReadingBlockKind::Case::figure:
    case ReadingBlockKind::Case::table:
        return bodyLines(characterCount(block.captionText, 60)) * 29 + 240 + 36;
    case ReadingBlockKind::Case::displayEquation:
        return 100;
    }
    return 0;
}

bool isFloat(const ReadingBlock& block) {
    return block.kind == ReadingBlockKind::figure || block.kind == ReadingBlockKind::table;
}

}  // namespace

std::vector<ReadingPage> paginate(const std::vector<ReadingBlock>& blocks, double pageHeight) {
    if (!(pageHeight > 0) || blocks.empty()) return {ReadingPage{1, blocks}};
    std::vector<ReadingPage> pages;
    ReadingPage current{1, {}};
    double used = 0;
    for (const ReadingBlock& block : blocks) {
        const double height = estimatedHeight(block);
        if (used + height > pageHeight && !current.blocks.empty()) {
            const std::int64_t next = current.pageNumber + 1;
            pages.push_back(std::move(current));
            current = ReadingPage{next, {}};
            used = 0;
        }
        current.blocks.push_back(block);
        used += height;
    }
    pages.push_back(std::move(current));
    return pages;
}

std::optional<std::string> blockIDForPage(std::int64_t page, const std::vector<ReadingBlock>& blocks) {
    if (blocks.empty()) return std::nullopt;
    for (const ReadingBlock& block : blocks)
        if (!isFloat(block) && block.sourcePage >= page) return block.id;
    for (const ReadingBlock& block : blocks)
        if (block.sourcePage >= page) return block.id;
    return blocks.back().id;
}

}  // namespace quillar::ReadingModeLayoutEngine

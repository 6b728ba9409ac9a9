#include "Quillar/ink/reading/ReadingInkGeometry.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

std::string readingRowKindKey(ReadingBlockKind kind, std::int64_t headingLevel) {
    switch (kind) {
    case ReadingBlockKind::heading: return "h" + std::to_string(headingLevel);
    case ReadingBlockKind::paragraph: return "p";
    case ReadingBlockKind::displayEquation: return "eq";
    case ReadingBlockKind::figure: return "fig";
    case ReadingBlockKind::table: return "tbl";
    case ReadingBlockKind::reference: return "ref";
    case ReadingBlockKind::translation: return "tr";
    }
    return "p";
}

std::string rowContentKey(const ReadingBlock& row) {
    const std::string& text = row.captionText ? *row.captionText : row.text ? *row.text : std::string();
    // Characters are grapheme clusters; one counts as white space when its first scalar is.
    std::vector<std::string> normalized;
    bool pendingSpace = false;
    for (auto& character : graphemes(text)) {
        const auto first = scalars(utf16(character));
        if (!first.empty() && isWhitespaceOrNewlineScalar(first.front())) {
            pendingSpace = !normalized.empty();
            continue;
        }
        if (pendingSpace) normalized.emplace_back(" ");
        pendingSpace = false;
        normalized.push_back(std::move(character));
    }
    std::string prefix;
    for (std::size_t i = 0; i < normalized.size() && i < 120; ++i) prefix += normalized[i];
    return std::to_string(row.sourcePage) + "|" + readingRowKindKey(row.kind, row.headingLevel) + "|" +
           std::to_string(normalized.size()) + "|" + prefix;
}

}  // namespace quillar

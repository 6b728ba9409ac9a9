#include "Quillar/ink/reading/ReadingInkGeometry.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

std::string readingRowKindKey(ReadingBlockKind kind) {
    using Case = ReadingBlockKind::Case;
    switch (kind.caseValue()) {
    case Case::heading: return "h" + std::to_string(kind.level());
    case Case::paragraph: return "p";
    case Case::displayEquation: return "eq";
    case Case::figure: return "fig";
    case Case::table: return "tbl";
    case Case::reference: return "ref";
    case Case::translation: return "tr";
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
    return std::to_string(row.sourcePage) + "|" + readingRowKindKey(row.kind) + "|" +
           std::to_string(normalized.size()) + "|" + prefix;
}

}  // namespace quillar

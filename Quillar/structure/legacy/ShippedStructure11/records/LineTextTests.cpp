#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"

#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

bool isCaptionStart(std::u16string_view text) {
    for (const Regex* pattern : CaptionLabels::captionPatterns()) {
        auto match = pattern->firstMatch(text);
        // The whole match and at least its label and number groups.
        if (match && match->groups.size() + 1 > 2) return true;
    }
    return CaptionLabels::cjkBareCaptionPattern().hasMatch(text);
}

bool containsKanaOrIdeograph(std::u16string_view text) {
    for (char32_t c : scalars(text))
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF))
            return true;
    return false;
}

std::int64_t mathSymbolCount(std::u16string_view text) {
    std::int64_t count = 0;
    for (const auto& range : graphemeRanges(text))
        if (isMathSymbolCharacter(text.substr(range.location, range.length))) ++count;
    return count;
}

bool isWhitespaceCharacter(std::u16string_view character) {
    auto first = scalars(character.substr(0, 2));
    return !first.empty() && u_isUWhiteSpace(UChar32(first.front()));
}

double middleY(const Line& line) { return (line.top() + line.bottom()) / 2; }
double middleX(const Line& line) { return (line.left() + line.right()) / 2; }
double lineWidth(const Line& line) { return line.right() - line.left(); }

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

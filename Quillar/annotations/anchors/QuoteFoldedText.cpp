#include "Quillar/annotations/anchors/QuoteFoldedText.h"

#include <unicode/ustring.h>

#include <array>
#include <memory>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The lower case of every unit of the Basic Multilingual Plane, worked out once: the full mapping of the character
// where it is one unit long, the unit itself otherwise.
const std::array<char16_t, 0x10000>& lowerCaseTable() {
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto lower = std::make_unique<std::array<char16_t, 0x10000>>();
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            const auto unit = static_cast<char16_t>(c);
            (*lower)[c] = unit;
            if (c <= 0x7F) {
                if (c >= 'A' && c <= 'Z') (*lower)[c] = static_cast<char16_t>(c + ('a' - 'A'));
                continue;
            }
            if (isSurrogate(unit)) continue;
            UChar source[1] = {static_cast<UChar>(c)};
            UChar mapped[8];
            UErrorCode status = U_ZERO_ERROR;
            // The root locale: the same mapping whatever the user's language.
            const int32_t length = u_strToLower(mapped, 8, source, 1, "", &status);
            if (U_SUCCESS(status) && length == 1) (*lower)[c] = static_cast<char16_t>(mapped[0]);
        }
        return lower;
    }();
    return *table;
}

bool unitsEqual(char16_t needle, char16_t text) {
    return needle == text || (needle == replacementCharacter && isSurrogate(text));
}

}  // namespace

bool QuoteFoldedText::isDropped(char16_t unit) {
    switch (unit) {
    // White space.
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020: case 0x0085: case 0x00A0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    // Hyphens, dashes and invisible joiners.
    case 0x002D: case 0x00AD: case 0x034F: case 0x058A: case 0x1400: case 0x1806: case 0x2E17: case 0x2E1A:
    case 0x2E3A: case 0x2E3B: case 0x30A0: case 0xFE58: case 0xFE63: case 0xFF0D:
        return true;
    default:
        return (unit >= 0x2000 && unit <= 0x200A) || (unit >= 0x2010 && unit <= 0x2015);
    }
}

QuoteFoldedText QuoteFoldedText::fold(std::u16string_view text, bool foldCase) {
    QuoteFoldedText folded;
    folded.units.reserve(text.size());
    folded.offsets.reserve(text.size());
    folded.keptBefore.reserve(text.size() + 1);
    const auto* lower = foldCase ? &lowerCaseTable() : nullptr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        folded.keptBefore.push_back(static_cast<std::int64_t>(folded.units.size()));
        const char16_t unit = text[i];
        if (isDropped(unit)) continue;
        folded.units.push_back(lower ? (*lower)[unit] : unit);
        folded.offsets.push_back(static_cast<std::int64_t>(i));
    }
    folded.keptBefore.push_back(static_cast<std::int64_t>(folded.units.size()));
    return folded;
}

bool QuoteFoldedText::matches(std::u16string_view needle, std::int64_t position, const QuoteFoldedText& text) {
    const auto length = static_cast<std::int64_t>(text.units.size());
    const auto count = static_cast<std::int64_t>(needle.size());
    if (position < 0 || position > length || count > length - position) return false;
    for (std::int64_t k = 0; k < count; ++k)
        if (!unitsEqual(needle[static_cast<std::size_t>(k)], text.units[static_cast<std::size_t>(position + k)]))
            return false;
    return true;
}

bool QuoteFoldedText::matchesEnding(std::u16string_view needle, std::int64_t position, const QuoteFoldedText& text) {
    const auto length = static_cast<std::int64_t>(text.units.size());
    if (position > length || position < 0) return false;
    const std::int64_t start = position - static_cast<std::int64_t>(needle.size());
    if (start < 0) return false;
    return matches(needle, start, text);
}

std::vector<std::int64_t> QuoteFoldedText::occurrences(std::u16string_view needle, const QuoteFoldedText& text) {
    std::vector<std::int64_t> found;
    if (needle.empty() || needle.size() > text.units.size()) return found;
    const auto last = static_cast<std::int64_t>(text.units.size() - needle.size());
    for (std::int64_t position = 0; position <= last; ++position)
        if (matches(needle, position, text)) found.push_back(position);
    return found;
}

StructuralAnchor::TextRange QuoteFoldedText::sourceRange(std::int64_t position, std::int64_t count,
                                                         const QuoteFoldedText& text) {
    const auto first = static_cast<std::size_t>(position);
    const auto last = static_cast<std::size_t>(position + count - 1);
    std::int64_t start = text.offsets[first];
    if (isLowSurrogate(text.units[first]) && start > 0) --start;
    std::int64_t end = text.offsets[last] + 1;
    if (isHighSurrogate(text.units[last]) && end < text.unfoldedLength()) ++end;
    return {start, end - start};
}

}  // namespace quillar

#pragma once
// A text with white space, hyphens, dashes and invisible joiners taken out (optionally lower-cased), with the way
// back to the original positions: the form in which a stored quote is compared with a block text that was extracted
// again, perhaps with other line breaks, hyphenation or spacing. Positions are UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Quillar/annotations/StructuralAnchor.h"

namespace quillar {

struct QuoteFoldedText {
    std::vector<char16_t> units;           // the kept units, lower-cased when asked for
    std::vector<std::int64_t> offsets;     // for each kept unit, its offset in the original text
    std::vector<std::int64_t> keptBefore;  // for each original offset 0…length (inclusive), the kept units before it

    // Drops white space, hyphens, dashes and invisible joiners (single units; surrogates are always kept). With
    // `foldCase`, A–Z become a–z, and a unit above U+007F takes the full lower-case mapping of its character when that
    // mapping is one unit long (so U+0130, whose lower case is two units, stays as it is).
    static QuoteFoldedText fold(std::u16string_view text, bool foldCase);
    // Whether a unit is one of those that folding drops.
    static bool isDropped(char16_t unit);

    // Whether `needle` occurs in `text.units` starting at `position`: false for a negative position or a needle
    // running past the end; an empty needle matches at 0…length. A needle unit U+FFFD matches any surrogate of the
    // text (one way only): a quote that was cut inside a surrogate pair still finds its place.
    static bool matches(std::u16string_view needle, std::int64_t position, const QuoteFoldedText& text);
    // Whether `needle` occurs ending at `position`.
    static bool matchesEnding(std::u16string_view needle, std::int64_t position, const QuoteFoldedText& text);
    // Every start of `needle`, ascending, overlapping ones included; none for an empty or over-long needle.
    static std::vector<std::int64_t> occurrences(std::u16string_view needle, const QuoteFoldedText& text);
    // The range of the original text that folded units [position, position + count) came from, widened to whole
    // surrogate pairs at either end. The caller passes count ≥ 1 and a span inside `units`.
    static StructuralAnchor::TextRange sourceRange(std::int64_t position, std::int64_t count,
                                                   const QuoteFoldedText& text);

    std::u16string_view view() const { return {units.data(), units.size()}; }
    // The length of the original text.
    std::int64_t unfoldedLength() const { return static_cast<std::int64_t>(keptBefore.size()) - 1; }
};

}  // namespace quillar

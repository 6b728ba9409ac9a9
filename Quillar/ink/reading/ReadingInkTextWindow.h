#pragma once
// Text windows of reading ink. Ink is tied to a stretch of the text it was written against only where that stretch
// occurs once in the paper; for each text asked, the window finds the stretches that occur more than once in a set of
// document texts (a basis's `ambiguous` list). It also fixes the units every text comparison of reading ink leaves
// out (white space and dashes) and the map from a text to its kept units.
//
// Positions are UTF-16 offsets; comparisons are of UTF-16 units, exactly. A window is the 32 kept units (fewer for a
// short text) around a kept unit, twelve of them before it where the text allows. Document texts are scanned once per
// window length with a rolling hash, every hit confirmed unit by unit, so hash collisions never count.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

struct ReadingInkTextWindow {
    using Range = std::vector<std::int64_t>;  // [start, end)
    using RangeList = std::vector<Range>;

    static constexpr std::int64_t windowLength = 32;
    static constexpr std::int64_t unitsBefore = 12;
    static constexpr std::uint64_t hashBase = 1000003;

    // The text without its skipped units, and for every position 0 … length the number of kept units before it.
    struct KeptUnits {
        std::u16string units;
        std::vector<std::int64_t> keptBefore;
        bool operator==(const KeptUnits&) const = default;
    };

    // One asked text while its windows are counted.
    struct Asked {
        std::u16string units;
        std::vector<std::int64_t> keptBefore;
        std::vector<std::int64_t> starts;             // distinct window starts, ascending
        std::map<std::int64_t, std::size_t> startIndex;  // start → its index in `starts`
        std::vector<std::int64_t> counts;             // occurrences in the document texts, per start
    };

    // White space and hyphen or dash units (44 of them); nothing else.
    static bool isSkipped(char16_t unit);
    static KeptUnits keptUnits(std::u16string_view text);

    // For each text, in order, its ambiguous ranges against the document texts.
    static std::vector<RangeList> ambiguousRanges(const std::vector<std::u16string>& texts,
                                                  const std::vector<std::u16string>& documentTexts);
    static std::vector<RangeList> ambiguousRanges(const std::vector<std::string>& texts,
                                                  const std::vector<std::string>& documentTexts);
    // The same for one text.
    static RangeList ambiguousRangesOfText(std::u16string_view text, const std::vector<std::u16string>& documentTexts);
    static RangeList ambiguousRangesOfText(std::string_view text, const std::vector<std::string>& documentTexts);
};

}  // namespace quillar

#include "Quillar/structure/estimator/lines/LineCuts.h"

#include <algorithm>
#include <cmath>

#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

std::vector<TextRange> visibleRanges(std::int64_t location, std::int64_t length, const std::vector<TextRange>& hidden) {
    std::int64_t end = location + length;
    auto first = std::upper_bound(hidden.begin(), hidden.end(), location,
                                  [](std::int64_t at, const TextRange& range) { return at < std::int64_t(range.end()); });
    if (first == hidden.end() || std::int64_t(first->location) >= end) {
        return {TextRange{std::size_t(location), std::size_t(length)}};
    }
    std::vector<TextRange> pieces;
    std::int64_t cursor = location;
    for (auto range = first; range != hidden.end() && std::int64_t(range->location) < end; ++range) {
        auto lower = std::int64_t(range->location), upper = std::int64_t(range->end());
        if (cursor < lower) pieces.push_back({std::size_t(cursor), std::size_t(lower - cursor)});
        cursor = std::max(cursor, upper);
    }
    if (cursor < end) pieces.push_back({std::size_t(cursor), std::size_t(end - cursor)});
    return pieces;
}

std::optional<std::int64_t> captionSplitIndex(const Line& line) {
    if (line.units.empty() || !line.unitsLineUp()) return std::nullopt;
    const auto& units = line.units;
    const auto& text = line.text;
    // The cut needs a unit of the line in the page's top band; most lines have none, and skip the search.
    const bool reachesTopBand = std::any_of(units.begin(), units.end(), [&](const UnitGeometry& unit) {
        return unit.size > 0 && unit.y >= 0.94 * line.pageHeight;
    });
    if (!reachesTopBand) return std::nullopt;
    for (const auto& match : CaptionLabelPatterns::anyCaseLabelRegex().matches(text)) {
        auto m = match.range.location;
        if (m < 1 || text[m - 1] != u' ' || !(units[m].size > 0)) continue;
        std::optional<std::size_t> before;
        for (std::size_t k = m; k-- > 0;) {
            if (units[k].size > 0) {
                before = k;
                break;
            }
        }
        if (!before) continue;
        const UnitGeometry& label = units[m];
        const UnitGeometry& previous = units[*before];
        bool startsCaption = isCaptionLine(std::u16string_view(text).substr(m));
        bool lower = previous.y - label.y >= 0.6 * std::max(label.size, previous.size);
        bool previousInTopBand = previous.y >= 0.94 * line.pageHeight;
        if (startsCaption && lower && previousInTopBand && label.x0 < previous.x0) return std::int64_t(m);
    }
    return std::nullopt;
}

std::optional<std::int64_t> sectionNumberSplitIndex(const Line& line) {
    const std::u16string& text = line.text;
    if (text.empty() || !line.unitsLineUp() || !((text[0] >= u'0' && text[0] <= u'9') || (text[0] >= u'A' && text[0] <= u'Z')))
        return std::nullopt;
    static const Regex numberBeforeWords(
        std::u16string_view(uR"re(^(?:\d{1,2}(?:\.\d{1,2}){0,4}\.?|[IVX]{1,5}\.|[A-Z]\.)(?=[A-Z][A-Za-z]{2,})(?![A-Z]\.))re"));
    auto match = numberBeforeWords.firstMatch(text);
    if (!match) return std::nullopt;
    const std::size_t cut = match->range.end();
    const UnitGeometry& last = line.units[cut - 1];
    const UnitGeometry& first = line.units[cut];
    const double size = std::max(last.size, first.size);
    // Glued only in the page text: the glyphs stand a good half quad apart on one baseline.
    if (!(last.size > 0) || !(first.size > 0) || std::abs(first.y - last.y) > 0.1 * size ||
        first.x0 - last.x1 < 0.5 * size)
        return std::nullopt;
    return static_cast<std::int64_t>(cut);
}

Line cutBeforeCaption(const Line& line) {
    // A label after words ends in a colon or a dash; a line with neither is left whole without a search.
    if (line.text.find_first_of(u":—") == std::u16string::npos) return line;
    if (CaptionLabelPatterns::lineStartRegex().hasMatch(line.text)) return line;
    auto match = CaptionLabelPatterns::labelAfterWordsRegex().firstMatch(line.text);
    if (!match || match->groups.size() + 1 < 4) return line;
    auto label = match->group(1);
    auto number = match->group(3);
    if (!label || label->location == 0) return line;
    if (number && isLetterPrefixedNumber(std::u16string_view(line.text).substr(number->location, number->length))) {
        return line;
    }
    auto c = std::int64_t(label->location);
    Line cut = line;
    cut.text = line.text.substr(std::size_t(c));
    cut.startCharacterIndex = line.startCharacterIndex + c;
    cut.mathRuns.clear();
    for (auto run : line.mathRuns) {
        if (run.textOffset < c) continue;
        run.textOffset -= c;
        cut.mathRuns.push_back(run);
    }
    if (line.scriptRuns) {
        cut.scriptRuns.emplace();
        for (auto run : *line.scriptRuns) {
            if (run.textOffset < c) continue;
            run.textOffset -= c;
            cut.scriptRuns->push_back(run);
        }
    }
    cut.units = std::int64_t(line.units.size()) < c ? std::vector<UnitGeometry>{}
                                                    : std::vector<UnitGeometry>(line.units.begin() + c, line.units.end());
    if (line.legacyText) cut.legacyText = line.legacyText->size() < std::size_t(c) ? std::u16string() : line.legacyText->substr(std::size_t(c));
    return cut;
}

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/structure/estimator/blocks/BlockLineJoin.h"

#include <algorithm>
#include <cmath>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/LineJoin.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr char16_t graphemeJoiner = 0x034F;

bool isCombiningMarkUnit(char16_t unit) { return unit >= 0x0300 && unit <= 0x036F; }

bool isBlankJoinerText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit == graphemeJoiner; });
}

bool containsWhitespace(std::u16string_view text) {
    for (const auto& range : characterRanges(text)) {
        if (isWhitespaceCharacter(text.substr(range.location, range.length))) return true;
    }
    return false;
}

// The text without its last character, and that character.
std::pair<std::u16string, std::u16string> splittingLastCharacter(const std::u16string& text) {
    auto ranges = characterRanges(text);
    if (ranges.empty()) return {text, {}};
    auto at = ranges.back().location;
    return {text.substr(0, at), text.substr(at)};
}

const UnitGeometry* firstSizedUnit(const Line& line) {
    auto found = std::find_if(line.units.begin(), line.units.end(), [](const auto& u) { return u.size > 0; });
    return found == line.units.end() ? nullptr : &*found;
}

const UnitGeometry* lastSizedUnit(const Line& line) {
    auto found = std::find_if(line.units.rbegin(), line.units.rend(), [](const auto& u) { return u.size > 0; });
    return found == line.units.rend() ? nullptr : &*found;
}

}  // namespace

JoinedLines joinBlockLines(const std::vector<Line>& lines, const HyphenVocabulary& vocabulary, bool decide) {
    JoinedLines joined;
    if (lines.empty()) return joined;
    std::vector<std::u16string> legacyTexts;
    for (const auto& line : lines) {
        joined.lineTexts.push_back(line.text);
        legacyTexts.push_back(line.legacyText.value_or(line.text));
    }
    joined.legacySeparators.assign(lines.size(), std::nullopt);
    std::vector<std::u16string> separators(lines.size());
    std::u16string runningLastWord(lastWord(joined.lineTexts[0]));

    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::size_t p = k - 1;
        std::u16string separator;
        std::u16string removedHyphen;
        if (decide && !lines[k].isInlineTail && startsNewRow(lines[k], lines[p])) {
            auto join = lineJoin(joined.lineTexts[p], joined.lineTexts[k], vocabulary,
                                 std::u16string_view(runningLastWord), monoAtJoin(lines[p], lines[k]));
            if (join.kind == LineJoin::Kind::removeHyphen) {
                std::tie(joined.lineTexts[p], removedHyphen) = splittingLastCharacter(joined.lineTexts[p]);
                if (!runningLastWord.empty()) runningLastWord = splittingLastCharacter(runningLastWord).first;
            } else if (join.kind == LineJoin::Kind::separator) {
                separator = join.separator;
            }
        } else {
            separator = defaultSeparator(joined.lineTexts[p], joined.lineTexts[k]);
        }
        if (isBlankJoinerText(joined.lineTexts[k])) separator.clear();
        if (decide) {
            if (separator == u" " && continuesAccentedWord(lines[p], lines[k])) separator.clear();
            auto plain = removedHyphen + defaultSeparator(legacyTexts[p], legacyTexts[k]);
            if (plain != separator) joined.legacySeparators[p] = plain;
        }
        if (separator.empty() && !containsWhitespace(joined.lineTexts[k])) {
            runningLastWord += joined.lineTexts[k];
        } else {
            runningLastWord = std::u16string(lastWord(joined.lineTexts[k]));
        }
        separators[k] = std::move(separator);
    }

    for (std::size_t k = 0; k < lines.size(); ++k) {
        joined.text += separators[k];
        joined.lineOffsets.push_back(std::int64_t(joined.text.size()));
        joined.text += joined.lineTexts[k];
    }
    return joined;
}

bool startsNewRow(const Line& line, const Line& previous) {
    if (line.pageIndex != previous.pageIndex || !line.baseline || !previous.baseline) return true;
    double larger = std::max(line.fontSize, previous.fontSize);
    if (!(*line.baseline < *previous.baseline - 0.5 * larger)) return false;
    if (previous.startCharacterIndex < line.startCharacterIndex) return true;
    return std::max(line.left(), previous.left()) < std::min(line.right(), previous.right());
}

bool monoAtJoin(const Line& previous, const Line& line) {
    auto last = lastSizedUnit(previous);
    auto first = firstSizedUnit(line);
    return last && first && last->mono && first->mono;
}

bool continuesAccentedWord(const Line& previous, const Line& line) {
    const auto& before = previous.text;
    const auto& after = line.text;
    if (before.empty() || after.empty() || !previous.unitsLineUp() || !line.unitsLineUp()) return false;
    bool markAtBreak = isCombiningMarkUnit(before.back()) || (after.size() > 1 && isCombiningMarkUnit(after[1]));
    if (!markAtBreak || !isLetterUnit(after[0])) return false;
    std::size_t j = before.size();
    while (j > 0 && isCombiningMarkUnit(before[j - 1])) --j;
    if (j == 0) return false;
    const auto& letter = previous.units[j - 1];
    if (!isLetterUnit(before[j - 1]) || !(letter.size > 0)) return false;
    const auto& first = line.units[0];
    double s = first.size;
    if (!(s > 0)) return false;
    double gap = first.x0 - letter.x1;
    return std::abs(first.y - letter.y) <= 0.1 * s && -0.5 * s < gap && gap < 0.12 * s;
}

}  // namespace quillar::DocumentStructureEstimator

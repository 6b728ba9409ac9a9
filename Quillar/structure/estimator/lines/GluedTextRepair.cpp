#include "Quillar/structure/estimator/lines/GluedTextRepair.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool breaksRun(char32_t scalar) {
    if (isWhitespaceOrNewlineScalar(scalar)) return true;
    return (scalar >= 0x3000 && scalar <= 0x30FF) || (scalar >= 0x31F0 && scalar <= 0x31FF) ||
           (scalar >= 0x3400 && scalar <= 0x4DBF) || (scalar >= 0x4E00 && scalar <= 0x9FFF) ||
           (scalar >= 0xF900 && scalar <= 0xFAFF) || (scalar >= 0xFF00 && scalar <= 0xFFEF);
}

std::u16string matchingKey(std::u16string_view text) {
    return utf16(lowercased(utf8(removingWhitespaceAndNewlines(text))));
}

bool isMonospaceLine(const Line& line) {
    std::size_t sized = 0, mono = 0;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        ++sized;
        if (unit.mono) ++mono;
    }
    return sized > 0 && 2 * mono >= sized;
}

// Compounds such as "double-hyphen-demerits" are long runs of short words; glued prose holds a long stretch
// between any two hyphens.
bool hasLongUnhyphenatedPart(std::u16string_view run) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= run.size(); ++i) {
        if (i < run.size() && run[i] != u'-' && run[i] != u'\u2010' && run[i] != u'\u2011') continue;
        if (hasLongUnbrokenRun(run.substr(start, i - start))) return true;
        start = i + 1;
    }
    return false;
}

bool isBreakUnit(char16_t unit) { return !isSurrogate(unit) && isWhitespaceOrNewlineScalar(unit); }

bool isLowercaseLetterUnit(char16_t unit) { return !isSurrogate(unit) && u_isULowercase(UChar32(unit)) && u_isalpha(UChar32(unit)); }
bool isLetter(char16_t unit) { return !isSurrogate(unit) && u_isalpha(UChar32(unit)); }

}  // namespace

bool hasLongUnbrokenRun(std::u16string_view text) {
    std::int64_t run = 0, letters = 0;
    for (char32_t scalar : scalars(text)) {
        if (breaksRun(scalar)) {
            run = letters = 0;
            continue;
        }
        ++run;
        if (isLetterSetScalar(scalar)) ++letters;
        if (run >= 20 && letters >= 2) return true;
    }
    return false;
}

bool hasLongProseRun(std::u16string_view text) {
    // Every scalar that breaks a run lies in the Basic Multilingual Plane, so runs can be cut at single units.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (isSurrogate(text[i]) || !breaksRun(text[i]))) continue;
        std::u16string_view run = text.substr(start, i - start);
        if (hasLongUnbrokenRun(run) && !isLinkLikeWord(0, run) && hasLongUnhyphenatedPart(run)) return true;
        start = i + 1;
    }
    return false;
}

bool pageHasGluedText(const std::vector<Line>& lines) {
    std::int64_t longLines = 0, glued = 0;
    for (const Line& line : lines) {
        if (graphemeCount(line.text) <= 19) continue;
        ++longLines;
        // URLs, DOIs, e-mail addresses, file names and TeX or program code are long runs of a sound text layer;
        // recognising such a page could only add errors to it.
        if (!isMonospaceLine(line) && hasLongProseRun(line.text) && !codeLineCues(line.text, false, false).readsAsCode)
            ++glued;
    }
    if (longLines < 3) return false;
    return glued > 2 && double(glued) >= 0.2 * double(longLines);
}

std::vector<std::int64_t> spaceInsertionOffsets(std::u16string_view text, std::u16string_view reference) {
    if (matchingKey(text) != matchingKey(reference)) return {};
    std::vector<std::int64_t> listed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSurrogate(text[i])) return {};
        if (!isWhitespaceOrNewlineScalar(text[i])) listed.push_back(std::int64_t(i));
    }
    std::vector<std::int64_t> offsets;
    std::int64_t k = 0;
    bool gap = false;
    for (char32_t scalar : scalars(reference)) {
        if (isWhitespaceOrNewlineScalar(scalar)) {
            if (k > 0) gap = true;
            continue;
        }
        if (gap && k > 0 && k < std::int64_t(listed.size()) &&
            listed[std::size_t(k - 1)] + 1 >= listed[std::size_t(k)]) {
            offsets.push_back(listed[std::size_t(k)]);
        }
        gap = false;
        ++k;
    }
    return offsets;
}

bool isLinkLikeWord(std::int64_t offset, std::u16string_view text) {
    auto start = std::size_t(std::clamp<std::int64_t>(offset, 0, std::int64_t(text.size())));
    std::size_t end = start;
    while (start > 0 && !isBreakUnit(text[start - 1])) --start;
    while (end < text.size() && !isBreakUnit(text[end])) ++end;
    if (start == end) return false;
    std::u16string_view word = text.substr(start, end - start);
    std::string lowered = lowercased(utf8(word));
    if (lowered.find("://") != std::string::npos || lowered.starts_with("www.") ||
        lowered.find("doi.org") != std::string::npos) {
        return true;
    }
    if (containsCodeSymbol(word)) return true;
    for (std::size_t i = 0; i + 2 < word.size(); ++i) {
        if (isLetter(word[i]) && word[i + 1] == u'.' && isLowercaseLetterUnit(word[i + 2])) return true;
    }
    return false;
}

Line respacedLine(const Line& line, std::u16string_view reference) {
    std::vector<std::int64_t> offsets;
    for (std::int64_t offset : spaceInsertionOffsets(line.text, reference)) {
        if (!isLinkLikeWord(offset, line.text)) offsets.push_back(offset);
    }
    if (offsets.empty()) return line;
    Line result = line;
    result.text.clear();
    result.insertedSpaces.clear();
    std::size_t from = 0;
    for (std::int64_t offset : offsets) {
        result.text.append(line.text, from, std::size_t(offset) - from);
        result.insertedSpaces.push_back(std::int64_t(result.text.size()));
        result.text.push_back(u' ');
        from = std::size_t(offset);
    }
    result.text.append(line.text, from);
    auto atOrBefore = [&](std::int64_t position) {
        return std::int64_t(std::upper_bound(offsets.begin(), offsets.end(), position) - offsets.begin());
    };
    for (auto& run : result.mathRuns) run.textOffset += atOrBefore(run.textOffset);
    if (result.scriptRuns) {
        for (auto& run : *result.scriptRuns) {
            std::int64_t inside = 0;
            for (std::int64_t offset : offsets) {
                if (run.textOffset < offset && offset < run.textOffset + run.utf16Length) ++inside;
            }
            run.textOffset += atOrBefore(run.textOffset);
            run.utf16Length += inside;
        }
    }
    if (line.unitsLineUp() && !line.units.empty()) {
        result.units.clear();
        std::size_t next = 0;
        for (std::size_t i = 0; i < line.units.size(); ++i) {
            if (next < offsets.size() && std::size_t(offsets[next]) == i) {
                result.units.emplace_back();
                ++next;
            }
            result.units.push_back(line.units[i]);
        }
    } else {
        result.units.clear();
    }
    return result;
}

std::vector<Line> respaceGluedLines(std::vector<Line> lines, const std::vector<std::u16string>& recognised) {
    std::map<std::u16string, std::vector<std::size_t>> positionsByKey;
    for (std::size_t i = 0; i < recognised.size(); ++i) {
        auto key = matchingKey(recognised[i]);
        if (!key.empty()) positionsByKey[key].push_back(i);
    }
    std::vector<bool> used(recognised.size(), false);
    for (Line& line : lines) {
        if (isMonospaceLine(line) || !hasLongUnbrokenRun(line.text)) continue;
        auto found = positionsByKey.find(matchingKey(line.text));
        if (found == positionsByKey.end()) continue;
        for (std::size_t position : found->second) {
            if (used[position]) continue;
            used[position] = true;
            line = respacedLine(line, recognised[position]);
            break;
        }
    }
    return lines;
}

}  // namespace quillar::DocumentStructureEstimator

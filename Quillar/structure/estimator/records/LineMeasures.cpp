#include "Quillar/structure/estimator/records/LineMeasures.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isCJKLetter(char32_t c) { return isCJKScalar(c) && u_isUAlphabetic(UChar32(c)); }

template <class Visit>
void forEachCJKLetter(std::u16string_view text, Visit visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (isCJKLetter(char32_t(c))) visit(text.substr(start, i - start));
    }
}

}  // namespace

namespace {

void countFontSizes(const std::vector<Line>& lines, std::map<double, std::int64_t>& counts) {
    for (const auto& line : lines) {
        if (std::isnan(line.fontSize)) continue;  // no size to count, and no key an ordered map can hold
        counts[line.fontSize] += std::max<std::int64_t>(1, std::int64_t(characterRanges(line.text).size()));
    }
}

}  // namespace

double bodyFontSize(const std::vector<Line>& lines) {
    std::map<double, std::int64_t> counts;
    countFontSizes(lines, counts);
    return modeSize(counts).value_or(0);
}

double bodyFontSize(const std::vector<std::vector<Line>>& pages) {
    std::map<double, std::int64_t> counts;
    for (const auto& lines : pages) countFontSizes(lines, counts);
    return modeSize(counts).value_or(0);
}

platform::Rect inkBox(const Line& line) {
    std::int64_t visible = 0;
    for (char16_t unit : line.text) {
        if (!isWhiteSpaceUnit(unit)) ++visible;
    }
    std::int64_t sized = 0;
    platform::Rect box = platform::Rect::null();
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        ++sized;
        double width = unit.x1 - unit.x0 > 0 ? unit.x1 - unit.x0 : 0;
        box = box.united(platform::Rect(unit.x0, unit.y - 0.3 * unit.size, width, 1.2 * unit.size));
    }
    if (sized > 0 && 2 * sized >= visible) return box;
    const auto& a = line.quad.topLeft;
    const auto& b = line.quad.bottomRight;
    return platform::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::u16string cjkLetters(std::u16string_view text) {
    std::u16string out;
    forEachCJKLetter(text, [&](std::u16string_view letter) { out.append(letter); });
    return out;
}

std::int64_t cjkLetterCount(std::u16string_view text) {
    std::int64_t count = 0;
    forEachCJKLetter(text, [&](std::u16string_view) { ++count; });
    return count;
}

}  // namespace quillar::DocumentStructureEstimator

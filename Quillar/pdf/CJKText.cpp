#include "Quillar/pdf/CJKText.h"

#include <algorithm>
#include <cmath>

#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

struct ScalarRange {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
constexpr bool inRanges(char32_t c, const ScalarRange (&ranges)[N]) {
    for (const auto& range : ranges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

constexpr ScalarRange cjkRanges[] = {
    {0x1100, 0x11FF},   {0x2E80, 0x2FDF},   {0x2FF0, 0x2FFF}, {0x3001, 0x31BF}, {0x31F0, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA960, 0xA97F},   {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE10, 0xFE1F},
    {0xFE30, 0xFE4F},   {0xFF01, 0xFFEF},   {0x1B000, 0x1B16F}, {0x20000, 0x323AF},
};

constexpr ScalarRange cjkPunctuationRanges[] = {
    {0x3001, 0x3003}, {0x3008, 0x3011}, {0x3014, 0x301F}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0xFE10, 0xFE1F},
    {0xFE30, 0xFE4F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
};

// Latin punctuation and symbols that hug CJK text without a space.
constexpr ScalarRange latinPunctuationRanges[] = {
    {0x21, 0x2F},     {0x3A, 0x40},     {0x5B, 0x60}, {0x7B, 0x7E}, {0xA1, 0xBF},
    {0x2010, 0x2027}, {0x2030, 0x205E},
};

constexpr bool isSpace(char32_t c) { return c == 0x20 || c == 0x3000; }
constexpr bool isLineSeparator(char32_t c) { return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029; }

enum class SpacingClass { cjk, punctuation, other };

SpacingClass spacingClass(char32_t c) {
    if (CJKText::isCJK(c)) return SpacingClass::cjk;
    if (inRanges(c, latinPunctuationRanges)) return SpacingClass::punctuation;
    return SpacingClass::other;
}

// A space run between `before` and `after` that extraction added: two CJK scalars, or CJK next to punctuation.
bool plainRuleDrops(char32_t before, char32_t after) {
    const auto k = spacingClass(before), l = spacingClass(after);
    if (k == SpacingClass::cjk) return l == SpacingClass::cjk || l == SpacingClass::punctuation;
    return k == SpacingClass::punctuation && l == SpacingClass::cjk;
}

void append(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    }
}

bool holdsSpace(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t u) { return isSpace(u); });
}

// Walks the scalars and copies them, leaving out each inner run of spaces for which `drop(k, l)` holds, k and l
// being the indices of the scalars before and after the run. Runs at either end are always kept.
template <typename Drop>
std::u16string removingSpaceRuns(const std::vector<char32_t>& scalars, std::size_t unitCount, Drop drop) {
    std::u16string out;
    out.reserve(unitCount);
    const std::size_t n = scalars.size();
    for (std::size_t i = 0; i < n;) {
        if (!isSpace(scalars[i])) {
            append(out, scalars[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < n && isSpace(scalars[end])) ++end;
        const bool inner = i > 0 && end < n;
        if (!inner || !drop(i - 1, end))
            for (std::size_t j = i; j < end; ++j) append(out, scalars[j]);
        i = end;
    }
    return out;
}

}  // namespace

bool CJKText::isCJK(char32_t scalar) { return inRanges(scalar, cjkRanges); }

bool CJKText::isCJKPunctuation(char32_t scalar) { return inRanges(scalar, cjkPunctuationRanges); }

bool CJKText::isNonCJKLetterOrNumber(char32_t scalar) {
    if (isCJK(scalar)) return false;
    const auto c = static_cast<UChar32>(scalar);
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::u16string CJKText::removingSpacesBetweenCJK(std::u16string_view text) {
    if (!holdsSpace(text)) return std::u16string(text);
    const auto all = scalars(text);
    return removingSpaceRuns(all, text.size(), [&](std::size_t k, std::size_t l) { return plainRuleDrops(all[k], all[l]); });
}

std::string CJKText::removingSpacesBetweenCJK(std::string_view utf8Text) {
    if (utf8Text.find(' ') == std::string_view::npos && utf8Text.find("\u3000") == std::string_view::npos)
        return std::string(utf8Text);
    return utf8(removingSpacesBetweenCJK(utf16(utf8Text)));
}

std::u16string CJKText::removingSpacesBetweenCJKAligned(std::u16string_view text, const GlyphRects& rects) {
    const auto all = scalars(text);
    if (rects.size() != all.size()) return removingSpacesBetweenCJK(text);
    if (!holdsSpace(text)) return std::u16string(text);
    const auto geometries = lineGeometries(all, rects);
    return removingSpaceRuns(all, text.size(), [&](std::size_t k, std::size_t l) {
        if (plainRuleDrops(all[k], all[l])) return true;
        if (!isNonCJKLetterOrNumber(all[k]) && !isNonCJKLetterOrNumber(all[l])) return false;
        if (!rects[k] || !rects[l] || !geometries[k] || !(geometries[k]->thickness > 0)) return false;
        return glyphsNearlyTouch(geometries[k]->vertical, *rects[k], *rects[l], geometries[k]->thickness);
    });
}

std::vector<std::optional<CJKText::LineGeometry>> CJKText::lineGeometries(const std::vector<char32_t>& scalars,
                                                                          const GlyphRects& rects) {
    std::vector<std::optional<LineGeometry>> geometries(scalars.size());
    const std::size_t n = scalars.size();
    for (std::size_t start = 0; start < n;) {
        if (isLineSeparator(scalars[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < n && !isLineSeparator(scalars[end])) ++end;
        std::vector<platform::Rect> gathered;
        for (std::size_t i = start; i < end && i < rects.size(); ++i)
            if (rects[i]) gathered.push_back(*rects[i]);
        if (!gathered.empty()) {
            double sumX = 0, sumY = 0;
            for (std::size_t i = 1; i < gathered.size(); ++i) {
                sumX += std::abs(gathered[i].midX() - gathered[i - 1].midX());
                sumY += std::abs(gathered[i].midY() - gathered[i - 1].midY());
            }
            LineGeometry geometry{sumX < sumY, 0};
            for (const auto& rect : gathered)
                geometry.thickness = std::max(geometry.thickness, geometry.vertical ? rect.width() : rect.height());
            for (std::size_t i = start; i < end; ++i) geometries[i] = geometry;
        }
        start = end;
    }
    return geometries;
}

bool CJKText::glyphsNearlyTouch(bool vertical, const platform::Rect& before, const platform::Rect& after,
                                double thickness) {
    const double tolerance = 0.15 * thickness;
    double gap, overlap;
    if (vertical) {
        gap = std::max(before.minY(), after.minY()) - std::min(before.maxY(), after.maxY());
        overlap = std::min(before.maxX(), after.maxX()) - std::max(before.minX(), after.minX());
    } else {
        gap = std::max(before.minX(), after.minX()) - std::min(before.maxX(), after.maxX());
        overlap = std::min(before.maxY(), after.maxY()) - std::max(before.minY(), after.minY());
    }
    return gap < tolerance && overlap > 0;
}

char32_t foldNumeralOrDash(char32_t scalar) {
    if (scalar >= 0x0660 && scalar <= 0x0669) return U'0' + (scalar - 0x0660);
    if (scalar >= 0x06F0 && scalar <= 0x06F9) return U'0' + (scalar - 0x06F0);
    if (scalar >= 0xFF10 && scalar <= 0xFF19) return U'0' + (scalar - 0xFF10);
    if ((scalar >= 0x2010 && scalar <= 0x2014) || scalar == 0x2212 || scalar == 0xFF0D) return U'-';
    if (scalar == 0xFF0E) return U'.';
    return scalar;
}

}  // namespace quillar

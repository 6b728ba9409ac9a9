#include "Quillar/structure/estimator/lines/AccentRepairs.h"

#include <cmath>
#include <set>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr char16_t graphemeJoiner = 0x034F;

bool isSeparator(char16_t unit) { return unit == 0x000A || unit == 0x000D || unit == 0x0020; }
bool isSeparatorOrNoBreak(char16_t unit) { return isSeparator(unit) || unit == 0x00A0; }
bool isCombiningMark(char16_t unit) { return unit >= 0x0300 && unit <= 0x036F; }
bool isBelowMark(char16_t mark) { return mark == 0x0327 || mark == 0x0328; }
bool isSpacingAccent(char16_t unit) { return spacingAccentMarks().contains(unit); }

// The accent's middle lies over the base, and the two are of like size on like baselines.
bool fits(const UnitGeometry& accent, const UnitGeometry& base) {
    double sb = base.size;
    if (!(sb > 0) || !(base.x0 < base.x1)) return false;
    double middle = (accent.x0 + accent.x1) / 2;
    return base.x0 - 0.05 * sb <= middle && middle <= base.x1 + 0.05 * sb && accent.size <= 1.4 * sb &&
           std::abs(accent.y - base.y) <= 0.6 * sb && accent.size >= 0.6 * sb;
}

char16_t letterToWrite(char16_t base, char16_t mark) {
    if (isBelowMark(mark)) return base;
    if (base == 0x0131) return u'i';
    if (base == 0x0237) return u'j';
    return base;
}

struct LinePass {
    std::u16string text;
    std::vector<UnitGeometry> units;
    std::vector<MergedRange> ranges;
    bool changed = false;

    bool insideEarlierMerge(std::int64_t i) const {
        for (const auto& range : ranges) {
            if (range.from < i && i <= range.to) return true;
        }
        return false;
    }

    // The slot before the accent takes the letter when the space before the accent was no real word break.
    bool writesIntoSpaceBefore(std::int64_t i, const UnitGeometry& base) const {
        if (i < 2 || !isSeparatorOrNoBreak(text[std::size_t(i - 1)])) return false;
        std::int64_t p = i - 2;
        while (p >= 0 && isCombiningMark(text[std::size_t(p)])) --p;
        if (p < 0 || insideEarlierMerge(i)) return false;
        const UnitGeometry& previous = units[std::size_t(p)];
        double sb = base.size, gap = base.x0 - previous.x1;
        return previous.size > 0 && std::abs(previous.y - base.y) <= 0.1 * sb && -0.5 * sb < gap && gap < 0.12 * sb;
    }

    bool opensWord(std::int64_t i, std::int64_t a, const UnitGeometry& base) const {
        if (a <= i + 1 || i < 1) return false;
        const UnitGeometry& previous = units[std::size_t(i - 1)];
        double sb = base.size;
        return previous.size > 0 && !isSeparatorOrNoBreak(text[std::size_t(i - 1)]) &&
               std::abs(previous.y - base.y) <= 0.6 * sb && base.x0 - previous.x1 >= 0.12 * sb;
    }

    std::optional<std::int64_t> forwardBase(std::int64_t i) const {
        auto n = std::int64_t(text.size());
        if (i >= n - 1) return std::nullopt;
        std::int64_t a = i + 1;
        for (int skipped = 0; skipped < 2 && a < n && isSeparatorOrNoBreak(text[std::size_t(a)]); ++skipped) ++a;
        if (a > n - 1) return std::nullopt;
        if (!isLetterUnit(text[std::size_t(a)]) || !fits(units[std::size_t(i)], units[std::size_t(a)])) return std::nullopt;
        return a;
    }

    // Returns where the walk goes on.
    std::int64_t composeForward(std::int64_t i, std::int64_t a) {
        UnitGeometry accent = units[std::size_t(i)], base = units[std::size_t(a)];
        char16_t mark = spacingAccentMarks().at(text[std::size_t(i)]);
        char16_t letter = letterToWrite(text[std::size_t(a)], mark);
        std::int64_t j = writesIntoSpaceBefore(i, base) ? i - 1 : i;
        std::int64_t k = j;
        if (j == i && opensWord(i, a, base)) {
            text[std::size_t(j)] = u' ';
            units[std::size_t(j)] = {};
            k = j + 1;
        }
        text[std::size_t(k)] = letter;
        units[std::size_t(k)] = base;
        text[std::size_t(k + 1)] = mark;
        units[std::size_t(k + 1)] = accent;
        for (std::int64_t r = k + 2; r <= a; ++r) {
            text[std::size_t(r)] = graphemeJoiner;
            units[std::size_t(r)] = {};
        }
        ranges.push_back({j, a + 1});
        changed = true;
        return a + 1;
    }

    void run() {
        for (auto& unit : text) {
            if (unit == 0x2126) {
                unit = 0x03A9;
                changed = true;
            }
        }
        auto n = std::int64_t(text.size());
        if (n == 0 || std::int64_t(units.size()) != n) return;
        std::int64_t i = 0;
        while (i < n) {
            if (!isSpacingAccent(text[std::size_t(i)]) || !(units[std::size_t(i)].size > 0)) {
                ++i;
                continue;
            }
            if (auto a = forwardBase(i)) {
                i = composeForward(i, *a);
                continue;
            }
            if (i >= 1 && isLetterUnit(text[std::size_t(i - 1)]) && fits(units[std::size_t(i)], units[std::size_t(i - 1)])) {
                text[std::size_t(i)] = spacingAccentMarks().at(text[std::size_t(i)]);
                ranges.push_back({i - 1, i + 1});
                changed = true;
            }
            ++i;
        }
    }
};

bool linesUp(const Line& line) { return !line.units.empty() && line.units.size() == line.text.size(); }

struct CrossLinePass {
    std::vector<Line>& lines;
    std::map<std::size_t, std::u16string> unitsOf;  // each touched line's text as it now stands
    std::set<std::size_t> changed;

    std::u16string& textOf(std::size_t index) {
        auto [entry, inserted] = unitsOf.try_emplace(index);
        if (inserted) entry->second = lines[index].text;
        return entry->second;
    }

    struct Base {
        std::size_t line;
        std::size_t unit;
    };

    std::optional<Base> findBase(std::size_t h, const UnitGeometry& accent) {
        for (std::int64_t distance = 1; distance <= 8; ++distance) {
            for (std::int64_t sign : {1, -1}) {
                std::int64_t candidate = std::int64_t(h) + sign * distance;
                if (candidate < 0 || candidate >= std::int64_t(lines.size())) continue;
                auto c = std::size_t(candidate);
                if (lines[c].pageIndex != lines[h].pageIndex || !linesUp(lines[c])) continue;
                const std::u16string& text = textOf(c);
                for (std::size_t u = 0; u < text.size(); ++u) {
                    if (isLetterUnit(text[u]) && fits(accent, lines[c].units[u])) return Base{c, u};
                }
            }
        }
        return std::nullopt;
    }

    char16_t accentReplacement(std::size_t h, std::size_t index, const UnitGeometry& base) {
        const std::u16string& text = textOf(h);
        bool otherText = false;
        for (std::size_t u = 0; u < text.size(); ++u) {
            if (u != index && text[u] != u' ' && text[u] != graphemeJoiner) otherText = true;
        }
        char16_t blank = otherText ? u' ' : graphemeJoiner;
        if (index == 0) return blank;
        const UnitGeometry& previous = lines[h].units[index - 1];
        double sb = base.size, gap = base.x0 - previous.x1;
        if (isLetterUnit(text[index - 1]) && previous.size > 0 && std::abs(previous.y - base.y) <= 0.6 * sb &&
            gap < 0.12 * sb) {
            return otherText && gap <= -0.5 * sb ? u' ' : graphemeJoiner;
        }
        return blank;
    }

    void composeAccent(std::size_t h, std::size_t index) {
        UnitGeometry accent = lines[h].units[index];
        auto base = findBase(h, accent);
        if (!base) return;
        char16_t mark = spacingAccentMarks().at(textOf(h)[index]);
        std::u16string& baseText = textOf(base->line);
        const UnitGeometry baseUnit = lines[base->line].units[base->unit];
        if (auto composed = precomposedUnit(letterToWrite(baseText[base->unit], mark), mark)) {
            baseText[base->unit] = *composed;
            changed.insert(base->line);
        } else {
            DroppedGlyph glyph;
            glyph.middle = {(accent.x0 + accent.x1) / 2, accent.y};
            glyph.advance = std::max(accent.x1 - accent.x0, 0.0);
            glyph.size = accent.size;
            glyph.above = DroppedGlyph::repairAbove;
            glyph.below = DroppedGlyph::repairBelow;
            glyph.isSetAccent = true;
            glyph.mark = mark;
            lines[base->line].droppedGlyphs.push_back(glyph);
        }
        char16_t replacement = accentReplacement(h, index, baseUnit);
        textOf(h)[index] = replacement;
        lines[h].units[index] = {};
        changed.insert(h);
    }

    void run() {
        if (lines.size() < 2) return;
        for (std::size_t h = 0; h < lines.size(); ++h) {
            if (!linesUp(lines[h])) continue;
            for (std::size_t index = 0; index < lines[h].units.size(); ++index) {
                if (!isSpacingAccent(textOf(h)[index]) || !(lines[h].units[index].size > 0)) continue;
                composeAccent(h, index);
            }
        }
        for (std::size_t index : changed) {
            Line& line = lines[index];
            if (!line.legacyText) line.legacyText = line.text;
            line.text = unitsOf[index];
        }
    }
};

}  // namespace

const std::map<char16_t, char16_t>& spacingAccentMarks() {
    static const std::map<char16_t, char16_t> marks{
        {0x005E, 0x0302}, {0x0060, 0x0300}, {0x007E, 0x0303}, {0x00A8, 0x0308}, {0x00AF, 0x0304},
        {0x00B4, 0x0301}, {0x00B8, 0x0327}, {0x02C6, 0x0302}, {0x02C7, 0x030C}, {0x02D8, 0x0306},
        {0x02D9, 0x0307}, {0x02DA, 0x030A}, {0x02DB, 0x0328}, {0x02DC, 0x0303}, {0x02DD, 0x030B}};
    return marks;
}

std::optional<char16_t> precomposedUnit(char16_t base, char16_t mark) {
    std::u16string composed = nfc(std::u16string{base, mark});
    if (composed.size() != 1) return std::nullopt;
    return composed[0];
}

RepairedText composeLineAccents(std::u16string_view text, const std::vector<UnitGeometry>& units) {
    LinePass pass{std::u16string(text), units, {}, false};
    pass.run();
    if (!pass.changed) return {std::u16string(text), units, {}};
    return {std::move(pass.text), std::move(pass.units), std::move(pass.ranges)};
}

void composeAccentsAcrossLines(std::vector<Line>& lines) { CrossLinePass{lines, {}, {}}.run(); }

void widenRunsOverMerges(Line& line, const std::vector<MergedRange>& ranges) {
    if (ranges.empty()) return;
    auto widen = [&](std::int64_t& offset, std::int64_t& length) {
        std::int64_t s = offset, e = offset + length;
        for (const auto& range : ranges) {
            if (range.from < e && e <= range.to) e = range.to;
            if (range.from < s && s < range.to) s = range.from;
        }
        offset = s;
        length = e - s;
    };
    for (auto& run : line.mathRuns) widen(run.textOffset, run.utf16Length);
    if (line.scriptRuns) {
        for (auto& run : *line.scriptRuns) widen(run.textOffset, run.utf16Length);
    }
}

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/structure/estimator/lines/RuledUnderscores.h"

#include <unicode/uchar.h>

#include <cmath>

#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool canFlankUnderscore(char16_t unit) {
    if (unit == u'_') return true;
    if (isSurrogate(unit)) return false;
    return (unit >= u'0' && unit <= u'9') || u_isUAlphabetic(UChar32(unit));
}

std::optional<std::optional<std::int64_t>> acceptance(const Line& line, const Rect& rule) {
    double f = line.fontSize, b = *line.baseline;
    if (rule.midY() < b - 0.2 * f || rule.midY() > b + 0.15 * f) return std::nullopt;
    if (rule.minX() < line.left() - f || rule.maxX() > line.right() + f) return std::nullopt;
    double middleLeft = rule.minX() + 0.25 * rule.width(), middleRight = rule.maxX() - 0.25 * rule.width();
    std::optional<std::size_t> left, right;
    for (std::size_t i = 0; i < line.units.size(); ++i) {
        const UnitGeometry& unit = line.units[i];
        if (!(unit.size > 0)) continue;
        if (unit.x1 > middleLeft && unit.x0 < middleRight) return std::nullopt;  // an underline, not an underscore
        if (std::abs(unit.y - b) > 0.1 * unit.size) continue;
        if (unit.x1 <= middleLeft && (!left || unit.x1 > line.units[*left].x1)) left = i;
        if (unit.x0 >= middleRight && (!right || unit.x0 < line.units[*right].x0)) right = i;
    }
    if (!left || !right) return std::nullopt;
    if (!canFlankUnderscore(line.text[*left]) || !canFlankUnderscore(line.text[*right])) return std::nullopt;
    double s = line.units[*left].size;
    if (rule.width() < 0.2 * s || rule.width() > 0.75 * s) return std::nullopt;
    if (rule.minX() - line.units[*left].x1 > 0.25 * s || line.units[*right].x0 - rule.maxX() > 0.25 * s) {
        return std::nullopt;
    }
    std::optional<std::int64_t> unit;
    if (*right == *left + 2 && isWhiteSpaceUnit(line.text[*left + 1])) unit = std::int64_t(*left + 1);
    return unit;
}

}  // namespace

std::vector<RuledUnderscore> findRuledUnderscores(const std::vector<Line>& lines, const std::vector<Rect>& rules) {
    std::vector<RuledUnderscore> found;
    for (const Rect& rule : rules) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const Line& line = lines[index];
            if (!line.baseline || !(line.fontSize > 0) || line.units.empty() || !line.unitsLineUp()) continue;
            if (auto unit = acceptance(line, rule)) {
                found.push_back({std::int64_t(index), *unit, rule});
                break;
            }
        }
    }
    return found;
}

void applyRuledUnderscores(std::vector<Line>& lines, const std::vector<Rect>& rules) {
    for (const RuledUnderscore& underscore : findRuledUnderscores(lines, rules)) {
        Line& line = lines[std::size_t(underscore.line)];
        if (!line.baseline) continue;
        const Rect& rule = underscore.rule;
        if (!underscore.unit) {
            DroppedGlyph glyph;
            glyph.middle = {rule.midX(), *line.baseline};
            glyph.advance = rule.width();
            glyph.size = line.fontSize;
            glyph.above = DroppedGlyph::repairAbove;
            glyph.below = DroppedGlyph::repairBelow;
            line.droppedGlyphs.push_back(glyph);
            continue;
        }
        auto u = std::size_t(*underscore.unit);
        if (!line.legacyText) line.legacyText = line.text;
        line.text[u] = u'_';
        const UnitGeometry& before = line.units[u - 1];
        line.units[u] = UnitGeometry{rule.minX(), rule.maxX(), *line.baseline, before.size, before.face, false, before.mono};
    }
}

}  // namespace quillar::DocumentStructureEstimator

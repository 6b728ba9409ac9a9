#include "Quillar/structure/figures/TableGridBuilder.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

std::vector<std::string> orderedUnique(const std::vector<std::string>& strings) {
    std::vector<std::string> unique;
    std::unordered_set<std::string> seen;
    for (const auto& text : strings)
        if (seen.insert(text).second) unique.push_back(text);
    return unique;
}

namespace TableGridBuilder {

namespace {

bool isGlyphUsable(const PDFGlyph& glyph) {
    if (glyph.unicode < 0x20 && glyph.unicode != 0x02) return false;
    // NaN would break the sorts and the bin arithmetic downstream, so such glyphs never enter.
    if (!std::isfinite(glyph.left) || !std::isfinite(glyph.right) || !std::isfinite(glyph.bottom) ||
        !std::isfinite(glyph.top) || !std::isfinite(glyph.size))
        return false;
    return glyph.right > glyph.left && glyph.top > glyph.bottom;
}

void appendScalar(std::u16string& text, char32_t scalar) {
    char16_t units[2];
    std::size_t length = 0;
    U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(scalar));
    text.append(units, length);
}

// Each cell's words joined by single spaces.
std::string normalizedCell(std::string_view text) {
    std::u16string out;
    bool pendingSpace = false;
    for (char32_t scalar : scalars(utf16(text))) {
        if (u_isUWhiteSpace(static_cast<UChar32>(scalar))) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(u' ');
        pendingSpace = false;
        appendScalar(out, scalar);
    }
    return utf8(out);
}

std::vector<std::vector<std::string>> normalizedRows(std::vector<std::vector<std::string>> rows) {
    for (auto& row : rows)
        for (auto& cell : row) cell = normalizedCell(cell);
    return rows;
}

}  // namespace

bool isSpaceGlyph(std::uint32_t s) {
    return s == 0x20 || s == 0xA0 || s == 0x2002 || s == 0x2003 || s == 0x2009 || s == 0x200A || s == 0x3000;
}

bool isSoftHyphenGlyph(std::uint32_t s) { return s == 0xAD || s == 0x02 || s == 0xFFFE; }

bool isCJKGlyph(std::uint32_t s) {
    return (s >= 0x3000 && s <= 0x303F) || (s >= 0x3040 && s <= 0x309F) || (s >= 0x30A0 && s <= 0x30FF) ||
           (s >= 0x31F0 && s <= 0x31FF) || (s >= 0x3400 && s <= 0x4DBF) || (s >= 0x4E00 && s <= 0x9FFF) ||
           (s >= 0xF900 && s <= 0xFAFF) || (s >= 0xFF00 && s <= 0xFFEF);
}

bool isTextual(std::string_view text) {
    static const std::unordered_set<char32_t> numeric = [] {
        const auto list = scalars(u"0123456789.,±/%()+-–—*†‡×·");
        return std::unordered_set<char32_t>(list.begin(), list.end());
    }();
    for (char32_t scalar : scalars(utf16(text)))
        if (!numeric.contains(scalar)) return true;
    return false;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::string expandedText(std::uint32_t scalar) {
    switch (scalar) {
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFB05: return "\u017Ft";
    case 0xFB06: return "st";
    default: break;
    }
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) return {};
    std::u16string units;
    appendScalar(units, scalar);
    return utf8(units);
}

TableGrid build(const std::vector<PDFGlyph>& glyphs, const std::vector<TableRule>& rules) {
    std::vector<PDFGlyph> region;
    std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(region), isGlyphUsable);
    std::vector<double> sizes, aspects;
    for (const auto& glyph : region) {
        if (isSpaceGlyph(glyph.unicode)) continue;
        sizes.push_back(glyph.size);
        aspects.push_back((glyph.right - glyph.left) / (glyph.top - glyph.bottom));
    }
    if (sizes.empty()) return TableGrid::empty();

    const double fontSize = std::max(median(sizes), 4.0);
    const bool rotated = median(aspects) > 1.3;
    Notes notes;
    if (rotated) notes.push_back("rotated");

    std::vector<Line> lines;
    for (auto& glyphLine : groupLines(std::move(region), fontSize)) {
        auto pieces = fragments(std::move(glyphLine), fontSize);
        if (!pieces.empty()) lines.push_back(std::move(pieces));
    }
    if (lines.empty()) return TableGrid::empty();

    std::vector<TableRule> finiteRules;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(finiteRules),
                 [](const TableRule& rule) { return rule.isFinite(); });
    const Layout measured = layout(std::move(lines), finiteRules);
    const std::vector<double> separators = columnSeparators(measured, notes);
    const std::size_t columns = separators.size() + 1;
    const std::vector<std::size_t> kept = keptLines(measured, notes);
    std::vector<std::vector<Cell>> lineCells;
    lineCells.reserve(kept.size());
    for (std::size_t index : kept) lineCells.push_back(cells(measured.lines[index], separators, notes));

    Rows built = prefersRuledRows(measured, kept) ? rowsFromRules(measured, kept, lineCells, columns, notes)
                                                  : rowsFromLines(measured, kept, lineCells, columns);
    TableGrid grid;
    grid.rows = normalizedRows(std::move(built.rows));
    grid.headerRows = std::clamp<std::int64_t>(built.headerRows, 0, static_cast<std::int64_t>(grid.rows.size()));
    grid.confidence = assess(grid.rows, built.headerRows, columns, lineCells, rotated, notes);
    grid.notes = orderedUnique(notes);
    return grid;
}

std::vector<TableRule> mergeRules(std::vector<TableRule> rules, double tolerance) {
    std::erase_if(rules, [](const TableRule& rule) { return !rule.isFinite(); });
    std::stable_sort(rules.begin(), rules.end(), [](const TableRule& a, const TableRule& b) {
        if (a.isHorizontal() != b.isHorizontal()) return a.isHorizontal();
        if (a.position() != b.position()) return a.position() < b.position();
        return a.start() < b.start();
    });
    std::vector<TableRule> merged;
    for (const auto& rule : rules) {
        if (!merged.empty()) {
            TableRule& last = merged.back();
            if (last.isHorizontal() == rule.isHorizontal() &&
                std::fabs(rule.position() - last.position()) <= tolerance && rule.start() <= last.end() + tolerance &&
                rule.end() >= last.start() - tolerance) {
                const double start = std::min(last.start(), rule.start());
                const double end = std::max(last.end(), rule.end());
                const double position = (last.position() + rule.position()) / 2;
                const double thickness = std::max(last.thickness, rule.thickness);
                last = last.isHorizontal() ? TableRule{start, position, end, position, thickness}
                                           : TableRule{position, start, position, end, thickness};
                continue;
            }
        }
        merged.push_back(rule);
    }
    return merged;
}

}  // namespace TableGridBuilder

}  // namespace quillar

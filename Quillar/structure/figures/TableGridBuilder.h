#pragma once
// Reads one table region of a PDF page as a grid of cells from its glyphs and ruling lines (both in page space,
// points, y upwards). The stages: glyphs become text lines and lines fragments (runs without a wide gap); the
// table's extent and rules are measured; column separators come from vertical rules, empty vertical strips or both;
// footnote lines are dropped; fragments go into cells; rows come from horizontal rules or from the lines with
// continuation lines merged; and the result is graded. Every function is pure and may run on any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/figures/PDFGlyph.h"
#include "Quillar/structure/figures/TableGrid.h"
#include "Quillar/structure/figures/TableRule.h"

namespace quillar {

// The strings with later repeats removed, first occurrences in their order.
std::vector<std::string> orderedUnique(const std::vector<std::string>& strings);

namespace TableGridBuilder {

// A run of glyphs of one line read as one piece of text.
struct Fragment {
    std::string text;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double size = 0;  // median font size of its glyphs
    bool bold = false;
    bool endsWithSoftHyphen = false;
    bool operator==(const Fragment&) const = default;
};

// One cell of one line: its text and how many fragments went into it.
struct Cell {
    std::string text;
    std::int64_t pieces = 0;
    bool operator==(const Cell&) const = default;
};

using Line = std::vector<Fragment>;
using Notes = std::vector<std::string>;

// The measured table.
struct Layout {
    std::vector<Line> lines;            // top line first
    std::vector<double> tops;           // per line, its greatest fragment top
    std::vector<double> bottoms;        // per line, its smallest fragment bottom
    double extentLeft = 0;              // smallest fragment left, 0 without fragments
    double extentRight = 0;             // greatest fragment right, 0 without fragments
    double extentWidth = 1;             // at least 1
    double extentHeight = 1;            // at least 1
    std::vector<double> verticals;      // x of interior vertical rules, ascending
    std::vector<double> horizontals;    // y of long horizontal rules, descending
    std::vector<double> interiorRules;  // the horizontals with text above and below them
};

// Rows with how many leading ones are header rows.
struct Rows {
    std::vector<std::vector<std::string>> rows;
    std::int64_t headerRows = 0;
};

// The whole pipeline; input without usable text gives TableGrid::empty(). Glyphs and rules with coordinates that are
// not finite numbers are left out.
TableGrid build(const std::vector<PDFGlyph>& glyphs, const std::vector<TableRule>& rules);

// The rules sorted (horizontal before vertical, then by position, then by start) with collinear pieces within
// `tolerance` points joined. Rules with coordinates that are not finite numbers are left out.
std::vector<TableRule> mergeRules(std::vector<TableRule> rules, double tolerance);

// ---- character sets and small measures

bool isSpaceGlyph(std::uint32_t scalar);
bool isSoftHyphenGlyph(std::uint32_t scalar);
bool isCJKGlyph(std::uint32_t scalar);
// Non-empty and holding a scalar outside "0123456789.,±/%()+-–—*†‡×·".
bool isTextual(std::string_view text);
// The element at count / 2 of the values sorted ascending; 0 for none.
double median(std::vector<double> values);
// The text a glyph stands for: Latin ligatures spelled out, nothing for a value that is not a Unicode scalar.
std::string expandedText(std::uint32_t scalar);

// ---- stages

// Glyphs grouped into lines by vertical centre, top line first.
std::vector<std::vector<PDFGlyph>> groupLines(std::vector<PDFGlyph> glyphs, double fontSize);
// One line's glyphs split into fragments at wide gaps, left to right.
std::vector<Fragment> fragments(std::vector<PDFGlyph> line, double fontSize);
Layout layout(std::vector<Line> lines, const std::vector<TableRule>& rules);
// Ascending x positions between columns.
std::vector<double> columnSeparators(const Layout& layout, Notes& notes);
// Separators in the empty vertical strips (at least 3 points wide, away from both edges) of the lines between
// `start` and `end`. None for a span that is not finite or wider than the largest page.
std::vector<double> gapSeparators(const std::vector<Line>& lines, double start, double end);
// The indices of the lines that stay once footnote lines are dropped.
std::vector<std::size_t> keptLines(const Layout& layout, Notes& notes);
// One line's fragments put into one cell per column.
std::vector<Cell> cells(Line line, const std::vector<double>& separators, Notes& notes);
bool prefersRuledRows(const Layout& layout, const std::vector<std::size_t>& kept);
Rows rowsFromRules(const Layout& layout, const std::vector<std::size_t>& kept,
                   const std::vector<std::vector<Cell>>& lineCells, std::size_t columns, Notes& notes);
Rows rowsFromLines(const Layout& layout, const std::vector<std::size_t>& kept,
                   const std::vector<std::vector<Cell>>& lineCells, std::size_t columns);
std::int64_t headerLinesAboveRule(const Layout& layout, const std::vector<std::size_t>& kept);
std::int64_t boldHeaderLines(const Layout& layout, const std::vector<std::size_t>& kept, std::size_t rowCount);
TableGrid::Confidence assess(const std::vector<std::vector<std::string>>& rows, std::int64_t headerRows,
                             std::size_t columns, const std::vector<std::vector<Cell>>& lineCells, bool rotated,
                             Notes& notes);

}  // namespace TableGridBuilder

}  // namespace quillar

#pragma once
// Whether a line is a line of displayed mathematics, and the tests that share in it: page numbers, mathematical
// material and equation numbers. The classification driver asks these column by column.
#include <cstddef>
#include <optional>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/rows/AlgorithmBlocks.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// What the equation tests know of the column a line stands in.
struct EquationColumn {
    double left = 0;
    double width = 0;
    double margin = 0;  // the page's head and foot band, 0.06 × its height
    double bodySize = 0;
    std::vector<VerticalSpan> algorithmSpans;  // lines whose middle lies in one are never equations
    double right() const { return left + width; }
};

// At most four numerals (or nothing) in the bottom or top 12 % of the page.
bool isPageNumberLine(const Line& line);

// A glyph in a math face, a non-ASCII math symbol, an unmapped glyph, a script run or a dropped glyph.
bool hasMathMaterial(const Line& line);

// The UTF-16 range of the line's equation label, from its "(" to the end: a label at the end of the line after
// white space, or, failing that, one set apart by a visual gap of a font size. Labels glued to a word or a closing
// bracket (f(3)) are ignored; any other label elsewhere in the line must name the same number.
std::optional<TextRange> equationNumberRange(const Line& line);
// The first attempt alone (a label after white space or alone at the end), on any text.
std::optional<TextRange> trailingEquationNumberRange(std::u16string_view text);

// An indented, narrow line between the margins, no caption, heading or algorithm line, that holds at most a word,
// or two words and mathematics without a closing sentence mark, or is numbered at the right with few words before
// its mathematics.
bool isDisplayEquationLine(const Line& line, const EquationColumn& column);

// A three-word line of mathematics inside a numbered display: an equation line within 2.2 body sizes above it and a
// numbered one within 2.2 below. `columnLines` are the column's line indices in reading order.
bool isDisplayEquationMiddleLine(std::size_t index, const std::vector<std::size_t>& columnLines,
                                 const std::vector<Line>& lines, const EquationColumn& column);

}  // namespace quillar::DocumentStructureEstimator

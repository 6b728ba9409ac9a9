#pragma once
// The per-page pass that finds a page's text columns by their left edges, gives every line its column indent and
// width, and then, column by column, marks pseudocode (algorithm blocks), the hosts of visual rows and the short
// pieces that are inline tails of a host, displayed equations (equation clusters) and the small off-baseline pieces
// that belong to a row (owner rows). Positions are page points, y upwards.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Quillar/structure/estimator/rows/AlgorithmBlocks.h"
#include "Quillar/structure/estimator/rows/DisplayEquations.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// What the driver measures over the whole page.
struct PageTextArea {
    double textLeft = 0;   // the smallest left of the page's lines
    double textRight = 0;  // the largest right
    double margin = 0;     // the head and foot band, 0.06 × the first line's page height
    std::vector<double> columnStarts;  // ascending
    double textWidth() const { return textRight - textLeft; }
};

// The column being classified: its geometry and algorithm spans (as the equation tests read them), its right edge,
// and the lists the driver's tests consult.
struct ClassifiedColumn {
    EquationColumn geometry;  // left, width, margin, body size, algorithm spans
    double right = 0;
    std::vector<Line> fullLines;  // open lines at the column's start at least half its width wide (copies)
    std::set<std::size_t> tested;        // lines accepted as continuing the row above
    std::set<std::size_t> oneWordHosts;  // hosts taken by the one-word rule
};

// Sets the columns, algorithm blocks, inline tails, equation clusters and owner rows of one page's lines.
// `clusterCounter` is the document's last equation-cluster number. Pages of fewer than 3 lines, or whose lines span
// 100 points or less, and columns 60 points wide or less are left as they are. A page with more than pageLineLimit
// lines is left alone too and gives false, so that the caller records it; otherwise true.
bool classifyPageLines(std::vector<Line>& lines, std::int64_t& clusterCounter, double bodySize);

// Starts (left edges, on a 3-point grid) shared by at least 3 lines without a verbatim run that are at least 0.3 of
// the text width wide, at least 0.3 of the text width apart.
std::vector<double> findColumnStarts(const std::vector<Line>& lines, double textWidth);
// The largest start at most 3 points right of the line's left, or the first start when all are further right.
double columnStartOfLine(const Line& line, const std::vector<double>& starts);
// The most common right edge (3-point grid) of the wide lines that start in the column, plus 1.5; without one the
// text's right edge, or 12 points before the next column.
double columnRightEdge(double columnLeft, const std::vector<Line>& lines, const PageTextArea& page);

// The driver's own tests.
// The line's middle lies at the top of a full line (up to 1.3 of its size below its top) or just below one.
bool liesBesideFullLine(const Line& line, const ClassifiedColumn& column);
// A narrow line at the column's start, not ending in , . : ; and neither caption nor numbered heading, that holds
// math symbols and no word (or many symbols and one word) and has not been taken as running text.
bool isSideLine(std::size_t index, const std::vector<Line>& lines, const ClassifiedColumn& column);
// An indented, word-less piece of mathematics between the margins, outside the algorithm spans.
bool isFormulaPiece(const Line& piece, const ClassifiedColumn& column);
// T is an inline tail right of L that the tail map gives to L, or whose middle lies within L's height.
bool isTailOfLabel(std::size_t tail, std::size_t label, const std::vector<Line>& lines,
                   const std::map<std::size_t, std::size_t>& tailMap);
// The line reaches the right 12% of the column and carries an equation number.
bool endsNumberedAtRight(const Line& line, const ClassifiedColumn& column);
// A small word-less piece (at most 5 visible scalars) with a baseline, indented, between the margins, in no row,
// cluster or algorithm span, that may be a script of a nearby row.
bool isScriptPieceCandidate(const Line& piece, const ClassifiedColumn& column);

}  // namespace quillar::DocumentStructureEstimator

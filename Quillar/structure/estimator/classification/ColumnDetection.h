#pragma once
// Whether a page is set in two columns, where the boundary lies, and the page's lines in column reading order: top
// to bottom in bands separated by lines that span the text, within a band the whole first column before the second,
// and within a column side-by-side fragments in reading direction. One split per page at most. A page whose column
// lines show a further aligned group (a third column, a table, figure labels) fails the two-column test; it is put in
// column order only when the document as a whole reads in two columns and the page does not read as one column.
// Right-to-left pages mirror every left/right decision. Nothing here changes a line.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/classification/ColumnReading.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// A window [from, to) of spans sorted by start.
using SpanWindow = std::pair<std::size_t, std::size_t>;

// The split of a page with at least 6 lines, 6 of them narrower than 62% of the text width: the widest gap between
// the narrow lines' centres in the middle 20–80% of the width.
std::optional<ColumnSplit> findColumnSplit(const std::vector<Line>& lines);
// The boundary between the widest pair of neighbouring centres whose midpoint lies in the middle 20–80% of the
// content; the first of equal gaps wins. None when that gap is below 6% of the width or leaves fewer than 3
// centres on either side.
std::optional<double> widestCentreGap(std::vector<double> centres, double contentLeft, double contentWidth);
// Sorts the page's lines into spanning lines and first and second column spans (lines of an equation cluster,
// inline tails and lines narrower than a quarter of the width take no part) and finds each column's edge.
ColumnEvidence gatherColumnEvidence(const std::vector<Line>& lines, double splitX, double contentWidth);
// The largest aligned start window (the earliest of equal ones) when it holds at least 3 spans and 40% of them.
std::optional<ColumnEdge> columnEdge(const std::vector<ColumnSpan>& spans);
// For each span, the window of spans whose start lies within 3 points of its start.
std::vector<SpanWindow> alignedStartWindows(const std::vector<ColumnSpan>& spans);
// The 80th-percentile end of the window's spans.
double percentileReach(const std::vector<ColumnSpan>& spans, SpanWindow window);
// Both columns have an edge, the first column's lines start at or before the second's, the aligned lines are not
// outnumbered by the spanning ones, and neither column holds a stray aligned group.
bool evidenceShowsTwoColumns(const ColumnEvidence& evidence);
// An aligned group of at least 3 that starts where the column's lines end, or ends before the column starts.
bool hasStrayAlignedGroup(const std::vector<ColumnSpan>& spans, double start, double reach);
// Pages read in two columns on at least half of the pages with more than 5 lines.
bool documentIsTwoColumn(const std::vector<std::vector<Line>>& pages, const std::vector<ColumnReading>& readings);

// The page's reading: no split gives (none, false, false); otherwise the split with the evidence's verdicts.
ColumnReading readPageColumns(const std::vector<Line>& lines);
// A page with a split is put in column order when it shows two columns, or when the document reads in two columns
// and the page does not read as one column.
bool shouldOrderInColumns(const ColumnReading& reading, bool documentTwoColumn);

// The page's lines in column reading order.
std::vector<Line> orderLinesInColumns(const std::vector<Line>& lines, double splitX, double contentWidth);
// Appends the band's first column, then its second (right-to-left: the right part first), each in rows, and
// empties the band.
void emitColumnBand(std::vector<Line>& band, double splitX, bool rightToLeft, std::vector<Line>& output);
// Appends the part's lines row by row: lines that overlap vertically and horizontally by at most half the narrower
// one form a row.
void groupIntoRows(const std::vector<Line>& part, bool rightToLeft, std::vector<Line>& output);
// Appends the row by ascending left edge (right-to-left: by descending right edge).
void emitRowInReadingOrder(std::vector<Line> row, bool rightToLeft, std::vector<Line>& output);
// Stable sorts: lines by descending top, spans by ascending start.
void sortLinesTopFirst(std::vector<Line>& lines);
void sortSpansByStart(std::vector<ColumnSpan>& spans);

}  // namespace quillar::DocumentStructureEstimator

// Throughput of the per-page classification driver and the page order passes (column reading, column order, inline
// tails, equation clusters) on generated two-column pages (pages per second), and the time the driver takes on
// crowded one-column pages of one-word lines near the line limit, listed top down and bottom up: bottom up, the
// continuation test admits one more row per pass. Prints one line per measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/classification/ColumnDetection.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/classification/PageClassification.h"
#include "Quillar/structure/estimator/classification/PageLineOrder.h"

using namespace quillar;
using namespace quillar::DocumentStructureEstimator;

namespace {

Line lineOf(std::u16string text, double left, double baseline, double size = 9) {
    Line line;
    line.pageHeight = 792;
    line.fontSize = size;
    line.text = std::move(text);
    line.baseline = baseline;
    double width = 4.5 * double(line.text.size());
    line.quad = AnnotationPosition::fromRect(Rect(left, baseline - 0.25 * size, width, size), 1);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        double x0 = left + 4.5 * double(i);
        line.units.push_back(UnitGeometry{x0, x0 + 4.5, baseline, size, FaceClass::text, false, false});
    }
    return line;
}

// A title, then two columns of 55 lines with a numbered display every tenth row.
std::vector<Line> twoColumnPage() {
    std::vector<Line> lines{lineOf(u"A title that spans the two columns of the generated page", 100, 740, 14)};
    for (double left : {54.0, 318.0}) {
        for (int row = 0; row < 55; ++row) {
            double baseline = 700 - 11 * row;
            if (row % 10 == 5) {
                lines.push_back(lineOf(u"y = a x + b", left + 60, baseline));
                lines.push_back(lineOf(u"(1)", left + 226, baseline));
            } else {
                lines.push_back(lineOf(u"the column reader takes lines in order of the", left, baseline));
            }
        }
    }
    return lines;
}

// One word per line, each row a line under the last, under one two-word line.
std::vector<Line> crowdedPage(std::size_t count, bool bottomUp) {
    std::vector<Line> lines{lineOf(u"opening words", 54, 760)};
    for (std::size_t i = 1; i < count; ++i) lines.push_back(lineOf(u"word", 54, 760 - 11 * double(i)));
    for (int i = 0; i < 3; ++i) lines.push_back(lineOf(u"a wide line that makes the column start here", 54, 760 - 11 * double(count + 2 + i)));
    if (bottomUp) std::reverse(lines.begin(), lines.end());
    return lines;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<std::vector<Line>> pages(200, twoColumnPage());
    std::int64_t clusters = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto& page : pages) classifyPageLines(page, clusters, 9);
    std::printf("classifyPageLines: %.0f pages/s (%lld clusters)\n", double(pages.size()) / secondsSince(start),
                (long long)clusters);

    start = std::chrono::steady_clock::now();
    std::size_t lines = 0;
    for (const auto& page : pages) {
        auto reading = readPageColumns(page);
        auto ordered = page;
        if (shouldOrderInColumns(reading, true))
            ordered = orderLinesInColumns(page, reading.split->x, reading.split->contentWidth);
        lines += gatherEquationClusters(attachInlineTails(ordered)).size();
    }
    std::printf("column reading and page order: %.0f pages/s (%zu lines)\n", double(pages.size()) / secondsSince(start),
                lines);

    for (std::size_t count : {500, 1000, 2000, 4990}) {
        for (bool bottomUp : {false, true}) {
            auto crowded = crowdedPage(count, bottomUp);
            start = std::chrono::steady_clock::now();
            classifyPageLines(crowded, clusters, 9);
            std::printf("classifyPageLines: %.3f s for a crowded page of %zu lines, %s\n", secondsSince(start),
                        crowded.size(), bottomUp ? "bottom up" : "top down");
        }
    }
    return 0;
}

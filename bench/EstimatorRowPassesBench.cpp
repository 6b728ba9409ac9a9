// Throughput of the stacked-row pass on generated pages: ordinary pages of text with a formula row every few lines
// (pages per second), and one page at the line limit where every line stands on one baseline with a script beside
// it, the worst a crafted text layer can ask of the owner groups. Prints one line per measure.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/rows/StackedRows.h"

using namespace quillar;
using namespace quillar::DocumentStructureEstimator;

namespace {

Line lineOf(std::u16string text, double left, double baseline, double size) {
    Line line;
    line.pageHeight = 792;
    line.fontSize = size;
    line.text = std::move(text);
    line.baseline = baseline;
    double width = 5 * double(line.text.size());
    line.quad = AnnotationPosition::fromRect(Rect(left, baseline - 0.3 * size, width, 1.2 * size), 1);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        double x0 = left + 5 * double(i);
        line.units.push_back(UnitGeometry{x0, x0 + 5, baseline, size, FaceClass::text, false, false});
    }
    return line;
}

// Sixty rows; every fifth carries an exponent and an index after its text.
std::vector<Line> ordinaryPage() {
    std::vector<Line> lines;
    for (int row = 0; row < 60; ++row) {
        double baseline = 720 - 11 * row;
        lines.push_back(lineOf(u"the values of these terms follow", 72, baseline, 10));
        if (row % 5 == 0) {
            lines.push_back(lineOf(u"2", 240, baseline + 4, 7));
            lines.push_back(lineOf(u"i", 240, baseline - 3, 7));
        }
    }
    return lines;
}

// Word lines and unpaired indices along one baseline, each word line a 512th of a point higher than the last, so that
// every index has its own owner and every owner's pool is the whole page: no group stacks.
std::vector<Line> crowdedPage() {
    std::vector<Line> lines;
    for (std::size_t i = 0; lines.size() < pageLineLimit; ++i) {
        double left = 20 * double(i % 40), baseline = 400 + double(i) / 512;
        lines.push_back(lineOf(u"term", left, baseline, 10));
        lines.push_back(lineOf(u"2", left + 21, baseline - 3, 7));
    }
    return lines;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<std::vector<Line>> pages(100, ordinaryPage());
    std::int64_t counter = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto& page : pages) groupStackedRows(page, counter);
    std::printf("groupStackedRows: %.0f pages/s (%lld rows)\n", double(pages.size()) / secondsSince(start),
                (long long)counter);

    auto crowded = crowdedPage();
    counter = 0;
    start = std::chrono::steady_clock::now();
    groupStackedRows(crowded, counter);
    std::printf("groupStackedRows: %.2f s for one crowded page of %zu lines (%lld rows)\n",
                secondsSince(start), crowded.size(), (long long)counter);
    return 0;
}

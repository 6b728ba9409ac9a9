// Throughput of the code-listing stage on generated pages: code-line cues (pieces per second), the listing text of a
// 60-row typewriter listing with its grid search (listings per second), run detection on ordinary pages with a
// listing (pages per second), and run detection on one page at the line limit set as a grid of short code lines
// with prose between them, the worst a crafted text layer can ask of the pairwise comparisons.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/listings/Listings.h"

using namespace quillar;
using namespace quillar::DocumentStructureEstimator;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A 10 pt line with one unit per UTF-16 unit, 6 pt apart from `left`.
Line makeLine(std::u16string text, double left, double baseline, bool mono) {
    Line line;
    line.pageHeight = 792;
    line.fontSize = 10;
    line.baseline = baseline;
    line.quad = AnnotationPosition::fromRect(Rect(left, baseline - 3, 6 * double(text.size()), 12), 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        UnitGeometry unit;
        if (text[i] != u' ') unit = {left + 6 * double(i), left + 6 * double(i + 1), baseline, 10, FaceClass::text, false, mono};
        line.units.push_back(unit);
    }
    line.text = std::move(text);
    return line;
}

const std::u16string codeRows[] = {u"def train(model, data):", u"    for batch in data.loader():",
                                   u"        loss = model.step(batch)", u"        log_metrics(loss, step=i)",
                                   u"    return model"};

std::vector<Line> listing(std::size_t rows, double top) {
    std::vector<Line> lines;
    for (std::size_t r = 0; r < rows; ++r) {
        const auto& text = codeRows[r % 5];
        std::size_t indent = text.find_first_not_of(u' ');
        lines.push_back(makeLine(text.substr(indent), 72 + 6 * double(indent), top - 11 * double(r), true));
    }
    return lines;
}

std::vector<Line> ordinaryPage() {
    std::vector<Line> lines;
    for (int r = 0; r < 30; ++r)
        lines.push_back(makeLine(u"The model reaches the reported accuracy after a few epochs of training.", 72,
                                 720 - 11 * r, false));
    auto code = listing(15, 380);
    lines.insert(lines.end(), code.begin(), code.end());
    for (int r = 0; r < 15; ++r)
        lines.push_back(makeLine(u"We describe the data and the evaluation protocol in the next section.", 72,
                                 200 - 11 * r, false));
    return lines;
}

// Short code lines in columns just apart enough to stay separate runs, with as many prose lines beside them.
std::vector<Line> crowdedPage(double columnStep, int columns) {
    std::vector<Line> lines;
    for (std::size_t i = 0; lines.size() < pageLineLimit; ++i) {
        double baseline = 780 - 1.5 * double(i);
        for (int c = 0; c < columns && lines.size() < pageLineLimit; ++c)
            lines.push_back(makeLine(u"x=f(y);", columnStep * c, baseline, true));
        for (int c = 0; c < columns && lines.size() < pageLineLimit; ++c)
            lines.push_back(makeLine(u"and so on", 5000 + 60 * c, baseline, false));
    }
    return lines;
}

}  // namespace

int main() {
    std::vector<std::u16string> pieces;
    for (int k = 0; k < 2000; ++k) {
        pieces.push_back(codeRows[k % 5]);
        pieces.push_back(u"The model reaches the reported accuracy after a few epochs of training.");
    }
    auto start = std::chrono::steady_clock::now();
    std::size_t code = 0;
    for (const auto& piece : pieces) code += codeLineCues(piece, true, true).readsAsCode;
    std::printf("codeLineCues: %.0f pieces/s (%zu code)\n", double(pieces.size()) / secondsSince(start), code);

    auto rows = listing(60, 720);
    start = std::chrono::steady_clock::now();
    bool onGrid = false;
    for (int k = 0; k < 20; ++k) onGrid = listingText(rows).isOnGrid;
    std::printf("listingText: %.1f listings/s of 60 rows (on grid %d)\n", 20 / secondsSince(start), int(onGrid));

    auto page = ordinaryPage();
    start = std::chrono::steady_clock::now();
    std::int64_t runs = 0;
    for (int k = 0; k < 50; ++k) {
        auto lines = page;
        detectListingRuns(lines, runs);
    }
    std::printf("detectListingRuns: %.1f pages/s of %zu lines (%lld runs)\n", 50 / secondsSince(start), page.size(),
                (long long)runs);

    for (auto [step, columns] : {std::pair{50.0, 40}, std::pair{50.0, 200}, std::pair{200.0, 400}}) {
        auto crowded = crowdedPage(step, columns);
        runs = 0;
        start = std::chrono::steady_clock::now();
        detectListingRuns(crowded, runs);
        std::printf("detectListingRuns: %.2f s for one page of %zu lines in %d columns (%lld runs)\n",
                    secondsSince(start), crowded.size(), columns, (long long)runs);
    }
    return 0;
}

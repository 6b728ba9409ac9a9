// Throughput of the estimator's text passes on generated pages: word counts and hyphen vocabulary (lines per
// second), and overlaid-text detection on ordinary pages (pages per second) and on one page at the line limit, the
// worst a crafted text layer can ask of the pairwise comparisons. Prints one line per measure.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/text/OverlaidText.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

using namespace quillar;
using namespace quillar::DocumentStructureEstimator;

namespace {

// Word-like text of about 80 characters that differs from line to line.
std::u16string lineText(std::uint32_t seed) {
    std::u16string text;
    std::uint32_t state = seed * 2654435761u + 1;
    while (text.size() < 80) {
        state = state * 1664525u + 1013904223u;
        std::size_t length = 2 + (state >> 28) % 8;
        for (std::size_t k = 0; k < length; ++k) {
            state = state * 1664525u + 1013904223u;
            text.push_back(char16_t(u'a' + (state >> 24) % 26));
        }
        text.push_back(state % 9 == 0 ? u'-' : u' ');
    }
    return text;
}

std::vector<Line> pageLines(std::int64_t pageIndex, std::size_t count) {
    std::vector<Line> lines;
    for (std::size_t i = 0; i < count; ++i) {
        Line line;
        line.pageIndex = pageIndex;
        line.pageHeight = 792;
        line.fontSize = 10;
        line.text = lineText(std::uint32_t(pageIndex * 100'003 + std::int64_t(i)));
        double bottom = 720 - 11 * double(i % 60);
        line.quad = AnnotationPosition::fromRect(Rect(72 + 240 * double(i / 60 % 2), bottom, 230, 11), pageIndex + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::vector<std::vector<Line>> pages;
    for (std::int64_t p = 0; p < 100; ++p) pages.push_back(pageLines(p, 120));
    std::vector<Line> all;
    for (const auto& page : pages) all.insert(all.end(), page.begin(), page.end());

    auto start = std::chrono::steady_clock::now();
    std::int64_t words = 0;
    for (const auto& line : all) words += proseWordCount(line.text);
    std::printf("proseWordCount: %.0f lines/s (%lld words)\n", double(all.size()) / secondsSince(start), (long long)words);

    start = std::chrono::steady_clock::now();
    auto vocabulary = buildHyphenVocabulary(all);
    std::printf("buildHyphenVocabulary: %.0f lines/s (%zu words)\n", double(all.size()) / secondsSince(start),
                vocabulary.words.size());

    start = std::chrono::steady_clock::now();
    auto found = findOverlaidLines(pages);
    std::printf("findOverlaidLines: %.1f pages/s of %zu lines\n", double(pages.size()) / secondsSince(start),
                pages[0].size());

    start = std::chrono::steady_clock::now();
    found = findOverlaidLines({pageLines(0, pageLineLimit)});
    std::printf("findOverlaidLines: %.2f s for one page of %zu lines\n", secondsSince(start), pageLineLimit);
    return 0;
}

// Throughput of the document-level end of the estimator on generated papers: the references pass, block assembly
// (with the inline-math spans and line crops of every block) and the citation mentions, in pages per second, on a
// 30-page two-column paper and on a 500-page book whose long reference list exercises the numbering look-ahead.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/blocks/BlockAssembly.h"
#include "Quillar/structure/estimator/blocks/CitationMentions.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/blocks/ReferenceSections.h"

using namespace quillar;
using namespace quillar::DocumentStructureEstimator;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A line with one unit per UTF-16 unit, 5 pt apart, on its baseline.
Line makeLine(const std::u16string& text, std::int64_t page, double left, double baseline, double size,
              std::int64_t start) {
    Line line;
    line.pageIndex = page;
    line.pageHeight = 792;
    line.fontSize = size;
    line.baseline = baseline;
    line.columnWidth = 240;
    line.startCharacterIndex = start;
    line.quad = AnnotationPosition::fromRect(Rect(left, baseline - 0.3 * size, 5 * double(text.size()), 1.2 * size),
                                             page + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        UnitGeometry unit;
        if (text[i] != u' ') unit = {left + 5 * double(i), left + 5 * double(i + 1), baseline, size, FaceClass::text};
        line.units.push_back(unit);
    }
    line.text = text;
    return line;
}

struct Paper {
    std::vector<Line> lines;
    std::vector<LineRole> roles;
    std::int64_t pages = 0;
};

Paper generatePaper(std::int64_t bodyPages, std::int64_t referencePages) {
    Paper paper;
    std::int64_t figure = 0, reference = 0;
    auto add = [&](const std::u16string& text, std::int64_t page, double left, double baseline, double size,
                   LineRole role) {
        const std::int64_t start = paper.lines.empty() || paper.lines.back().pageIndex != page
                                       ? 0
                                       : paper.lines.back().startCharacterIndex + std::int64_t(paper.lines.back().text.size()) + 1;
        paper.lines.push_back(makeLine(text, page, left, baseline, size, start));
        paper.roles.push_back(role);
    };
    for (std::int64_t page = 0; page < bodyPages; ++page) {
        for (double left : {72.0, 320.0}) {
            double y = 740;
            for (int row = 0; row < 45; ++row, y -= 14) {
                if (row % 15 == 0) {
                    add(utf16(std::to_string(row / 15 + 1) + " Section heading"), page, left, y, 12, LineRole::heading);
                } else if (row % 15 == 14) {
                    add(utf16("Figure " + std::to_string(++figure) + ": The error on the data."), page, left, y, 10,
                        LineRole::caption);
                } else {
                    add(utf16("the method as in Figure " + std::to_string(figure + 1) + " and [" +
                              std::to_string(row % 40 + 1) + "] holds"),
                        page, left, y, 10, LineRole::paragraph);
                }
            }
        }
    }
    for (std::int64_t page = bodyPages; page < bodyPages + referencePages; ++page) {
        double y = 740;
        if (page == bodyPages) add(u"References", page, 72, y, 12, LineRole::heading), y -= 14;
        for (; y > 60; y -= 14)
            add(utf16("[" + std::to_string(++reference % 1000) + "] A. Smith. A paper title. Journal, 2019."), page, 72,
                y, 10, LineRole::paragraph);
    }
    paper.pages = bodyPages + referencePages;
    return paper;
}

std::optional<Rect> fakeBounds(std::int64_t, std::int64_t first, std::int64_t last) {
    return Rect(double(first), 0, double(last - first + 1), 10);
}

void run(const char* name, const Paper& paper, int repeats) {
    const double body = bodyFontSize(paper.lines);
    auto start = std::chrono::steady_clock::now();
    ReferenceSections sections;
    for (int r = 0; r < repeats; ++r) sections = markReferenceSections(paper.lines, paper.roles, body);
    std::printf("%s markReferenceSections: %.0f pages/s (%zu entries)\n", name,
                double(paper.pages * repeats) / secondsSince(start),
                std::size_t(std::count(sections.referenceFlags.begin(), sections.referenceFlags.end(), true)));

    start = std::chrono::steady_clock::now();
    AssembledBlocks assembled;
    for (int r = 0; r < repeats; ++r) assembled = assembleBlocks(paper.lines, paper.roles, sections);
    std::printf("%s assembleBlocks: %.0f pages/s (%zu blocks)\n", name,
                double(paper.pages * repeats) / secondsSince(start), assembled.blocks.size());

    start = std::chrono::steady_clock::now();
    std::size_t mentions = 0;
    for (int r = 0; r < repeats; ++r)
        mentions = citationMentions(paper.lines, assembled.roles, assembled.blocks, fakeBounds).size();
    std::printf("%s citationMentions: %.0f pages/s (%zu mentions)\n", name,
                double(paper.pages * repeats) / secondsSince(start), mentions);
}

}  // namespace

int main() {
    run("30-page paper", generatePaper(28, 2), 5);
    run("500-page book", generatePaper(440, 60), 1);
    return 0;
}

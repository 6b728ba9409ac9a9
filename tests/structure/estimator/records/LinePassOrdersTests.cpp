#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Cluster;
using estimator::Line;

Line lineAt(double left, double top, double bottom, std::u16string text = u"") {
    Line line;
    line.text = std::move(text);
    line.quad = {{left, top}, {left + 100, bottom}, 1};
    line.fontSize = 10;
    return line;
}

std::vector<std::u16string> texts(const std::vector<Line>& lines) {
    std::vector<std::u16string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(LinePassOrders, PatternsAndSets) {
    const Regex& nameValue = estimator::nameValuePattern();
    EXPECT_TRUE(nameValue.hasMatch(u"alpha=0.5"));
    EXPECT_FALSE(nameValue.hasMatch(u"a = b"));
    EXPECT_FALSE(nameValue.hasMatch(u"a=b=c"));
    const Regex& leader = estimator::tocLeaderPattern();
    EXPECT_TRUE(leader.hasMatch(u"Introduction . . ....... 12"));
    EXPECT_TRUE(leader.hasMatch(u"序論・・・・\u3000１２"));
    EXPECT_FALSE(leader.hasMatch(u"Wait... 12"));
    EXPECT_FALSE(leader.hasMatch(u"Introduction ...... 12 more"));
    EXPECT_EQ(estimator::scriptMarkSymbols().size(), 12u);
    EXPECT_EQ(estimator::trailingPunctuation().size(), 5u);
}

// The cluster walk as a plain recursion, for comparison with the stack-based one.
void emitRecursively(std::int64_t id, std::size_t start, const std::map<std::int64_t, Cluster>& clusters,
                     std::set<std::int64_t>& visited, const std::vector<Line>& lines, std::set<std::size_t>& emitted,
                     std::vector<Line>& output) {
    auto found = clusters.find(id);
    if (found == clusters.end()) return;
    visited.insert(id);
    const Cluster& cluster = found->second;
    double reference = lines[start].left() - lines[start].columnIndent;
    for (std::size_t i = start + 1; std::int64_t(i) < cluster.lastIndex; ++i) {
        if (emitted.contains(i)) continue;
        const Line& line = lines[i];
        if (!(std::abs(line.left() - line.columnIndent - reference) < 1)) continue;
        if (line.equationCluster) {
            auto nested = clusters.find(*line.equationCluster);
            if (visited.contains(*line.equationCluster) || nested == clusters.end()) continue;
            if (cluster.top <= (nested->second.top + nested->second.bottom) / 2)
                emitRecursively(*line.equationCluster, i, clusters, visited, lines, emitted, output);
        } else if (!line.isInlineTail && cluster.top <= (line.top() + line.bottom()) / 2) {
            output.push_back(line);
            emitted.insert(i);
            for (std::size_t k = i + 1; std::int64_t(k) < cluster.lastIndex; ++k) {
                if (!lines[k].isInlineTail || lines[k].equationCluster || emitted.contains(k)) break;
                output.push_back(lines[k]);
                emitted.insert(k);
            }
        }
    }
    output.insert(output.end(), cluster.members.begin(), cluster.members.end());
}

TEST(LinePassOrders, EquationClusterEmitsLinesAboveItThenItsMembers) {
    // Line 0 starts cluster 1; line 1 stands at its indentation above it, with a tail; line 3 is 1.0 point off;
    // line 4 is 0.9 points off and comes out.
    std::vector<Line> lines{lineAt(100, 500, 490, u"start"), lineAt(100, 530, 520, u"above"),
                            lineAt(300, 530, 520, u"tail"), lineAt(101, 530, 520, u"off by 1.0"),
                            lineAt(100.9, 530, 520, u"off by 0.9"), lineAt(100, 400, 390, u"below")};
    lines[0].equationCluster = 1;
    lines[2].isInlineTail = true;
    std::map<std::int64_t, Cluster> clusters{{1, Cluster{{lineAt(100, 500, 490, u"member")}, 6, 510, 480}}};
    std::set<std::int64_t> visited;
    std::set<std::size_t> emitted;
    std::vector<Line> output;
    estimator::emitEquationCluster(1, 0, clusters, visited, lines, emitted, output);
    EXPECT_EQ(texts(output), (std::vector<std::u16string>{u"above", u"tail", u"off by 0.9", u"member"}));
    EXPECT_EQ(emitted, (std::set<std::size_t>{1, 2, 4}));
    EXPECT_EQ(visited, std::set<std::int64_t>{1});

    output.clear();
    estimator::emitEquationCluster(7, 0, clusters, visited, lines, emitted, output);
    EXPECT_TRUE(output.empty()) << "an unknown cluster emits nothing, not even members";
    EXPECT_FALSE(visited.contains(7));
}

TEST(LinePassOrders, EquationClustersMatchTheRecursiveWalk) {
    std::mt19937 random(105);
    for (int trial = 0; trial < 300; ++trial) {
        std::size_t count = 4 + random() % 12;
        std::vector<Line> lines;
        std::map<std::int64_t, Cluster> clusters;
        for (std::size_t i = 0; i < count; ++i) {
            double top = 100 + double(random() % 50);
            Line line = lineAt(100 + 0.5 * double(random() % 4), top, top - 8, utf16(std::to_string(i)));
            line.isInlineTail = random() % 4 == 0;
            if (random() % 3 == 0) line.equationCluster = 1 + std::int64_t(random() % 5);
            lines.push_back(line);
        }
        for (std::int64_t id = 1; id <= 4; ++id) {
            double top = 100 + double(random() % 50);
            clusters[id] = Cluster{{lineAt(0, 0, 0, u"m" + utf16(std::to_string(id)))},
                                   std::int64_t(random() % (count + 1)), top, top - double(random() % 20)};
        }
        std::set<std::int64_t> visitedA, visitedB;
        std::set<std::size_t> emittedA, emittedB;
        std::vector<Line> outputA, outputB;
        std::int64_t id = 1 + std::int64_t(random() % 5);
        std::size_t start = random() % count;
        estimator::emitEquationCluster(id, start, clusters, visitedA, lines, emittedA, outputA);
        emitRecursively(id, start, clusters, visitedB, lines, emittedB, outputB);
        ASSERT_EQ(texts(outputA), texts(outputB)) << trial;
        ASSERT_EQ(emittedA, emittedB) << trial;
        ASSERT_EQ(visitedA, visitedB) << trial;
    }
}

TEST(LinePassOrders, DeeplyNestedClustersDoNotExhaustTheStack) {
    // Line i starts cluster i + 1, whose stretch holds line i + 1 only; every cluster reaches higher than the one
    // it sits in, so each nests the next.
    constexpr std::int64_t depth = 100'000;
    std::vector<Line> lines(depth);
    std::map<std::int64_t, Cluster> clusters;
    for (std::int64_t id = 1; id <= depth; ++id) {
        lines[std::size_t(id - 1)].equationCluster = id;
        Cluster cluster{{}, id + 1, 10.0 * double(id), 10.0 * double(id) - 5};
        if (id == 1 || id == depth) cluster.members.push_back(lineAt(0, 0, 0, utf16(std::to_string(id))));
        clusters[id] = std::move(cluster);
    }
    std::set<std::int64_t> visited;
    std::set<std::size_t> emitted;
    std::vector<Line> output;
    estimator::emitEquationCluster(1, 0, clusters, visited, lines, emitted, output);
    EXPECT_EQ(texts(output), (std::vector<std::u16string>{utf16(std::to_string(depth)), u"1"}));
    EXPECT_EQ(visited.size(), std::size_t(depth));
}

TEST(LinePassOrders, BaselineSearchesAndOrders) {
    std::vector<Line> lines{lineAt(50, 710, 698), lineAt(40, 700, 688), lineAt(30, 690, 678)};
    lines[0].baseline = 700;
    lines[1].baseline = 690;
    lines[2].baseline = 680;
    std::vector<std::size_t> byBaseline{0, 1, 2};
    using Range = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(estimator::rowsNearBaseline(byBaseline, lines, 690, 5), (Range{1, 2}));
    EXPECT_EQ(estimator::rowsNearBaseline(byBaseline, lines, 690, 10), (Range{0, 3}));
    EXPECT_EQ(estimator::rowsNearBaseline(byBaseline, lines, 695, 1), (Range{1, 1})) << "empty, at the insertion point";
    EXPECT_EQ(estimator::rowsNearBaseline({}, lines, 690, 5), (Range{0, 0}));

    std::vector<std::size_t> order{2, 1, 0};
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) { return estimator::baselineReadingOrder(lines, a, b); });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) { return estimator::leftEdgeOrder(lines, a, b); });
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 0}));

    Line sized = lineAt(0, 710, 698);
    sized.baseline = 700.9;
    for (auto [size, shares] : {std::pair{12.5, true}, {12.6, false}, {8.0, true}, {7.9, false}}) {
        sized.fontSize = size;
        EXPECT_EQ(estimator::sharesBaselineBand(sized, 10, 700), shares) << size;
    }
    sized.fontSize = 10;
    sized.baseline = 701.1;
    EXPECT_FALSE(estimator::sharesBaselineBand(sized, 10, 700));
    sized.baseline.reset();
    EXPECT_FALSE(estimator::sharesBaselineBand(sized, 10, 700));
}

TEST(LinePassOrders, BandReadingOrder) {
    // Band 500 ± 1: one line above, two inside (one of them without a baseline), one below.
    std::vector<Line> lines{lineAt(300, 520, 508), lineAt(200, 510, 498), lineAt(100, 520, 508), lineAt(150, 0, 0),
                            lineAt(10, 480, 470)};
    lines[0].baseline = 500.5;  // inside
    lines[1].baseline = 490;    // below
    lines[2].baseline = 510;    // above
    lines[4].baseline = 508;    // above, lower than line 2
    // Line 3 has no baseline: inside, placed by its left edge. Line 0's first inked unit lies at 120.03, left of it.
    lines[0].units = {estimator::UnitGeometry{}, estimator::UnitGeometry{120.03, 125, 500.5, 10}};
    std::vector<std::size_t> order{0, 1, 2, 3, 4};
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) {
        return estimator::bandReadingOrder(lines, 500, 10, a, b);
    });
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 4, 0, 3, 1}));
    EXPECT_DOUBLE_EQ(estimator::firstInkLeftEdge(lines[0]), 120.05);
    EXPECT_DOUBLE_EQ(estimator::firstInkLeftEdge(lineAt(-3.025, 0, 0)), -3.05) << "halves away from zero";
}

TEST(LinePassOrders, ReadingAndInkLeftOrders) {
    // Equal tops go by left edge, equal tops and lefts by index.
    std::vector<Line> lines{lineAt(200, 700, 690), lineAt(100, 700, 690), lineAt(100, 720, 710), lineAt(100, 700, 690)};
    std::vector<std::size_t> order{3, 0, 1, 2};
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) { return estimator::readingOrderOfLines(lines, a, b); });
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 1, 3, 0}));

    // Ink lefts 100.01 and 100.02 are one twentieth apart from nothing: both 100.00, so the index decides; a unit
    // with a glyph moves line 2's ink right of its box.
    lines = {lineAt(100.02, 0, 0), lineAt(100.01, 0, 0), lineAt(90, 0, 0), lineAt(100.04, 0, 0)};
    lines[2].units = {estimator::UnitGeometry{}, estimator::UnitGeometry{101, 105, 0, 10}};
    order = {2, 3, 1, 0};
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) { return estimator::inkLeftOrder(lines, a, b); });
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 3, 2}));
}

// A running head at top 760 on each page, with body lines from 700 down; `crowded` pages get a body line that
// reaches up to the head.
struct RunningHeadPages {
    std::vector<Line> lines;
    std::vector<estimator::Row> rows;
    std::map<std::int64_t, std::vector<std::size_t>> bodyByPage;

    RunningHeadPages(int pageCount, std::set<int> crowded) {
        estimator::Row row{u"JOURNAL", 760, {}, {}};
        for (int page = 0; page < pageCount; ++page) {
            Line head = lineAt(72, 760, 750, u"JOURNAL");
            head.pageIndex = page;
            row.indices.push_back(std::int64_t(lines.size()));
            row.pages.insert(page);
            lines.push_back(head);
            Line body = crowded.contains(page) ? lineAt(72, 748, 738) : lineAt(72, 700, 690);
            body.pageIndex = page;
            bodyByPage[page].push_back(lines.size());
            lines.push_back(body);
        }
        rows.push_back(row);
    }
    bool clear() {
        std::vector<std::optional<bool>> memo(rows.size());
        return estimator::isRowClearOfBody(0, memo, rows, lines, bodyByPage);
    }
};

TEST(LinePassOrders, RowClearOfBody) {
    EXPECT_FALSE(RunningHeadPages(2, {}).clear()) << "two pages are never enough";
    EXPECT_TRUE(RunningHeadPages(3, {}).clear());
    EXPECT_TRUE(RunningHeadPages(3, {2}).clear()) << "2 of 3 clear";
    EXPECT_FALSE(RunningHeadPages(3, {1, 2}).clear());

    // The memo answers later calls without looking again.
    RunningHeadPages pages(3, {});
    std::vector<std::optional<bool>> memo(1);
    EXPECT_TRUE(estimator::isRowClearOfBody(0, memo, pages.rows, pages.lines, pages.bodyByPage));
    pages.bodyByPage.clear();
    EXPECT_TRUE(estimator::isRowClearOfBody(0, memo, pages.rows, pages.lines, pages.bodyByPage));
    EXPECT_EQ(memo[0], true);
}

TEST(LinePassOrders, RecursAtSameHeight) {
    std::vector<Line> lines{lineAt(72, 700, 690, u"RUNNING HEAD"), lineAt(72, 300, 290)};
    std::map<std::size_t, std::u16string> signatureOf{{0, u"RUNNING HEAD"}};
    std::map<std::u16string, std::vector<estimator::SignatureOccurrence>> occurrences{
        {u"RUNNING HEAD", {{1, 700}, {2, 701}, {3, 703.5}}}};
    EXPECT_FALSE(estimator::recursAtSameHeight(0, signatureOf, occurrences, lines));
    occurrences[u"RUNNING HEAD"].push_back({3, 697});
    EXPECT_TRUE(estimator::recursAtSameHeight(0, signatureOf, occurrences, lines));
    occurrences[u"RUNNING HEAD"] = {{1, 700}, {1, 700.5}, {2, 700}};
    EXPECT_FALSE(estimator::recursAtSameHeight(0, signatureOf, occurrences, lines)) << "distinct pages count";
    EXPECT_FALSE(estimator::recursAtSameHeight(1, signatureOf, occurrences, lines)) << "no signature";
}

}  // namespace
}  // namespace quillar

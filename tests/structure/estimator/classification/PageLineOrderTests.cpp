#include <gtest/gtest.h>

#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/PageLineOrder.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;

// Lines of the column that starts at x 50, unless told otherwise.
LineFixture lineAt(std::u16string text, double left, double right, double top, double size = 10,
                   double columnLeft = 50) {
    return std::move(LineFixture(std::move(text), {left, top - size, right - left, size}, size).with([&](Line& l) {
        l.columnIndent = left - columnLeft;
    }));
}

LineFixture tailAt(std::u16string text, double left, double right, double top, double size = 7) {
    return std::move(lineAt(std::move(text), left, right, top, size).inlineTail());
}

std::vector<std::u16string> texts(const std::vector<Line>& lines) {
    std::vector<std::u16string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(PageLineOrderTest, TailsFollowTheirHostsInSatelliteOrder) {
    std::vector<Line> lines{
        lineAt(u"host", 50, 200, 700).baseline(692), lineAt(u"next", 50, 200, 680),
        tailAt(u"sub", 210, 220, 690).baseline(688).withUnits(),   // lowered, right of the host
        tailAt(u"sup", 210, 220, 700).baseline(697).withUnits(),   // raised at the same x
    };
    EXPECT_EQ(texts(estimator::attachInlineTails(lines)), (std::vector<std::u16string>{u"host", u"sup", u"sub", u"next"}));
}

TEST(PageLineOrderTest, HostSearchesInTurn) {
    // A stacked tail whose row has no head stays put, though a line beside it would do.
    std::vector<Line> stacked{lineAt(u"beside", 50, 200, 700), lineAt(u"next", 50, 200, 680),
                              tailAt(u"t", 210, 220, 698).with([](Line& l) { l.stackedRow = 3; })};
    EXPECT_EQ(estimator::hostOfInlineTail(2, stacked), std::nullopt);
    // The head of the stacked row may belong to an equation cluster; a clustered tail may not head it.
    stacked[0].stackedRow = 3;
    stacked[0].equationCluster = 1;
    EXPECT_EQ(estimator::hostOfInlineTail(2, stacked), 0u);
    stacked[0].isInlineTail = true;
    EXPECT_EQ(estimator::hostOfInlineTail(2, stacked), std::nullopt);

    // An owner row that matches nothing falls back to the overlap search; equal rises go to the earlier line.
    std::vector<Line> overlap{lineAt(u"first", 50, 200, 700), lineAt(u"second", 50, 200, 700),
                              lineAt(u"starts right of the tail", 230, 300, 700),
                              tailAt(u"t", 210, 220, 698).with([](Line& l) { l.ownerRow = 9; })};
    EXPECT_EQ(estimator::hostOfInlineTail(3, overlap), 0u);

    // A clustered inline tail is no tail: it may host by the geometric searches.
    std::vector<Line> clustered{lineAt(u"clustered", 50, 200, 700).inlineTail().with([](Line& l) {
                                    l.equationCluster = 2;
                                }),
                                tailAt(u"t", 210, 220, 698)};
    EXPECT_EQ(estimator::hostOfInlineTail(1, clustered), 0u);
    EXPECT_EQ(estimator::hostOfInlineTail(0, clustered), std::nullopt);
}

TEST(PageLineOrderTest, BaselineSearchSkipsHostsWhoseGlyphsCoverTheTail) {
    // The tail sits below both rows' boxes; only the baseline search can find it.
    std::vector<Line> lines{lineAt(u"covering glyphs", 50, 250, 700).baseline(692).withUnits(),
                            lineAt(u"short", 50, 100, 702).baseline(694).withUnits(),
                            tailAt(u"ij", 180, 190, 688).baseline(686).withUnits()};
    EXPECT_EQ(estimator::hostOfInlineTail(2, lines), 1u);
    // Without units the tail's span is its box.
    lines[2].units.clear();
    EXPECT_EQ(estimator::hostOfInlineTail(2, lines), 1u);
    auto ordered = estimator::attachInlineTails(lines);
    EXPECT_EQ(texts(ordered), (std::vector<std::u16string>{u"covering glyphs", u"short", u"ij"}));
    EXPECT_EQ(ordered.size(), lines.size());
}

TEST(PageLineOrderTest, ClusterLinesComeTogetherAfterTheLinesAboveThem) {
    auto clustered = [](std::u16string text, double left, double top, std::int64_t id) {
        return lineAt(std::move(text), left, left + 100, top, 10, 80).with([id](Line& l) {
            l.equationCluster = id;
        }).line();
    };
    std::vector<Line> lines{
        clustered(u"eq a", 80, 600, 1),
        lineAt(u"above at the indent", 80, 180, 610, 10, 80),  // in the stretch, at the cluster's indentation, above it
        lineAt(u"beside, lower", 80, 180, 590, 10, 80),        // in the stretch but lower than its top: stays after
        lineAt(u"other column", 300, 400, 620, 10, 300),  // in the stretch, another column
        clustered(u"eq b", 80, 580, 1),
        lineAt(u"after", 80, 180, 560, 10, 80),
    };
    EXPECT_EQ(texts(estimator::gatherEquationClusters(lines)),
              (std::vector<std::u16string>{u"above at the indent", u"eq a", u"eq b", u"beside, lower", u"other column",
                                           u"after"}));
    std::vector<Line> none{lineAt(u"a", 0, 10, 10), lineAt(u"b", 0, 10, 20)};
    EXPECT_EQ(estimator::gatherEquationClusters(none), none);
    EXPECT_EQ(estimator::attachInlineTails(none), none);
}

}  // namespace
}  // namespace quillar

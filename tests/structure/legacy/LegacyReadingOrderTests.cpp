#include <gtest/gtest.h>

#include "Quillar/structure/legacy/ShippedStructure11/classification/ReadingOrder.h"
#include "tests/structure/legacy/LegacyLineFixture.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using test::makeLine;
using test::textsOf;

// A two-column page with a full-width title and a full-width figure between two bands, in the interleaved order a
// page's text may arrive in.
std::vector<Line> twoColumnPage(const std::string& leftWord, const std::string& rightWord) {
    auto left = [&](int n, double top) { return makeLine(leftWord + std::to_string(n), 72, top, 290, top - 10); };
    auto right = [&](int n, double top) { return makeLine(rightWord + std::to_string(n), 322, top, 540, top - 10); };
    return {right(1, 700), left(1, 700),  right(2, 686), left(2, 686), makeLine("figure", 72, 600, 540, 590),
            left(3, 672),  right(3, 672), left(4, 560),  right(4, 560), makeLine("title", 72, 760, 540, 745),
            right(5, 546), left(5, 546)};
}

TEST(LegacyReadingOrder, TwoColumnsReadBandByBand) {
    EXPECT_EQ(textsOf(orderTwoColumnPage(twoColumnPage("L", "R"))),
              (std::vector<std::string>{"title", "L1", "L2", "L3", "R1", "R2", "R3", "figure", "L4", "L5", "R4",
                                        "R5"}));
    // Arabic letters outnumber the others: the right column of each band comes first.
    auto arabic = orderTwoColumnPage(twoColumnPage("نص", "كلام"));
    EXPECT_EQ(arabic[1].text, "كلام1");
    EXPECT_EQ(arabic[4].text, "نص1");
    EXPECT_EQ(arabic[7].text, "figure");
}

TEST(LegacyReadingOrder, PagesWithoutTwoColumnsKeepTheirOrder) {
    std::vector<Line> single;
    for (int i = 0; i < 8; ++i) single.push_back(makeLine("wide" + std::to_string(i), 72, 700 - 14.0 * i, 540, 690 - 14.0 * i));
    std::swap(single[2], single[5]);
    EXPECT_EQ(textsOf(orderTwoColumnPage(single)), textsOf(single));

    const std::vector<Line> page = twoColumnPage("L", "R");
    std::vector<Line> fiveNarrow(page.begin(), page.begin() + 6);  // five narrow lines and the figure
    fiveNarrow.push_back(page[9]);
    EXPECT_EQ(textsOf(orderTwoColumnPage(fiveNarrow)), textsOf(fiveNarrow));

    // Two groups of narrow lines whose gap lies in the outer fifth of the page's span: no gutter.
    std::vector<Line> outer;
    for (int i = 0; i < 3; ++i) {
        outer.push_back(makeLine("a", 100, 700 - 14.0 * i, 110, 690 - 14.0 * i));
        outer.push_back(makeLine("b", 155, 700 - 14.0 * i, 165, 690 - 14.0 * i));
    }
    EXPECT_FALSE(columnGutter(outer, 100, 440));
    outer.push_back(makeLine("wide", 100, 640, 540, 630));
    EXPECT_EQ(textsOf(orderTwoColumnPage(outer)), textsOf(outer));
}

TEST(LegacyReadingOrder, InlineTailsFollowTheirHost) {
    Line low = makeLine("low host", 72, 498, 280, 489);
    Line high = makeLine("high host", 72, 505, 280, 488);
    Line second = makeLine("second tail", 330, 500, 360, 490);
    Line first = makeLine("first tail", 300, 500, 320, 490);
    Line elsewhere = makeLine("other column", 350, 500, 380, 490);
    for (Line* tail : {&second, &first, &elsewhere}) tail->isInlineTail = true;
    second.columnIndent = 258;
    first.columnIndent = 228;
    elsewhere.columnIndent = 100;  // its column edge is 250, not 72
    Line next = makeLine("next", 72, 470, 280, 460);

    // Both hosts carry the tails' row; the one whose top rises least (here 2 below the tails' top) wins.
    EXPECT_EQ(textsOf(attachInlineTails({second, high, elsewhere, next, first, low})),
              (std::vector<std::string>{"high host", "other column", "next", "low host", "first tail", "second tail"}));
    std::vector<Line> noTails{high, next};
    EXPECT_EQ(textsOf(attachInlineTails(noTails)), textsOf(noTails));
}

TEST(LegacyReadingOrder, ClusterLinesGatherAtTheFirst) {
    auto clustered = [](std::string text, std::optional<std::int64_t> cluster) {
        Line line = makeLine(std::move(text), 72, 700, 200, 690);
        line.equationCluster = cluster;
        return line;
    };
    std::vector<Line> lines{clustered("a", 1), clustered("body", std::nullopt), clustered("b", 2),
                            clustered("number of a", 1), clustered("c", 2)};
    auto gathered = gatherEquationClusters(lines);
    EXPECT_EQ(textsOf(gathered), (std::vector<std::string>{"a", "number of a", "body", "b", "c"}));
    EXPECT_EQ(gathered[1].equationCluster, 1);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

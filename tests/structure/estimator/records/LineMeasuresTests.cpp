#include <gtest/gtest.h>

#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;

TEST(LineMeasures, BodyFontSize) {
    std::u16string fifty(50, u'x');
    EXPECT_EQ(estimator::bodyFontSize(std::vector<estimator::Line>{}), 0);
    EXPECT_EQ(estimator::bodyFontSize({LineFixture(fifty, {0, 0, 10, 10}, 10), LineFixture(fifty, {0, 0, 10, 10}, 12)}),
              12);
    // An empty line counts as one character; characters are user-perceived ones.
    EXPECT_EQ(estimator::bodyFontSize({LineFixture(u"", {0, 0, 10, 10}, 9), LineFixture(u"", {0, 0, 10, 10}, 9),
                                       LineFixture(u"e\u0301", {0, 0, 10, 10}, 11)}),
              9);
    // Over pages, every page's lines count together.
    const std::vector<std::vector<estimator::Line>> pages{
        {LineFixture(fifty, {0, 0, 10, 10}, 10)},
        {LineFixture(fifty, {0, 0, 10, 10}, 12), LineFixture(fifty, {0, 0, 10, 10}, 10)}};
    EXPECT_EQ(estimator::bodyFontSize(pages), 10);
}

TEST(LineMeasures, InkBoxFromUnitsOrQuad) {
    // "ab cd": four visible units. Three sized units cover enough of them (2 × 3 ≥ 4), one does not.
    estimator::Line line = LineFixture(u"ab cd", {100, 500, 50, 20}, 10).baseline(504).withUnits();
    line.units[4] = {};
    auto fromUnits = estimator::inkBox(line);
    EXPECT_DOUBLE_EQ(fromUnits.minX(), 100);
    EXPECT_DOUBLE_EQ(fromUnits.maxX(), 140);  // units of 10 points; the space has none
    EXPECT_DOUBLE_EQ(fromUnits.minY(), 504 - 3);
    EXPECT_DOUBLE_EQ(fromUnits.height(), 12);

    line.units[1] = {};
    line.units[3] = {};
    auto fromQuad = estimator::inkBox(line);
    EXPECT_EQ(fromQuad, Rect(100, 500, 50, 20));

    // A unit with a negative advance has no width.
    estimator::Line backwards = LineFixture(u"a", {0, 0, 10, 10}, 10).withUnits();
    backwards.units[0].x1 = backwards.units[0].x0 - 5;
    EXPECT_DOUBLE_EQ(estimator::inkBox(backwards).width(), 0);
}

TEST(LineMeasures, CJKLetters) {
    EXPECT_EQ(estimator::cjkLetters(u"漢字、かな abc"), u"漢字かな");
    EXPECT_EQ(estimator::cjkLetters(u""), u"");
    EXPECT_EQ(estimator::cjkLetterCount(u"漢字、かな abc"), 4);
}

}  // namespace
}  // namespace quillar

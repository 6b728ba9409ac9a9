#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/ReadingDirection.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;
using Indices = std::vector<std::size_t>;

TEST(ReadingDirection, PageReadsRightToLeftOnlyWithMoreHebrewOrArabicLetters) {
    struct Case {
        std::vector<std::u16string> texts;
        bool rightToLeft;
    };
    const Case cases[] = {
        {{u"The results of the study", u"as the proverb says: «العلم نور»"}, false},
        {{u"abc", u"عرب 123"}, false},  // equal counts; digits are no letters
        {{u"مقدمة البحث", u"see Table 1"}, true},
        {{u"שלום עולם"}, true},
        {{u"12 + 3 = 15"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::vector<Line> lines;
        for (const auto& text : c.texts) lines.push_back(LineFixture(text, {72, 700, 200, 12}, 10));
        EXPECT_EQ(estimator::pageReadsRightToLeft(lines), c.rightToLeft) << (c.texts.empty() ? "" : utf8(c.texts[0]));
    }
}

TEST(ReadingDirection, SatellitesByInkThenBandAroundTheHost) {
    Line host = LineFixture(u"x", {100, 697, 6, 12}, 10).baseline(700).withUnits();
    auto at = [](double left, double baseline) {
        return LineFixture(u"2", {left, baseline - 2, 4, 7}, 7).baseline(baseline).withUnits().line();
    };
    // 0: subscript, 1: superscript, both at x 150; 2: a piece on the baseline at 152; 3: a superscript 0.6 sizes on.
    std::vector<Line> lines{at(150, 697), at(150, 704), at(152, 700), at(156, 704)};
    EXPECT_EQ(estimator::orderSatellites({0, 2, 1}, host, lines), (Indices{1, 2, 0}));
    EXPECT_EQ(estimator::orderSatellites({3, 0}, host, lines), (Indices{0, 3})) << "separate runs keep ink order";

    Line noBaseline = LineFixture(u"x", {100, 697, 6, 12}, 10);
    EXPECT_EQ(estimator::orderSatellites({2, 1, 0}, noBaseline, lines), (Indices{0, 1, 2}));
}

}  // namespace
}  // namespace quillar

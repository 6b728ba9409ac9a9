#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/estimator/lines/LineFacts.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::UnitGeometry;
using test::LineFixture;

TEST(LineFacts, BoldAndMathFonts) {
    struct Case {
        platform::PDFPageFont font;
        bool bold;
        bool math;
    };
    const Case cases[] = {
        {{"CMMI10", 10, false}, false, true},
        {{"Times-Bold", 10, false}, true, false},  // bold by its name alone
        {{"CMBX10", 10, false}, false, false},     // neither by name
        {{"CMBX10", 10, true}, true, false},       // the font program says bold
        {{"MSBM10", 10, false}, false, true},
        {{"STIXMath-Regular", 10, false}, false, true},
        {{"Helvetica", 10, false}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimator::isBoldFont(c.font), c.bold) << c.font.name;
        EXPECT_EQ(estimator::isMathFont(c.font.name), c.math) << c.font.name;
    }
}

TEST(LineFacts, FontFactsRoundToHalfPointsAndRefuseUnusableSizes) {
    EXPECT_EQ(estimator::fontFacts({"CMMI10", 9.74, false})->roundedSize, 9.5);
    EXPECT_EQ(estimator::fontFacts({"CMMI10", 9.75, false})->roundedSize, 10);
    auto facts = estimator::fontFacts({"Times-Bold", 9.76, false});
    ASSERT_TRUE(facts);
    EXPECT_EQ(*facts, (estimator::FontFacts{10, "Times-Bold", true, false}));
    for (double size : {0.0, -3.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_FALSE(estimator::fontFacts({"Times-Roman", size, false})) << size;
    }
}

TEST(LineFacts, CombiningMarksMoveBehindTheirBase) {
    using Swaps = std::vector<std::pair<std::int64_t, std::int64_t>>;
    struct Case {
        std::u16string text;
        std::u16string expected;
        Swaps swaps;
    };
    const Case cases[] = {
        {u"\u20D7v", u"v\u20D7", {{0, 1}}},
        {u"\u0338=", u"=\u0338", {{0, 1}}},
        {u"\u0338x", u"\u0338x", {}},  // x is no relation
        {u"\u20D7a\u20D7b", u"a\u20D7b\u20D7", {{0, 1}, {2, 3}}},
        {u"x\u20D7\u20D7y", u"x\u20D7y\u20D7", {{2, 3}}},
        {u"\u20D7", u"\u20D7", {}},
        {u"", u"", {}},
    };
    for (const auto& c : cases) {
        auto result = estimator::reorderCombiningMarks(c.text);
        EXPECT_EQ(result.text, c.expected);
        EXPECT_EQ(result.swaps, c.swaps);
    }
}

PageGlyph glyph(double x, double y, double size, int font = 0, PageGlyph::Vector direction = {1, 0},
                std::uint8_t traits = 0) {
    PageGlyph g;
    g.origin = {x, y};
    g.baseline = direction;
    g.advance = 5;
    g.size = size;
    g.font = font;
    g.traits = PageGlyph::Traits(traits);
    return g;
}

TEST(LineFacts, UnitGeometryFromTheJoin) {
    PageGlyphJoin join(PageGlyphInventory{}, u"", {});
    join.isReliable = true;
    join.inventory.fonts = {"CMR10", "CMMI10"};
    join.inventory.fontExtents = {{0.9, 0.3}, {0.2, 0.9}};  // the second reaches far below its baseline
    join.inventory.fixedPitchFonts = {false, true};
    join.inventory.glyphs = {glyph(10, 700, 10), glyph(16, 700, 10, 1), glyph(22, 700, 10, 0, {0, 1}),
                             glyph(28, 700, 0), glyph(34, 700, 10, 0, {1, 0}, PageGlyph::Traits::invisible),
                             glyph(40, 700, 10, 0, {1, 0}, PageGlyph::Traits::clippedOut), glyph(46, 700, 10, 7),
                             glyph(std::numeric_limits<double>::infinity(), 700, 10)};
    join.inventory.glyphs[0].advance = -2;  // a negative advance counts as none
    join.glyphOfCharacter = {0, 1, 2, 3, 4, 5, 6, -1, 7};
    std::vector<FaceClass> faces{FaceClass::text, FaceClass::math};

    auto units = estimator::unitGeometry(&join, faces, 0, 9);  // index 9 lies beyond the join
    ASSERT_EQ(units.size(), 10u);
    EXPECT_EQ(units[0], (UnitGeometry{10, 10, 700, 10, FaceClass::text, false, false}));
    EXPECT_EQ(units[1], (UnitGeometry{16, 21, 700, 10, FaceClass::math, true, true}));
    for (std::size_t zero : {2, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(units[zero], UnitGeometry{}) << zero;
    // A font beyond the lists: no face, not fixed-pitch, and the default extents, which never hang.
    EXPECT_EQ(units[6], (UnitGeometry{46, 51, 700, 10, FaceClass::unknown, false, false}));

    EXPECT_EQ(estimator::unitGeometry(&join, faces, 3, 3).size(), 1u);
    EXPECT_TRUE(estimator::unitGeometry(&join, faces, 4, 3).empty());
    EXPECT_TRUE(estimator::unitGeometry(nullptr, faces, 0, 3).empty());
    join.isReliable = false;
    EXPECT_TRUE(estimator::unitGeometry(&join, faces, 0, 3).empty());
}

TEST(LineFacts, MathMarksFromCharacters) {
    using F = FaceClass;
    const F u = F::unknown, m = F::math;
    struct Case {
        std::u16string text;
        std::optional<std::vector<FaceClass>> marks;
    };
    const Case cases[] = {
        {u"αx", std::vector{m, u}},
        {u"αβγ x", std::nullopt},  // Greek text: its letters are not mathematics
        {u"a \u2264 b", std::vector{u, u, m, u, u}},
        {u"\U0001D465+1", std::vector{m, m, u, u}},  // a mathematical alphanumeric marks both halves
        {u"plain", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::mathMarks(c.text), c.marks);
}

TEST(LineFacts, PrivateUseCharacters) {
    std::u16string page = u"ab\uFFFCc\uE000d\uFFFD";
    EXPECT_FALSE(estimator::holdsPrivateUseCharacters(page, 0, 1));
    EXPECT_TRUE(estimator::holdsPrivateUseCharacters(page, 1, 2));
    EXPECT_TRUE(estimator::holdsPrivateUseCharacters(page, 4, 4));
    EXPECT_TRUE(estimator::holdsPrivateUseCharacters(page, 6, 60));
    EXPECT_FALSE(estimator::holdsPrivateUseCharacters(page, 5, 5));
}

TEST(LineFacts, SignificantSizes) {
    struct Case {
        std::int64_t count, total;
        bool significant;
    };
    const Case cases[] = {{3, 12, true}, {4, 12, true}, {2, 12, false}, {3, 10, true}, {2, 10, false}, {5, 5, true}};
    for (const auto& c : cases) EXPECT_EQ(estimator::isSignificantSize(c.count, c.total), c.significant);
}

TEST(LineFacts, LineStartOrderOnAGridOfTwentiethPoints) {
    std::vector<estimator::Line> lines(10, LineFixture(u"x", {300, 0, 10, 10}, 10).line());
    auto at = [](double x) { return LineFixture(u"ab", {x, 0, 20, 10}, 10).withUnits().line(); };
    lines[9] = at(72.12);
    lines[2] = at(72.14);
    lines[5] = at(72.125);  // a half step: up to 72.15, beside index 2
    std::vector<std::size_t> order{5, 2, 9};
    estimator::stableSort(order, [&](std::size_t a, std::size_t b) { return estimator::lineStartXOrder(a, b, lines); });
    EXPECT_EQ(order, (std::vector<std::size_t>{9, 2, 5}));

    // Without sized units the quad's left edge counts.
    estimator::Line unsized = at(90);
    for (auto& unit : unsized.units) unit.size = 0;
    unsized.quad.topLeft.x = 10;
    lines[0] = unsized;
    EXPECT_TRUE(estimator::lineStartXOrder(0, 9, lines));
    EXPECT_FALSE(estimator::lineStartXOrder(9, 9, lines));
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/OverprintRepair.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::MergedRange;
using estimator::UnitGeometry;

// One unit per character drawn at the given x, 5 wide, size 10, on one baseline; spaces get the empty unit.
std::vector<UnitGeometry> drawnAt(const std::u16string& text, std::vector<double> xs, FaceClass face) {
    std::vector<UnitGeometry> units;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            units.emplace_back();
        } else {
            units.push_back({xs[i], xs[i] + 5, 700, 10, face});
        }
    }
    return units;
}

TEST(OverprintRepair, RepeatsCollapse) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<double> xs;
        FaceClass face;
        std::u16string expected;
        std::vector<MergedRange> ranges;
    };
    const Case cases[] = {
        {"a bold word in a text face", u"bboolldd", {0, 0.3, 5, 5.3, 10, 10.3, 15, 15.3}, FaceClass::text,
         u"b\u034Fo\u034Fl\u034Fd\u034F", {{0, 2}, {2, 4}, {4, 6}, {6, 8}}},
        {"in an italic face each letter turns bold italic", u"aabb", {0, 0.3, 5, 5.3}, FaceClass::italic,
         u"\U0001D482\U0001D483", {{0, 2}, {2, 4}}},
        {"x three times in a math face", u"xxx", {0, 0.25, 0.5}, FaceClass::math, u"\U0001D499\u034F", {{0, 3}}},
        {"a word redrawn whole is only blanked", u"abab", {0, 5, 0.2, 5.2}, FaceClass::italic, u"ab\u034F\u034F",
         {{0, 4}}},
        {"a double l is no repeat", u"ll", {0, 2.8}, FaceClass::text, u"ll", {}},
        {"a space before the repeat is blanked", u"x x", {0, 0, 0.3}, FaceClass::text, u"x\u034F\u034F", {{0, 3}}},
        {"a letter before the repeat stays", u"xyx", {0, 3, 0.3}, FaceClass::text, u"xy\u034F", {{0, 3}}},
        {"a digit in math roman turns bold", u"22", {0, 0.3}, FaceClass::mathRoman, u"\U0001D7D0", {{0, 2}}},
        {"a digit in a text face is only blanked", u"22", {0, 0.3}, FaceClass::text, u"2\u034F", {{0, 2}}},
    };
    for (const auto& c : cases) {
        auto result = estimator::collapseOverprintedGlyphs(c.text, drawnAt(c.text, c.xs, c.face));
        EXPECT_EQ(result.text, c.expected) << c.name;
        EXPECT_EQ(result.ranges, c.ranges) << c.name;
        EXPECT_EQ(result.units.size(), c.text.size()) << c.name;
    }
}

TEST(OverprintRepair, TheKeptGlyphCoversItsRepeats) {
    auto units = drawnAt(u"xxx", {0, 0.25, 0.5}, FaceClass::math);
    auto result = estimator::collapseOverprintedGlyphs(u"xxx", units);
    EXPECT_EQ(result.units[0].x1, 5.5);
    EXPECT_EQ(result.units[1], result.units[0]);  // the low half of the bold x shares its geometry
    EXPECT_EQ(result.units[2], UnitGeometry{});
}

TEST(OverprintRepair, RepeatsAreSoughtAtMost24UnitsBack) {
    std::u16string text = u"x" + std::u16string(23, u'-') + u"x";
    std::vector<double> xs(text.size(), 50);
    xs[0] = 0;
    xs.back() = 0.2;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) xs[i] = 10 + 5.0 * double(i);
    EXPECT_EQ(estimator::collapseOverprintedGlyphs(text, drawnAt(text, xs, FaceClass::text)).ranges,
              (std::vector<MergedRange>{{0, 25}}));
    text.insert(1, u"-");
    xs.insert(xs.begin() + 1, 300);
    EXPECT_TRUE(estimator::collapseOverprintedGlyphs(text, drawnAt(text, xs, FaceClass::text)).ranges.empty());
}

TEST(OverprintRepair, MathBoldScalars) {
    struct Case {
        char16_t unit;
        bool italic;
        std::optional<char32_t> scalar;
    };
    const Case cases[] = {{u'0', false, 0x1D7CE}, {u'9', true, 0x1D7D7}, {u'A', false, 0x1D400}, {u'A', true, 0x1D468},
                          {u'z', true, 0x1D49B}, {0x0391, false, 0x1D6A8}, {0x03A9, true, 0x1D734},
                          {0x03B1, true, 0x1D736}, {0x2207, false, 0x1D6C1}, {0x03A2, false, std::nullopt},
                          {u'+', true, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(estimator::mathBoldScalar(c.unit, c.italic), c.scalar) << int(c.unit);
}

}  // namespace
}  // namespace quillar

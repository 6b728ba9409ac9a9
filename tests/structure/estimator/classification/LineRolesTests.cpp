#include <gtest/gtest.h>

#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using estimator::LineRole;
using test::LineFixture;

constexpr double body = 10;

// A line on a US-Letter page (792 high) with its top at `top`.
LineFixture lineTopAt(std::u16string text, double top, double size = body) {
    return LineFixture(std::move(text), {72, top - size, 300, size}, size);
}

TEST(LineRolesTest, ClassifiesByTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        Line line;
        bool allowBand;
        LineRole role;
    };
    std::u16string eighty(80, u'a'), eightyOne(81, u'a');
    std::u16string long141 = u"A " + std::u16string(139, u'b');
    std::vector<Case> cases{
        {"80 characters in the top band", lineTopAt(eighty, 785), true, LineRole::headerFooter},
        {"81 characters in the top band", lineTopAt(eightyOne, 785), true, LineRole::paragraph},
        {"band rule off", lineTopAt(eighty, 785), false, LineRole::paragraph},
        {"larger than body in the band", lineTopAt(u"Journal Title", 785, 14), true, LineRole::heading},
        {"page number, band rule off", lineTopAt(u"12", 60), false, LineRole::headerFooter},
        {"not a page number", lineTopAt(u"12a", 60), false, LineRole::paragraph},
        {"caption in the band", lineTopAt(u"Figure 3: Results", 785), false, LineRole::caption},
        {"contents line", lineTopAt(u"Introduction .......... 3", 500, 14), true, LineRole::paragraph},
        {"numbered heading at body size", lineTopAt(u"3.2 Results", 500), true, LineRole::heading},
        {"plain body-size line", lineTopAt(u"Results", 500), true, LineRole::paragraph},
        {"bold body-size line", lineTopAt(u"Results", 500).bold(), true, LineRole::heading},
        {"small line", lineTopAt(u"3.2 Results", 500, 8), true, LineRole::paragraph},
        {"heading-sized, 141 characters", lineTopAt(long141, 500, 14), true, LineRole::paragraph},
        {"clustered line larger than body",
         lineTopAt(u"E = mc²", 500, 14).with([](Line& l) { l.equationCluster = 4; }), true, LineRole::equation},
        {"numbered formula", lineTopAt(u"x = y + z (1)", 500), true, LineRole::equation},
        {"settings list", lineTopAt(u"lr=0.1 batch=32 epochs=10", 500), true, LineRole::paragraph},
    };
    for (const auto& c : cases)
        EXPECT_EQ(estimator::classifyLineRole(c.line, "Times-Roman", c.allowBand, body), c.role) << c.name;
}

TEST(LineRolesTest, BandsAreMeasuredFromThePagesLowerEdge) {
    // The media box runs from y 100 to 892: a line 2 points under its top is in the head band.
    Line shifted = lineTopAt(u"Running head", 890).page(792, 100);
    EXPECT_EQ(estimator::classifyLineRole(shifted, "", true, body), LineRole::headerFooter);
    Line number = lineTopAt(u"7", 150).page(792, 100);
    EXPECT_EQ(estimator::classifyLineRole(number, "", false, body), LineRole::headerFooter);
    Line middle = lineTopAt(u"Running head", 785).page(792, 100);
    EXPECT_EQ(estimator::classifyLineRole(middle, "", true, body), LineRole::paragraph);
}

TEST(LineRolesTest, GothicLinesUnderAMinchoBodyCountAsHeadingsExceptFigureLabels) {
    auto gothic = [](std::u16string text) {
        return lineTopAt(std::move(text), 500).with([](Line& l) { l.fontName = "HiraKakuProN-W6"; }).line();
    };
    EXPECT_EQ(estimator::classifyLineRole(gothic(u"写真と実験の概要"), "Ryumin-Light", true, body), LineRole::paragraph);
    Line bold = gothic(u"写真と実験の概要");
    bold.isBold = true;
    EXPECT_EQ(estimator::classifyLineRole(bold, "Ryumin-Light", true, body), LineRole::heading);
    // A numbered figure label is a caption line, which decides before the face contrast is looked at.
    EXPECT_EQ(estimator::classifyLineRole(gothic(u"図1 実験の概要"), "Ryumin-Light", true, body), LineRole::caption);
    EXPECT_EQ(estimator::classifyLineRole(gothic(u"実験の概要"), "Ryumin-Light", true, body), LineRole::heading);
    EXPECT_EQ(estimator::classifyLineRole(gothic(u"実験の概要"), "", true, body), LineRole::paragraph);
    EXPECT_TRUE(estimator::isMinchoFontName("KozMinPr6N-Regular"));
    EXPECT_TRUE(estimator::isGothicFontName("NotoSansCJKjp-Bold"));
    EXPECT_FALSE(estimator::isGothicFontName("Times-Roman"));
}

TEST(LineRolesTest, BodyFontNameCountsCharactersAndBreaksTiesByTheLastName) {
    std::vector<Line> lines{lineTopAt(u"abcd", 500).with([](Line& l) { l.fontName = "B"; }),
                            lineTopAt(u"ab", 480).with([](Line& l) { l.fontName = "A"; }),
                            lineTopAt(u"ab", 460).with([](Line& l) { l.fontName = "A"; }),
                            lineTopAt(u"no font", 440)};
    EXPECT_EQ(estimator::bodyFontName(lines), "B");
    lines[0].text = u"abc";
    lines.push_back(lineTopAt(u"", 420).with([](Line& l) { l.fontName = "A"; }));  // an empty line counts 1
    EXPECT_EQ(estimator::bodyFontName(lines), "A");
    EXPECT_EQ(estimator::bodyFontName(std::vector<estimator::Line>{}), "");
}

TEST(LineRolesTest, MathUnitFractionCountsGlyphsInMathFaces) {
    Line line = lineTopAt(u"a+b c", 500).withUnits().unitFace(1, estimator::FaceClass::math).unitFace(
        2, estimator::FaceClass::mathRoman);
    EXPECT_DOUBLE_EQ(estimator::mathUnitFraction(line), 0.5);
    EXPECT_EQ(estimator::mathUnitFraction(lineTopAt(u"abc", 500)), 0);
}

}  // namespace
}  // namespace quillar

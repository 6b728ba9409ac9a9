#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/LineCuts.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;

TEST(LineCuts, VisibleRangesAroundHiddenText) {
    struct Case {
        std::int64_t location, length;
        std::vector<TextRange> hidden;
        std::vector<TextRange> expected;
    };
    const Case cases[] = {
        {10, 20, {}, {{10, 20}}},
        {10, 20, {{0, 5}, {40, 5}}, {{10, 20}}},               // nothing hidden inside
        {10, 20, {{15, 5}}, {{10, 5}, {20, 10}}},              // a hidden middle
        {10, 20, {{5, 10}, {18, 2}, {28, 10}}, {{15, 3}, {20, 8}}},
        {10, 20, {{0, 40}}, {}},                               // hidden entirely
        {10, 20, {{10, 20}}, {}},
        {10, 20, {{30, 5}}, {{10, 20}}},                       // begins where the range ends
        {10, 20, {{12, 3}, {13, 1}}, {{10, 2}, {15, 15}}},     // a range inside the one before moves nothing back
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimator::visibleRanges(c.location, c.length, c.hidden), c.expected)
            << c.location << "+" << c.length;
    }
}

// A running title in the top band glued to a caption set lower and further left.
estimator::Line gluedTitleAndCaption(double titleY) {
    std::u16string title = u"Journal of Tests ";
    std::u16string caption = u"Figure 3: Results of the run";
    estimator::Line line = LineFixture(title + caption, {100, titleY, 400, 12}, 10).baseline(titleY).withUnits();
    for (std::size_t i = title.size(); i < line.text.size(); ++i) {
        auto& unit = line.units[i];
        if (unit.size == 0) continue;
        unit.x0 -= 200;
        unit.x1 -= 200;
        unit.y = titleY - 20;
    }
    return line;
}

TEST(LineCuts, CaptionSplitBelowARunningTitle) {
    auto top = gluedTitleAndCaption(760);
    EXPECT_EQ(estimator::captionSplitIndex(top), 17);
    EXPECT_FALSE(estimator::captionSplitIndex(gluedTitleAndCaption(400))) << "not in the top band";

    auto level = top;
    for (auto& unit : level.units) {
        if (unit.size > 0) unit.y = 760;
    }
    EXPECT_FALSE(estimator::captionSplitIndex(level)) << "the caption must sit lower";

    auto right = gluedTitleAndCaption(760);
    for (std::size_t i = 17; i < right.units.size(); ++i) {
        right.units[i].x0 += 400;
        right.units[i].x1 += 400;
    }
    EXPECT_FALSE(estimator::captionSplitIndex(right)) << "the caption must start further left";

    auto withoutUnits = top;
    withoutUnits.units.pop_back();
    EXPECT_FALSE(estimator::captionSplitIndex(withoutUnits));
}

TEST(LineCuts, StrayWordsBeforeACaptionGo) {
    estimator::Line line = LineFixture(u"see also Figure 3: the results", {72, 500, 300, 12}, 10)
                               .startCharacterIndex(40)
                               .legacyText(u"see also Figure 3: the resulxs")
                               .withUnits();
    line.mathRuns = {{1, 2, {}, false}, {16, 1, {}, true}};
    line.scriptRuns = std::vector<estimator::ScriptRun>{{2, 1, estimator::ScriptRun::Kind::superscript, true},
                                                         {20, 3, estimator::ScriptRun::Kind::subscript, false}};
    auto cut = estimator::cutBeforeCaption(line);
    EXPECT_EQ(cut.text, u"Figure 3: the results");
    EXPECT_EQ(cut.startCharacterIndex, 49);
    EXPECT_EQ(cut.legacyText, u"Figure 3: the resulxs");
    ASSERT_EQ(cut.mathRuns.size(), 1u);
    EXPECT_EQ(cut.mathRuns[0].textOffset, 7);
    ASSERT_TRUE(cut.scriptRuns);
    EXPECT_EQ(*cut.scriptRuns, (std::vector<estimator::ScriptRun>{{11, 3, estimator::ScriptRun::Kind::subscript, false}}));
    ASSERT_EQ(cut.units.size(), cut.text.size());
    EXPECT_EQ(cut.units.front(), line.units[9]);
    EXPECT_EQ(cut.quad, line.quad);

    for (const char16_t* whole : {u"Figure 3: the results", u"see also Figure A1: appendix", u"see also the results",
                                  u"one two three four Figure 3: too many words"}) {
        estimator::Line kept = LineFixture(whole, {72, 500, 300, 12}, 10);
        EXPECT_EQ(estimator::cutBeforeCaption(kept), kept) << utf8(whole);
    }
}

}  // namespace
}  // namespace quillar

namespace quillar {
namespace {

// A line the page text glued from a section number and its words, the words `gap` points after the number.
DocumentStructureEstimator::Line gluedNumberAndWords(std::u16string_view number, std::u16string_view words, double gap) {
    DocumentStructureEstimator::Line line = test::LineFixture(std::u16string(number) + std::u16string(words), {72, 700, 120, 12}, 10)
                    .baseline(702)
                    .withUnits();
    for (std::size_t i = number.size(); i < line.units.size(); ++i) {
        line.units[i].x0 += gap;
        line.units[i].x1 += gap;
    }
    return line;
}

TEST(LineCuts, SectionNumberGluedToItsWordsIsCutWhereTheirGlyphsStandApart) {
    namespace estimator = DocumentStructureEstimator;
    EXPECT_EQ(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"3", u"RESULTS", 10)), 1);
    EXPECT_EQ(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"2.1", u"Basic", 8)), 3);
    EXPECT_EQ(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"IV.", u"CONCLUSION", 9)), 3);
    EXPECT_FALSE(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"3", u"RESULTS", 0))) << "glyphs side by side";
    EXPECT_FALSE(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"3", u"results", 10))) << "no capital";
    EXPECT_FALSE(estimator::sectionNumberSplitIndex(gluedNumberAndWords(u"2019", u"Results", 10))) << "a year";
    auto lower = gluedNumberAndWords(u"3", u"RESULTS", 10);
    for (std::size_t i = 1; i < lower.units.size(); ++i) lower.units[i].y -= 6;
    EXPECT_FALSE(estimator::sectionNumberSplitIndex(lower)) << "not on one baseline";
}

}  // namespace
}  // namespace quillar

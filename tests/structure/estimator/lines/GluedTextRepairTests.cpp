#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/GluedTextRepair.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;

TEST(GluedTextRepair, UnbrokenRuns) {
    EXPECT_TRUE(estimator::hasLongUnbrokenRun(u"Thisisaverylongsentencewithoutspaces"));
    EXPECT_FALSE(estimator::hasLongUnbrokenRun(u"12345678901234567890123"));  // no letters
    EXPECT_FALSE(estimator::hasLongUnbrokenRun(u"漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"));
    EXPECT_FALSE(estimator::hasLongUnbrokenRun(u"This is a sentence with spaces in it"));
    EXPECT_FALSE(estimator::hasLongUnbrokenRun(u""));
}

std::vector<estimator::Line> page(int glued, int spaced) {
    std::vector<estimator::Line> lines;
    for (int i = 0; i < glued; ++i) lines.push_back(LineFixture(u"Thisisaverylongsentencewithoutspaces", {72, 700, 300, 10}, 10));
    for (int i = 0; i < spaced; ++i) lines.push_back(LineFixture(u"This is a sentence with spaces", {72, 700, 300, 10}, 10));
    lines.push_back(LineFixture(u"Short", {72, 700, 30, 10}, 10));
    return lines;
}

TEST(GluedTextRepair, PageTest) {
    EXPECT_FALSE(estimator::pageHasGluedText(page(2, 8)));   // more than 2 are needed
    EXPECT_TRUE(estimator::pageHasGluedText(page(3, 12)));   // 3 of 15
    EXPECT_FALSE(estimator::pageHasGluedText(page(3, 13)));  // 3 of 16
    // Monospace lines are never glued.
    auto listing = page(3, 0);
    for (auto& line : listing) line = LineFixture(line.text, {72, 700, 300, 10}, 10).withUnits(estimator::FaceClass::text, true);
    EXPECT_FALSE(estimator::pageHasGluedText(listing));
}

// A reference list, a title block or a LaTeX example puts long unbroken runs on a page whose text layer is sound:
// those pages must not go to recognition, while a page of glued prose still does.
TEST(GluedTextRepair, OnlyGluedProseSendsAPageToRecognition) {
    struct Case {
        std::u16string longLine;
        bool glued;
    };
    const Case cases[] = {
        {u"Thisisaverylongsentencewithoutspaces and more", true},
        {u"Available at https://example.org/papers/quillar/2024 today", false},
        {u"See doi.org/10.1145/3290605.3300233 for the data", false},
        {u"DOI 10.1145/3290605.3300233abcdefg in the list", false},
        {u"Ben Trovato, trovato@corporation.com; Lars Thørväld", false},
        {u"\\documentclass[sigconf]{acmart} starts the file", false},
        {u"the sources are in ourmainsourcefile.tex and the rest", false},
        {u"int main(int argc, char** argv) { return computeEverything(); }", false},
        {u"see www.averylongdomainnameforsure.com for more", false},
        {u"double-hyphen-demerits (integer) Extra demerit charge", false},
        {u"Thisisawell-knownresultthatweproveagain here", true},
    };
    for (const auto& c : cases) {
        std::vector<estimator::Line> lines;
        for (int i = 0; i < 4; ++i) lines.push_back(LineFixture(c.longLine, {72, 700, 300, 10}, 10));
        lines.push_back(LineFixture(u"This is a sentence with spaces", {72, 700, 300, 10}, 10));
        EXPECT_EQ(estimator::pageHasGluedText(lines), c.glued) << std::string(c.longLine.begin(), c.longLine.end());
    }
}

TEST(GluedTextRepair, InsertionOffsets) {
    struct Case {
        std::u16string text, reference;
        std::vector<std::int64_t> offsets;
    };
    const Case cases[] = {
        {u"helloworld", u"Hello world", {5}},
        {u"hello world", u"Hello world", {}},  // the characters do not touch
        {u"helloworld", u"Hello there", {}},
        {u"usea/btest", u"use a/b test", {3, 6}},
        {u"x\U0001D465y", u"x \U0001D465 y", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::spaceInsertionOffsets(c.text, c.reference), c.offsets);
}

TEST(GluedTextRepair, RespacedLines) {
    struct Case {
        std::u16string text, reference, expected;
    };
    const Case cases[] = {
        {u"helloworld", u"Hello world", u"hello world"},
        {u"usea/btest", u"use a/b test", u"usea/btest"},
        {u"fig.Shows", u"fig. Shows", u"fig. Shows"},
        {u"seeexample.com", u"see example.com", u"seeexample.com"},
        {u"seehttps://doi.org/1", u"see https://doi.org/1", u"seehttps://doi.org/1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimator::respacedLine(LineFixture(c.text, {0, 0, 50, 10}, 10), c.reference).text, c.expected);
    }

    auto hello = estimator::respacedLine(LineFixture(u"helloworld", {0, 0, 50, 10}, 10), u"Hello world");
    EXPECT_EQ(hello.insertedSpaces, (std::vector<std::int64_t>{5}));
    EXPECT_TRUE(hello.units.empty()) << "units that did not line up stay empty";

    estimator::Line line = LineFixture(u"abcdefgh", {0, 0, 80, 10}, 10).withUnits();
    line.mathRuns = {{2, 3, {}, true}};
    line.scriptRuns = std::vector<estimator::ScriptRun>{{2, 3, estimator::ScriptRun::Kind::superscript, true}};
    auto respaced = estimator::respacedLine(line, u"ab cd efgh");
    EXPECT_EQ(respaced.text, u"ab cd efgh");
    EXPECT_EQ(respaced.insertedSpaces, (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(respaced.mathRuns[0].textOffset, 3);
    EXPECT_EQ(respaced.mathRuns[0].utf16Length, 3);
    EXPECT_EQ(*respaced.scriptRuns, (std::vector<estimator::ScriptRun>{{3, 4, estimator::ScriptRun::Kind::superscript, true}}));
    ASSERT_EQ(respaced.units.size(), respaced.text.size());
    EXPECT_EQ(respaced.units[2], estimator::UnitGeometry{});
    EXPECT_EQ(respaced.units[3], line.units[2]);
}

TEST(GluedTextRepair, LinesOfOneKeyTakeRecognisedLinesInOrder) {
    std::u16string glued = u"Thisisaverylongsentence";
    std::vector<estimator::Line> lines{LineFixture(glued, {0, 0, 50, 10}, 10), LineFixture(u"short", {0, 0, 50, 10}, 10),
                                       LineFixture(glued, {0, 0, 50, 10}, 10), LineFixture(glued, {0, 0, 50, 10}, 10)};
    auto respaced = estimator::respaceGluedLines(lines, {u"This is a very long sentence", u"  ",
                                                         u"Thisis averylong sentence"});
    EXPECT_EQ(respaced[0].text, u"This is a very long sentence");
    EXPECT_EQ(respaced[1].text, u"short");
    EXPECT_EQ(respaced[2].text, u"Thisis averylong sentence");
    EXPECT_EQ(respaced[3].text, glued) << "no recognised line is left for it";
}

}  // namespace
}  // namespace quillar

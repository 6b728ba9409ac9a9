#include <gtest/gtest.h>

#include "Quillar/structure/estimator/blocks/BlockLineJoin.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;
using Legacy = std::vector<std::optional<std::u16string>>;

// Lines of a column, one below the other, each 14 points lower than the one before.
std::vector<estimator::Line> column(std::initializer_list<std::u16string_view> texts) {
    std::vector<estimator::Line> lines;
    double baseline = 700;
    std::int64_t start = 0;
    for (auto text : texts) {
        lines.push_back(LineFixture(std::u16string(text), {72, baseline - 3, 300, 12}, 10)
                            .baseline(baseline)
                            .startCharacterIndex(start)
                            .withUnits());
        baseline -= 14;
        start += std::int64_t(text.size()) + 1;
    }
    return lines;
}

estimator::HyphenVocabulary knowing(std::u16string_view text) {
    return estimator::buildHyphenVocabulary({LineFixture(std::u16string(text), {0, 0, 10, 10}, 10)});
}

TEST(BlockLineJoin, OneLineAndNone) {
    auto none = estimator::joinBlockLines({}, {}, true);
    EXPECT_TRUE(none.text.empty());
    EXPECT_TRUE(none.lineOffsets.empty());

    auto one = estimator::joinBlockLines(column({u"Only line"}), {}, true);
    EXPECT_EQ(one.text, u"Only line");
    EXPECT_EQ(one.lineOffsets, std::vector<std::int64_t>{0});
    EXPECT_EQ(one.legacySeparators, Legacy{std::nullopt});
}

TEST(BlockLineJoin, RemovedHyphenAndItsLegacySeparator) {
    auto joined = estimator::joinBlockLines(column({u"experi-", u"ment"}), knowing(u"the experiment"), true);
    EXPECT_EQ(joined.text, u"experiment");
    EXPECT_EQ(joined.lineTexts, (std::vector<std::u16string>{u"experi", u"ment"}));
    EXPECT_EQ(joined.lineOffsets, (std::vector<std::int64_t>{0, 6}));
    EXPECT_EQ(joined.legacySeparators, (Legacy{u"- ", std::nullopt}));

    // With the decisions off, every break takes the default separator and no legacy separator is kept.
    auto plain = estimator::joinBlockLines(column({u"experi-", u"ment"}), knowing(u"the experiment"), false);
    EXPECT_EQ(plain.text, u"experi- ment");
    EXPECT_EQ(plain.lineOffsets, (std::vector<std::int64_t>{0, 8}));
    EXPECT_EQ(plain.legacySeparators, (Legacy{std::nullopt, std::nullopt}));
}

TEST(BlockLineJoin, FragmentsOfOneRowAreNotDecided) {
    // Same baseline: no hyphen handling, a space or (between CJK characters) nothing.
    auto row = column({u"experi-", u"ment"});
    row[1].baseline = row[0].baseline;
    auto joined = estimator::joinBlockLines(row, knowing(u"experiment"), true);
    EXPECT_EQ(joined.text, u"experi- ment");
    EXPECT_EQ(joined.legacySeparators, (Legacy{std::nullopt, std::nullopt}));

    auto cjk = column({u"漢字", u"かな"});
    cjk[1].baseline = cjk[0].baseline;
    EXPECT_EQ(estimator::joinBlockLines(cjk, {}, true).text, u"漢字かな");
}

TEST(BlockLineJoin, AccentOnlyLineJoinsWithoutSeparator) {
    auto lines = column({u"caf", u"\u034F", u"next"});
    auto joined = estimator::joinBlockLines(lines, {}, true);
    EXPECT_EQ(joined.text, u"caf\u034F next");
    EXPECT_EQ(joined.lineOffsets, (std::vector<std::int64_t>{0, 3, 5}));
    EXPECT_EQ(joined.legacySeparators[0], u" ");
}

TEST(BlockLineJoin, LinkOverThreeLines) {
    // "papers/" alone is no link; the running word "https://example.org/" + "papers/" is.
    auto joined =
        estimator::joinBlockLines(column({u"see https://example.org/", u"papers/", u"index.html"}), {}, true);
    EXPECT_EQ(joined.text, u"see https://example.org/papers/index.html");
    EXPECT_EQ(joined.lineOffsets, (std::vector<std::int64_t>{0, 24, 31}));
    EXPECT_EQ(joined.legacySeparators, (Legacy{u" ", u" ", std::nullopt}));
}

TEST(BlockLineJoin, InlineTailTakesTheDefault) {
    auto lines = column({u"experi-", u"ment"});
    lines[1].isInlineTail = true;
    EXPECT_EQ(estimator::joinBlockLines(lines, knowing(u"experiment"), true).text, u"experi- ment");
}

TEST(BlockLineJoin, AccentedWordSplitAtTheBreak) {
    // "cafe" + U+0301 ends the previous line; "s" sits right behind the "e", on its baseline.
    auto lines = column({u"cafe\u0301", u"s and more"});
    lines[1].baseline = lines[0].baseline;  // one row, so only the accent test can drop the space
    const auto& e = lines[0].units[3];
    lines[1].units[0] = {e.x1 + 0.5, e.x1 + 6, e.y, 10, estimator::FaceClass::text, false, false};
    EXPECT_TRUE(estimator::continuesAccentedWord(lines[0], lines[1]));
    EXPECT_EQ(estimator::joinBlockLines(lines, {}, true).text, u"cafe\u0301s and more");
    EXPECT_EQ(estimator::joinBlockLines(lines, {}, false).text, u"cafe\u0301 s and more");

    lines[1].units[0].x0 = e.x1 + 2;  // too far right
    EXPECT_FALSE(estimator::continuesAccentedWord(lines[0], lines[1]));
    lines[1].units.clear();
    EXPECT_FALSE(estimator::continuesAccentedWord(lines[0], lines[1]));
}

TEST(BlockLineJoin, RowsAndMonospace) {
    auto lines = column({u"first", u"second"});
    EXPECT_TRUE(estimator::startsNewRow(lines[1], lines[0]));
    lines[1].startCharacterIndex = 0;  // earlier in the page text, but overlapping horizontally
    EXPECT_TRUE(estimator::startsNewRow(lines[1], lines[0]));
    lines[1].quad.topLeft.x = 400;
    lines[1].quad.bottomRight.x = 500;
    EXPECT_FALSE(estimator::startsNewRow(lines[1], lines[0]));
    lines[1].baseline.reset();
    EXPECT_TRUE(estimator::startsNewRow(lines[1], lines[0]));

    EXPECT_FALSE(estimator::monoAtJoin(lines[0], lines[1]));
    auto code = column({u"int x-", u"y;"});
    for (auto& line : code) {
        for (auto& unit : line.units) unit.mono = true;
    }
    EXPECT_TRUE(estimator::monoAtJoin(code[0], code[1]));
    code[1].units.clear();
    EXPECT_FALSE(estimator::monoAtJoin(code[0], code[1]));
}

}  // namespace
}  // namespace quillar

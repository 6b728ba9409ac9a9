#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/rows/AlgorithmBlocks.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using estimator::VerticalSpan;
using test::LineFixture;

// One line per text, 14 points apart from top 700 down, each 10 high, at left 100 (or `indents[i]`).
std::vector<Line> stacked(const std::vector<std::u16string>& texts, double gap = 14, std::vector<double> lefts = {}) {
    std::vector<Line> lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        double top = 700 - gap * double(i);
        double left = i < lefts.size() ? lefts[i] : 100;
        lines.push_back(LineFixture(texts[i], {left, top - 10, 200, 10}, 10));
    }
    return lines;
}

std::vector<std::size_t> all(const std::vector<Line>& lines) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < lines.size(); ++i) indices.push_back(i);
    return indices;
}

TEST(AlgorithmBlocks, SpansNeedTwoStatementsAndAKeywordOrNumbering) {
    struct Case {
        const char* name;
        std::vector<std::u16string> texts;
        double gap;
        std::size_t spans;
    };
    const Case cases[] = {
        {"keyword lines close together", {u"Require: data", u"Ensure: result"}, 14, 1},
        {"keyword lines 10 body sizes apart", {u"Require: data", u"Ensure: result"}, 110, 0},
        {"one statement and a return", {u"Require: data", u"return x"}, 14, 0},
        {"numbered 1 2 3", {u"1: a", u"2: b", u"3: c"}, 14, 1},
        {"numbered 2 3 4", {u"2: a", u"3: b", u"4: c"}, 14, 0},
        {"numbered 1 2 1 2", {u"1: a", u"2: b", u"1: c", u"2: d"}, 14, 1},
        {"numbered 1 2", {u"1: a", u"2: b"}, 14, 0},
        // Numbers that are not ASCII or do not fit 64 bits give their line no number.
        {"30-digit step skipped", {u"1: a", u"123456789012345678901234567890: b", u"2: c", u"3: d"}, 14, 1},
        {"Arabic-Indic steps", {u"١: a", u"٢: b", u"٣: c"}, 14, 0},
        {"loop sentence of 7 words", {u"Require: data", u"If the value becomes much larger than expected then"}, 14, 0},
        {"short loop head", {u"Require: data", u"if x > 0 then"}, 14, 1},
    };
    for (const auto& c : cases) {
        auto lines = stacked(c.texts, c.gap);
        auto spans = estimator::algorithmSpans(all(lines), lines, 10);
        EXPECT_EQ(spans.size(), c.spans) << c.name;
    }
    auto lines = stacked({u"1: a", u"2: b", u"3: c", u"4: not a candidate"});
    auto spans = estimator::algorithmSpans({0, 1, 2}, lines, 10);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], (VerticalSpan{662, 700}));
}

TEST(AlgorithmBlocks, LooksLikeAlgorithm) {
    auto lines = stacked({u"x := 0", u"plain words"});
    EXPECT_TRUE(estimator::looksLikeAlgorithm(all(lines), lines));
    lines = stacked({u"y ← x", u"plain words"});
    EXPECT_TRUE(estimator::looksLikeAlgorithm(all(lines), lines));
    lines = stacked({u"1: a", u"2: while x do", u"3: end while"});
    EXPECT_TRUE(estimator::looksLikeAlgorithm(all(lines), lines));
    lines = stacked({u"1: a", u"2: b", u"3: c"});
    EXPECT_FALSE(estimator::looksLikeAlgorithm(all(lines), lines)) << "no block statement";
    lines = stacked({u"1: a", u"2: end for", u"plain words"});
    EXPECT_FALSE(estimator::looksLikeAlgorithm(all(lines), lines)) << "only two algorithm lines";
}

TEST(AlgorithmBlocks, MembersRunFromFirstToLastStatementWithIndentedWraps) {
    // A caption above, three statements, a wrapped continuation indented under "return", then an unindented line
    // that ends the block, and an indented one after it that is not reached.
    auto lines = stacked({u"Algorithm 1 Search", u"1: x", u"2: y", u"return the value of all", u"items found so far",
                          u"Unindented text", u"indented again"},
                         12, {100, 100, 100, 100, 120, 100, 120});
    std::vector<std::size_t> shuffled{6, 3, 0, 5, 1, 4, 2};
    EXPECT_EQ(estimator::algorithmMembers(shuffled, lines), (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_TRUE(estimator::algorithmMembers({0, 5}, lines).empty());
}

}  // namespace
}  // namespace quillar

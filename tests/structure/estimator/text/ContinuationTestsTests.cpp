#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::Line;
using test::LineFixture;

constexpr double columnLeft = 72;
constexpr double bodySize = 10;

Line rowLine(std::u16string text, double left, double baseline, double width = 300) {
    return LineFixture(std::move(text), {left, baseline - 3, width, 12}, 10).baseline(baseline);
}

// The row above on baseline 712, the line under test on baseline 700 starting at `left`.
bool continues(std::u16string above, double left = columnLeft, std::set<std::size_t> prose = {}) {
    std::vector<Line> lines{rowLine(std::move(above), columnLeft, 712), rowLine(u"lazy dogs sleep", left, 700)};
    return estimator::continuesRowAbove(1, {0, 1}, prose, lines, columnLeft, bodySize);
}

TEST(ContinuationTests, ContinuesRowAbove) {
    struct Case {
        std::u16string above;
        bool continues;
    };
    const Case cases[] = {
        {u"the quick brown fox jumps over the", true},
        {u"the quick brown fox jumps over,", true},
        {u"the quick brown fox jumps over.", false},
        {u"the quick brown fox jumps over：", false},
        {u"Results", false},                          // one word
        {u"2 Methods and Related Work", false},       // a heading
        {u"Figure 1: results of the study and", false},  // a caption
    };
    for (const auto& c : cases) EXPECT_EQ(continues(c.above), c.continues) << utf8(c.above);

    EXPECT_FALSE(continues(u"the quick brown fox jumps over the", columnLeft + 0.4 * bodySize)) << "indented start";
    EXPECT_TRUE(continues(u"Results", columnLeft, {0})) << "a prose host above";
}

TEST(ContinuationTests, RowAboveTakesItsRightmostPiece) {
    // The row above is split; its rightmost piece ends the sentence. The nearest row wins over a higher one.
    std::vector<Line> lines{rowLine(u"Some earlier words here,", columnLeft, 724),
                            rowLine(u"the quick brown fox", columnLeft, 712, 150),
                            rowLine(u"jumps over.", 230, 712, 100), rowLine(u"lazy dogs sleep", columnLeft, 700)};
    EXPECT_FALSE(estimator::continuesRowAbove(3, {0, 1, 2, 3}, {}, lines, columnLeft, bodySize));
    lines[2].text = u"jumps over";
    EXPECT_TRUE(estimator::continuesRowAbove(3, {0, 1, 2, 3}, {}, lines, columnLeft, bodySize));
}

TEST(ContinuationTests, SentenceMarks) {
    EXPECT_TRUE(estimator::endsWithSentenceMark(u"done.  "));
    EXPECT_TRUE(estimator::endsWithSentenceMark(u"完了。"));
    EXPECT_FALSE(estimator::endsWithSentenceMark(u"and so,"));
    EXPECT_FALSE(estimator::endsWithSentenceMark(u"  "));
    EXPECT_FALSE(estimator::endsWithSentenceMark(u"ends…")) << "not a sentence end here";
}

TEST(ContinuationTests, TheoremStatements) {
    auto statement = [](FaceClass face) {
        return LineFixture(u"Lemma 2. Let x be", {72, 700, 100, 12}, 10).baseline(702).withUnits(face).line();
    };
    EXPECT_TRUE(estimator::isTheoremStatement(statement(FaceClass::italic)));
    EXPECT_FALSE(estimator::isTheoremStatement(statement(FaceClass::text)));

    Line bare = LineFixture(u"Theorem 3 (Main). For all n", {72, 700, 100, 12}, 10);
    Line sentenceEnd = LineFixture(u"as shown.", {72, 712, 100, 12}, 10);
    Line midSentence = LineFixture(u"as shown in", {72, 712, 100, 12}, 10);
    EXPECT_TRUE(estimator::isTheoremStatement(bare));
    EXPECT_TRUE(estimator::isTheoremStatement(bare, &sentenceEnd));
    EXPECT_FALSE(estimator::isTheoremStatement(bare, &midSentence));
    EXPECT_FALSE(estimator::isTheoremStatement(LineFixture(u"Lemmas are useful", {72, 700, 100, 12}, 10)));
}

TEST(ContinuationTests, KeyValueLines) {
    EXPECT_TRUE(estimator::isKeyValueLine(u"a=1 b=2 c=3"));
    EXPECT_TRUE(estimator::isKeyValueLine(u"  lr=0.1\tepochs=10  batch=32 "));
    EXPECT_FALSE(estimator::isKeyValueLine(u"a=1 b=2"));
    EXPECT_FALSE(estimator::isKeyValueLine(u"a=1 b = 2 c=3"));
    EXPECT_FALSE(estimator::isKeyValueLine(u"a==1 b=2 c=3"));
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/listings/Listings.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

TEST(CodeLineCues, JudgesPieces) {
    struct Case {
        std::u16string_view text;
        bool typewriter;
        bool force;
        estimator::CodeLineCues cues;  // readsAsCode, readsAsProse, isStatement, hasIdentifierTokens
    };
    const Case cases[] = {
        {u"", false, false, {}},
        {u"", false, true, {}},  // no words: not prose
        {u"return x", false, false, {true, false, true, false}},
        {u"print the results of the experiment to the screen so that everyone can see them", false, false, {}},
        {u"print the results of the experiment to the screen so that everyone can see them", false, true,
         {false, true, false, false}},
        // ten letter words with two stop words is prose, eleven with two is not, and never without force
        {u"Results of careful experiments remain clear and consistent across trials.", false, true,
         {false, true, false, false}},
        {u"Results of careful experiments remain clear and consistent across trials.", false, false, {}},
        {u"Results of careful experiments remain clear and consistent across many trials.", false, true, {}},
        {u"a == b", false, false, {}},                          // one token cue
        {u"a == b;", false, false, {true, false, true, false}},  // operator and line end
        {u"x = compute(y)", false, false, {true, false, false, false}},  // a code shape only
        {u"fetch_rows(n)", true, false, {true, false, false, true}},
        {u"fetch_rows(n)", false, false, {true, false, false, false}},
        {u"see https://host/a_b", true, true, {}},
        {u"$ ls -la", true, true, {true, false, true, false}},
        {u"12  def main():", false, false, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        auto cues = estimator::codeLineCues(c.text, c.typewriter, c.force);
        EXPECT_EQ(cues.readsAsCode, c.cues.readsAsCode) << utf8(c.text);
        EXPECT_EQ(cues.readsAsProse, c.cues.readsAsProse) << utf8(c.text);
        EXPECT_EQ(cues.isStatement, c.cues.isStatement) << utf8(c.text);
        EXPECT_EQ(cues.hasIdentifierTokens, c.cues.hasIdentifierTokens) << utf8(c.text);
    }
    EXPECT_TRUE(estimator::codeLinePattern().hasMatch(u"12  def main():"));
}

TEST(CodeLineCues, TablesHaveTheirSizes) {
    EXPECT_EQ(estimator::codeTokenPatterns().size(), 7u);
    EXPECT_EQ(estimator::identifierTokenPatterns().size(), 3u);
    EXPECT_EQ(estimator::proseStopWords().size(), 44u);
    auto statement = estimator::codeStatementPattern().firstMatch(u"  7 yield (a, b)");
    ASSERT_TRUE(statement);
    auto rest = statement->group(1);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->location, 9u);
}

TEST(CodeLineCues, LetterSpacingAndLineNumbers) {
    EXPECT_TRUE(estimator::isLetterSpaced(u"A B S T R A C T"));
    EXPECT_FALSE(estimator::isLetterSpaced(u"1 2 3 4 5 6"));
    EXPECT_FALSE(estimator::isLetterSpaced(u"A B C D"));  // four tokens are too few
    EXPECT_FALSE(estimator::isLetterSpaced(u"In the big B C"));

    EXPECT_EQ(estimator::leadingLineNumber(u"12 x"), 12);
    EXPECT_EQ(estimator::leadingLineNumber(u"  7"), 7);
    EXPECT_EQ(estimator::leadingLineNumber(u"1234"), std::nullopt);
    EXPECT_EQ(estimator::leadingLineNumber(u"12a"), std::nullopt);
    EXPECT_EQ(estimator::leadingLineNumber(u"x 12"), std::nullopt);

    EXPECT_TRUE(estimator::isBareLineNumber(u" 1 2 "));
    EXPECT_FALSE(estimator::isBareLineNumber(u"1234"));
    EXPECT_FALSE(estimator::isBareLineNumber(u""));
    EXPECT_FALSE(estimator::isBareLineNumber(u"12."));
}

}  // namespace
}  // namespace quillar

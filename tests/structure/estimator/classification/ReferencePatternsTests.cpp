#include <gtest/gtest.h>

#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"
#include "Quillar/structure/estimator/classification/ReferencePatterns.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

struct PatternCase {
    const Regex& (*pattern)();
    std::u16string text;
    bool matches;
};

class ReferencePatternCases : public testing::TestWithParam<PatternCase> {};

TEST_P(ReferencePatternCases, MatchesAsTheReferencePassesExpect) {
    const auto& c = GetParam();
    EXPECT_EQ(c.pattern().hasMatch(c.text), c.matches) << utf8(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReferencePatternCases,
    testing::Values(
        PatternCase{estimator::yearPattern, u"Smith, 2021.", true}, PatternCase{estimator::yearPattern, u"1999b", true},
        PatternCase{estimator::yearPattern, u"3.2019", false}, PatternCase{estimator::yearPattern, u"12/2020", false},
        PatternCase{estimator::yearPattern, u"20211", false}, PatternCase{estimator::yearPattern, u"2045", false},
        PatternCase{estimator::yearPattern, u"令和3年", true}, PatternCase{estimator::yearPattern, u"平成 元 年", true},
        PatternCase{estimator::referenceCuePattern, u"pp. 12", true},
        PatternCase{estimator::referenceCuePattern, u"PP.12", true},
        PatternCase{estimator::referenceCuePattern, u"Vol. 3", true},
        PatternCase{estimator::referenceCuePattern, u"123-145", true},
        PatternCase{estimator::referenceCuePattern, u"12 – 145", true},
        PatternCase{estimator::referenceCuePattern, u"3巻", true},
        PatternCase{estimator::referenceCuePattern, u"第2号", true},
        PatternCase{estimator::referenceCuePattern, u"et alia", false},
        PatternCase{estimator::referenceCuePattern, u"pages 1-2", false},
        PatternCase{estimator::authorInitialsPattern, u"J. K. Rowling", true},
        PatternCase{estimator::authorInitialsPattern, u"Smith, J.", true},
        PatternCase{estimator::authorInitialsPattern, u"Nguyen AB.", true},
        PatternCase{estimator::authorInitialsPattern, u"the results hold", false},
        PatternCase{estimator::bracketLabelsPattern, u"[PDF] [Code]", true},
        PatternCase{estimator::bracketLabelsPattern, u"[Online]", true},
        PatternCase{estimator::bracketLabelsPattern, u"[12] Smith", false},
        PatternCase{estimator::appendixHeadingPattern, u"appendix", true},
        PatternCase{estimator::appendixHeadingPattern, u"A Appendix", true},
        PatternCase{estimator::appendixHeadingPattern, u"Supplementary Information", true},
        PatternCase{estimator::appendixHeadingPattern, u"Online Appendix", true},
        PatternCase{estimator::appendixHeadingPattern, u"付 録", true},
        PatternCase{estimator::appendixHeadingPattern, u"Supplementary", false},
        PatternCase{estimator::letterHeadingPattern, u"A.1 Proof of Lemma 2", true},
        PatternCase{estimator::letterHeadingPattern, u"C.1.3. Setup", true},
        PatternCase{estimator::letterHeadingPattern, u"A.123 Results", false},
        PatternCase{estimator::letterHeadingPattern, u"AB Results", false}));

TEST(ReferencePatternsTest, ReferenceLabelGivesTheStyleOfTheGroupThatMatched) {
    struct Case {
        std::u16string text;
        std::optional<estimator::ReferenceLabel> label;
    };
    for (const auto& c : std::vector<Case>{{u"[7] A. Author", estimator::ReferenceLabel{1, 7}},
                                           {u"12. Smith", estimator::ReferenceLabel{2, 12}},
                                           {u"(3) Foo", estimator::ReferenceLabel{3, 3}},
                                           {u"4) Bar", estimator::ReferenceLabel{4, 4}},
                                           {u"　[5] 山田", estimator::ReferenceLabel{1, 5}},
                                           {u"1.5 Results", std::nullopt},
                                           {u"1234. X", std::nullopt}})
        EXPECT_EQ(estimator::referenceLabel(c.text), c.label) << utf8(c.text);
}

}  // namespace
}  // namespace quillar

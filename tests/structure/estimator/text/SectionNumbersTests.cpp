#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

TEST(SectionNumbers, Depth) {
    struct Case {
        std::u16string_view text;
        std::optional<int> depth;
    };
    const Case cases[] = {
        {u"1 Introduction", 1},
        {u"2. Methods", 1},
        {u"3.2.1 Results", 3},
        {u"1.1.1.1.1 Deep", 5},
        {u"12.3 Data", 2},
        {u"123 Data", std::nullopt},
        {u"3.2 results", std::nullopt},
        {u"2019 Results", std::nullopt},
        {u"第3章 方法", 1},
        {u"第3章は", std::nullopt},
        {u"２０１９年の", std::nullopt},
        {u"２．１　背景", 2},
        {u"３ 年後", 1},
        {u"３ 年 後", std::nullopt},
        {u"３ 人。", std::nullopt},
        {u"５ カ国", std::nullopt},
        {u"3 ％", std::nullopt},
        {u"3 背景", 1},
        {u"٣.١ مقدمة", 2},
        {u"3.1 x مقدمة", std::nullopt},
        {u"Results", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::sectionNumberDepth(c.text), c.depth) << utf8(c.text);
}

TEST(SectionNumbers, CounterWords) {
    EXPECT_FALSE(estimator::beginsWithCounterWord(u""));
    EXPECT_TRUE(estimator::beginsWithCounterWord(u"億円の"));
    EXPECT_TRUE(estimator::beginsWithCounterWord(u"年"));        // nothing follows
    EXPECT_TRUE(estimator::beginsWithCounterWord(u"月３日"));     // a digit follows
    EXPECT_TRUE(estimator::beginsWithCounterWord(u"件（"));      // full-width punctuation follows
    EXPECT_FALSE(estimator::beginsWithCounterWord(u"件Ａ"));     // a full-width capital follows
    EXPECT_TRUE(estimator::beginsWithCounterWord(u"人e\u0301"));  // a character of two scalars follows
    EXPECT_FALSE(estimator::beginsWithCounterWord(u"方法"));
}

TEST(SectionNumbers, RomanAndLetterLabels) {
    using estimator::SectionLabel;
    EXPECT_EQ(estimator::sectionLabel(u"IV. RESULTS"), SectionLabel::roman);
    EXPECT_EQ(estimator::sectionLabel(u"B. Tables"), SectionLabel::letter);
    EXPECT_EQ(estimator::sectionLabel(u"I. INTRODUCTION"), SectionLabel::roman);
    for (std::u16string_view text : {u"B Tables", u"B. tables", u"AB. Tables", u"B. Of", u"3. Results", u"IIIIII. Long"})
        EXPECT_FALSE(estimator::sectionLabel(text)) << utf8(text);

    // "I." goes on with the Roman numbering or is a subsection's letter; so are "V." and "X.".
    const std::vector<std::u16string_view> headings = {u"I. INTRODUCTION", u"A. Motivation", u"B. Scope",
                                                       u"II. METHODS",     u"A. Setup",      u"Results",
                                                       u"III. DATA",       u"A. Sources",    u"I. Further notes"};
    const std::vector<std::optional<SectionLabel>> kinds = {
        SectionLabel::roman, SectionLabel::letter, SectionLabel::letter, SectionLabel::roman, SectionLabel::letter,
        std::nullopt,        SectionLabel::roman,  SectionLabel::letter, SectionLabel::letter};
    EXPECT_EQ(estimator::sectionLabelKinds(headings), kinds);
}

TEST(SectionNumbers, BareSectionNumbers) {
    for (std::u16string_view text : {u"3", u"2.1", u"1.2.3.", u" 12 ", u"IV.", u"B."})
        EXPECT_TRUE(estimator::isBareSectionNumber(text)) << utf8(text);
    for (std::u16string_view text : {u"2019", u"3 Results", u"IV", u"B", u"ab.", u"", u"(3)"})
        EXPECT_FALSE(estimator::isBareSectionNumber(text)) << utf8(text);
}

}  // namespace
}  // namespace quillar

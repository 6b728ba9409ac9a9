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

}  // namespace
}  // namespace quillar

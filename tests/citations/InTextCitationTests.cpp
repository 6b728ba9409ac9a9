#include <gtest/gtest.h>

#include "Quillar/citations/InTextCitation.h"

namespace quillar {
namespace {

using Numbers = std::vector<std::int64_t>;

std::vector<Numbers> numbersOf(std::u16string_view text) {
    std::vector<Numbers> all;
    for (const auto& citation : InTextCitation::parseBracketed(text)) all.push_back(citation.numbers);
    return all;
}

Numbers oneToN(std::int64_t n) {
    Numbers numbers;
    for (std::int64_t i = 1; i <= n; ++i) numbers.push_back(i);
    return numbers;
}

TEST(InTextCitation, RangeAndTextOfACitation) {
    auto citations = InTextCitation::parseBracketed(u"see [3].");
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0].numbers, Numbers{3});
    EXPECT_EQ(citations[0].range, (TextRange{4, 3}));
    EXPECT_EQ(citations[0].text, "[3]");

    auto afterEmoji = InTextCitation::parseBracketed(u"\U0001F600 [1][2]");
    ASSERT_EQ(afterEmoji.size(), 2u) << "adjacent citations are two";
    EXPECT_EQ(afterEmoji[0].range.location, 3u) << "a character outside the BMP counts two units";
    EXPECT_EQ(afterEmoji[1].range.location, 6u);
}

TEST(InTextCitation, ListsRangesAndRefusals) {
    struct Case {
        std::u16string text;
        std::vector<Numbers> numbers;
    } cases[] = {
        {u"[1, 3\u20135; 9]", {{1, 3, 4, 5, 9}}},
        {u"[5, 2, 5]", {{5, 2}}},
        {u"[1-3, 2-4]", {{1, 2, 3, 4}}},
        {u"[5-3]", {}},
        {u"[2, 5-3]", {{2}}},
        {u"[1-30]", {oneToN(30)}},
        {u"[1-31]", {}},
        {u"[1-20, 21-31]", {}},
        {u"[1-20, 10-25]", {oneToN(25)}},
        {u"[1-3-5]", {}},
        {u"[0]", {{0}}},
        {u"[1234] [ 1] [1 ] [1,] [a] []", {}},
        {u"[1 ,  2] [1 \u2013 3]", {{1, 2}, {1, 2, 3}}},
        {u"[\u0661] [\uFF11]", {}},  // other digits match but do not read as numbers
    };
    for (const auto& c : cases) EXPECT_EQ(numbersOf(c.text), c.numbers) << utf8(c.text);
}

}  // namespace
}  // namespace quillar

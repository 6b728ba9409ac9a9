#include <gtest/gtest.h>

#include "Quillar/citations/InTextCitation.h"

namespace quillar {
namespace {

std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> numbers;
    for (auto n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

TEST(InTextCitation, NumbersOfOneCitation) {
    struct Case {
        std::u16string text;
        std::vector<std::int64_t> numbers;  // empty: no citation
    } cases[] = {
        {u"[1, 3–5; 9]", {1, 3, 4, 5, 9}},
        {u"[5, 2, 5]", {5, 2}},
        {u"[1-3, 2-4]", {1, 2, 3, 4}},
        {u"[5-3]", {}},
        {u"[2, 5-3]", {2}},
        {u"[1-30]", range(1, 30)},
        {u"[1-31]", {}},
        {u"[1-20, 21-31]", {}},
        {u"[1-20, 10-25]", range(1, 25)},
        {u"[1-3-5]", {}},
        {u"[0]", {0}},
        {u"[1 ,  2]", {1, 2}},
        {u"[1 — 3]", {1, 2, 3}},
        {u"[1\n,2]", {2}},  // line breaks are not trimmed from a piece
        {u"[١٢]", {}},  // matches, but only ASCII digits are read
        {u"[1234]", {}},
        {u"[ 1]", {}},
        {u"[1 ]", {}},
        {u"[1,]", {}},
        {u"[a]", {}},
        {u"[]", {}},
    };
    for (const auto& c : cases) {
        auto citations = InTextCitation::parseBracketed(c.text);
        if (c.numbers.empty()) {
            EXPECT_TRUE(citations.empty()) << utf8(c.text);
            continue;
        }
        ASSERT_EQ(citations.size(), 1u) << utf8(c.text);
        EXPECT_EQ(citations[0].numbers, c.numbers) << utf8(c.text);
        EXPECT_EQ(citations[0].text, utf8(c.text));
    }
}

TEST(InTextCitation, RangesAreUTF16UnitsOfTheText) {
    auto citations = InTextCitation::parseBracketed(std::u16string(u"see [3]."));
    ASSERT_EQ(citations.size(), 1u);
    EXPECT_EQ(citations[0].range, (TextRange{4, 3}));
    EXPECT_EQ(citations[0].text, "[3]");

    auto afterEmoji = InTextCitation::parseBracketed(std::string("\xF0\x9F\x98\x80 [1][2]"));
    ASSERT_EQ(afterEmoji.size(), 2u);
    EXPECT_EQ(afterEmoji[0].range, (TextRange{3, 3}));
    EXPECT_EQ(afterEmoji[1].range, (TextRange{6, 3}));
    EXPECT_EQ(afterEmoji[1].numbers, std::vector<std::int64_t>{2});
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

TEST(LegacyPatternTable, PatternsAcceptAndReject) {
    struct Case {
        const Regex& pattern;
        std::u16string text;
        bool matches;
    } cases[] = {
        {numberedHeadingPattern(), u"3.2 Results", true},
        {numberedHeadingPattern(), u"3.2 results", false},
        {numberedHeadingPattern(), u"1.2.3.4.5.6 Title", false},
        {cjkChapterPattern(), u"第3章", true},
        {cjkChapterPattern(), u"第3章です", false},
        {referencesHeadingPattern(), u"references", true},
        {referencesHeadingPattern(), u"7. References", true},
        {referencesHeadingPattern(), u"第2章 参考文献", true},
        {referencesHeadingPattern(), u"Supplementary References", false},
        {equationNumberPattern(), u"a = b (12a)", true},
        {equationNumberPattern(), u"a = b (A.3)", true},
        {equationNumberPattern(), u"as in (12) we see", false},
        {assignmentTokenPattern(), u"x=1", true},
        {assignmentTokenPattern(), u"x = 1", false},
        {assignmentTokenPattern(), u"x==1", false},
        {tocLeaderPattern(), u"Introduction .... 3", true},
        {tocLeaderPattern(), u"Introduction ... 3", false},
        {algorithmLinePattern(), u"FOR each node", true},
        {algorithmLinePattern(), u"x := y", true},
        {algorithmLinePattern(), u"formula", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.pattern.hasMatch(c.text), c.matches) << utf8(c.text);
    auto heading = numberedHeadingPattern().firstMatch(u"3.2 Results");
    EXPECT_EQ(heading->group(1)->length, 3u);
}

TEST(LegacyPatternTable, SetsCompareWholeCharacters) {
    EXPECT_TRUE(isMathSymbolCharacter(u"α"));
    EXPECT_TRUE(isMathSymbolCharacter(u"\\"));
    EXPECT_FALSE(isMathSymbolCharacter(u"ο"));  // omicron is left out, and final sigma
    EXPECT_FALSE(isMathSymbolCharacter(u"ς"));
    EXPECT_FALSE(isMathSymbolCharacter(u"=\u0338"));  // a character with a combining mark is not the bare sign
    EXPECT_TRUE(isMathGapCharacter(u"\u00A0"));
    EXPECT_TRUE(isMathGapCharacter(u"″"));
    EXPECT_FALSE(isMathGapCharacter(u"a"));
    EXPECT_TRUE(isCJKCounterCharacter(u"％"));
    EXPECT_FALSE(isCJKCounterCharacter(u"間"));
}

TEST(LegacyTextMeasures, WordCount) {
    struct Case {
        std::u16string text;
        std::int64_t words;
    } cases[] = {
        {u"see Fig. 3 for the results", 1}, {u"x = y + 1", 0},      {u"αβγδ εζηθ", 0},
        {u"漢字漢字", 2},                    {u"漢字漢", 1},         {u"Theorem 2:", 1},
        {u"שלום עולם", 2},                   {u"של", 0},             {u"Straße word", 1},
        {u"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(wordCount(c.text), c.words) << utf8(c.text);
}

Line line(std::string text, double size, std::string font) {
    Line l;
    l.text = std::move(text);
    l.fontSize = size;
    l.fontName = std::move(font);
    return l;
}

TEST(LegacyTextMeasures, BodySizeAndNameWeighByCharacters) {
    EXPECT_EQ(bodyFontSize({}), 0);
    EXPECT_FALSE(bodyFontName({}));
    EXPECT_EQ(bodyFontSize({line("abc", 10, "A"), line("abc", 12, "B"), line("", 12, "B")}), 12);  // empty weighs 1
    EXPECT_EQ(bodyFontSize({line("ab", 12, "B"), line("ab", 10, "A")}), 10);  // a tie goes to the smaller size
    EXPECT_EQ(bodyFontName({line("ab", 12, "B"), line("ab", 10, "A")}), "B");  // and to the name met first
    EXPECT_EQ(bodyFontName({line("abcdef", 12, ""), line("a", 10, "A")}), "A");
}

TEST(LegacyHeadingNumbering, Depths) {
    struct Case {
        std::u16string text;
        std::optional<std::int64_t> depth;
    } cases[] = {
        {u"2.3 Results", 2},        {u"2.3 results", std::nullopt}, {u"2.3. Results", 2},
        {u"4.1.2 Methods", 3},      {u"1.2.3.4.5.6 Title", std::nullopt},
        {u"第3章 概要", 1},         {u"第3章です", std::nullopt},  {u"3 年の研究", std::nullopt},
        {u"3 年間", 1},             {u"2．1 方法", 2},             {u"12 件", std::nullopt},
        {u"٢.١ مقدمة", 2},          {u"2 abc שלום", std::nullopt},
        {u"٣ مقدمة", 1},            {u"٣ مقدمة 漢", std::nullopt},  // with a CJK character the Arabic rule is not tried
    };
    for (const auto& c : cases) EXPECT_EQ(headingNumberingDepth(c.text), c.depth) << utf8(c.text);
}

TEST(LegacyHeadingNumbering, CounterFollowers) {
    struct Case {
        std::u16string rest;
        bool counter;
    } cases[] = {
        {u"", false},   {u"年", true},   {u"万人規模", true}, {u"年度", false}, {u"年 以上", true},
        {u"年、", true}, {u"年2", true},  {u"年（", true},     {u"年Ａ", false}, {u"方法", false},
    };
    for (const auto& c : cases) EXPECT_EQ(numberIsCounter(c.rest), c.counter) << utf8(c.rest);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

#include <gtest/gtest.h>

#include <unordered_set>

#include "Quillar/foundation/text/StyledText.h"

using namespace quillar;
using TextRun = StyledText::Run;

TEST(StyledText, AppendMergesRunsWithEqualFlags) {
    StyledText text;
    text.append("Nature", true);
    text.append(", ", true);
    text.append("", false, true, true);
    text.append("12", false, false, true);
    EXPECT_EQ(text.runs, (std::vector<TextRun>{{"Nature, ", true, false, false}, {"12", false, false, true}}));
    EXPECT_EQ(StyledText("plain").runs, (std::vector<TextRun>{{"plain"}}));
    EXPECT_TRUE(StyledText("").runs.empty());
}

TEST(StyledText, EmptinessAndNormalisation) {
    StyledText text(std::vector<TextRun>{{"", true}, {"a"}, {"b"}, {"", false, true}, {"c", true}, {"d", true}});
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(text.normalized().runs, (std::vector<TextRun>{{"ab"}, {"cd", true}}));
    EXPECT_TRUE(StyledText(std::vector<TextRun>{{"", true}, {""}}).isEmpty());
    EXPECT_TRUE(StyledText().isEmpty());
    // Equal values hash alike; run order counts.
    std::unordered_set<StyledText> set{text, text.normalized()};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.count(StyledText(text.runs)));
    EXPECT_NE(StyledText(std::vector<TextRun>{{"a"}, {"b", true}}), StyledText(std::vector<TextRun>{{"b", true}, {"a"}}));
}

TEST(StyledText, SuperscriptsInPlainText) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"12", "¹²"}, {"a1", std::nullopt}, {"", ""}, {"(3-4), 5+\u2013", "⁽³⁻⁴⁾˒ ⁵⁺⁻"}, {"1\u0301", std::nullopt},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(superscriptCharacters(input), expected) << input;
    StyledText text;
    text.append("Smith");
    text.append("12", false, false, true);
    text.append("a1", true, false, true);
    EXPECT_EQ(text.plainText(), "Smith¹²a1");
}

TEST(StyledText, HtmlForms) {
    const std::vector<std::pair<TextRun, std::string>> cases = {
        {{"a < b & c", false, true}, "<b>a &lt; b &amp; c</b>"},
        {{"\"x\" > &lt;"}, "&quot;x&quot; &gt; &amp;lt;"},
        {{"2", true, true, true}, "<i><b><sup>2</sup></b></i>"},
    };
    for (const auto& [run, expected] : cases) EXPECT_EQ(run.html(), expected) << run.text;
    EXPECT_EQ(StyledText(std::vector<TextRun>{{"A "}, {"B", true}}).html(), "A <i>B</i>");
}

TEST(StyledText, MarkdownForms) {
    const std::vector<std::pair<TextRun, std::string>> cases = {
        {{" word ", true}, " *word* "},
        {{"a*b", false, true}, "**a\\*b**"},
        {{"a*b", false, false, true}, "<sup>a*b</sup>"},
        {{"   ", true, true, true}, "   "},
        {{"a*b"}, "a*b"},
        {{"x", true, true, true}, "***<sup>x</sup>***"},
        {{"\tword\n", true}, "*word*"},
    };
    for (const auto& [run, expected] : cases) EXPECT_EQ(run.markdown(), expected) << run.text;
}

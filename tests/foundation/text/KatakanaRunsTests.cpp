#include <gtest/gtest.h>

#include "Quillar/foundation/text/KatakanaRuns.h"

namespace quillar {
namespace {

const std::string wj = "\u2060";

std::string repeated(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

std::size_t joiners(const std::string& s) {
    std::size_t count = 0;
    for (std::size_t at = s.find(wj); at != std::string::npos; at = s.find(wj, at + 1)) ++count;
    return count;
}

TEST(KatakanaRuns, TextWithoutKatakanaIsUnchanged) {
    for (const std::string text : {"plain text", "ひらがなと漢字", "中・点", ""}) {
        EXPECT_FALSE(containsKatakana(text)) << text;
        EXPECT_EQ(joinKatakanaRuns(text), text);
    }
}

TEST(KatakanaRuns, RunsOfTwoToTwelveAreJoined) {
    EXPECT_EQ(joinKatakanaRuns("a カタカ b"), "a カ" + wj + "タ" + wj + "カ b");
    EXPECT_EQ(joinKatakanaRuns("ア"), "ア");
    EXPECT_EQ(joiners(joinKatakanaRuns(repeated("カ", 12))), 11u);
    EXPECT_EQ(joinKatakanaRuns(repeated("カ", 13)), repeated("カ", 13));
    // Halfwidth forms and the small extension letters count too.
    EXPECT_EQ(joinKatakanaRuns("ｶﾀ"), "ｶ" + wj + "ﾀ");
    EXPECT_EQ(joinKatakanaRuns("ㇰㇱ"), "ㇰ" + wj + "ㇱ");
}

TEST(KatakanaRuns, MiddleDotAndCombiningMarksEndARun) {
    // The middle dot is not katakana: two runs, each judged alone.
    EXPECT_EQ(joinKatakanaRuns("カタ・カ"), "カ" + wj + "タ・カ");
    // A letter with a combining sound mark outside the ranges is not a katakana character.
    EXPECT_EQ(joinKatakanaRuns("カタ\u30AB\u3099"), "カ" + wj + "タ\u30AB\u3099");
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar {
namespace {

TEST(CaptionLabel, KindOfACaptionBlocksLabelWord) {
    const std::vector<std::pair<std::u16string, CaptionLabel>> cases = {
        {u"TABLE", CaptionLabel::table},         {u"Tab.", CaptionLabel::table},   {u"附表", CaptionLabel::table},
        {u"جدول", CaptionLabel::table},          {u"图", CaptionLabel::figure},    {u"Algorithm", CaptionLabel::algorithm},
        {u"alg.", CaptionLabel::algorithm},      {u"Schemes", CaptionLabel::scheme}, {u"", CaptionLabel::figure},
        {u"Video", CaptionLabel::figure},
    };
    for (const auto& [word, kind] : cases) EXPECT_EQ(captionLabel(word), kind) << utf8(word);
}

TEST(CaptionLabel, KindUsedInKeys) {
    const std::vector<std::pair<std::u16string, CaptionLabel>> cases = {
        {u"Fig.", CaptionLabel::figure},  {u"图", CaptionLabel::figure},   {u"附图", CaptionLabel::figure},
        {u"續圖", CaptionLabel::figure},  {u"איור", CaptionLabel::figure}, {u"附", CaptionLabel::table},
        {u"表", CaptionLabel::table},     {u"Video", CaptionLabel::table}, {u"ALG.", CaptionLabel::algorithm},
        {u"Scheme", CaptionLabel::scheme},
    };
    for (const auto& [word, kind] : cases) EXPECT_EQ(captionKeyKind(word), kind) << utf8(word);
}

TEST(CaptionLabel, Keys) {
    struct Case {
        std::u16string word, number;
        std::string key;
    };
    const std::vector<Case> cases = {
        {u"Figure", u"3", "figure-3"},         {u"附图", u"2", "figure-A2"},      {u"续表", u"2", "table-2"},
        {u"Table", u"s1", "table-S1"},         {u"图", u"十二", "figure-12"},     {u"Table", u"２–１", "table-2-1"},
        {u"Algorithm", u"II", "algorithm-II"}, {u"شكل", u"٣", "figure-3"},        {u"Fig.", u"a1", "figure-A1"},
    };
    for (const auto& c : cases) EXPECT_EQ(captionKey(c.word, c.number), c.key) << c.key;
}

TEST(CaptionLabel, CJKNumerals) {
    const std::vector<std::pair<std::u16string, std::optional<std::int64_t>>> cases = {
        {u"十", 10},           {u"十五", 15},         {u"三十", 30},  {u"三十五", 35},          {u"九", 9},
        {u"百", std::nullopt}, {u"十十", std::nullopt}, {u"三十五六", std::nullopt}, {u"", std::nullopt},
        {u"十五六", std::nullopt}, {u"五三", std::nullopt}, {u"一二十", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseCJKNumeral(text), value) << utf8(text);
}

TEST(CaptionLabel, LetterPrefixedNumbers) {
    EXPECT_TRUE(isLetterPrefixedNumber(u"A1"));
    EXPECT_TRUE(isLetterPrefixedNumber(u"S2"));
    EXPECT_FALSE(isLetterPrefixedNumber(u"12"));
    EXPECT_FALSE(isLetterPrefixedNumber(u"A"));
    EXPECT_FALSE(isLetterPrefixedNumber(u"IV"));
    EXPECT_FALSE(isLetterPrefixedNumber(u""));
}

TEST(CaptionLabel, CaptionLines) {
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"Figure 3: Results", true},
        {u"Figure 3 shows the results", false},
        {u"Figure 1: A; Figure 2: B", false},
        {u"TABLE IV", true},
        {u"图3 实验结果", true},
        {u"图3实验结果", true},
        {u"图3 显示了结果", false},
        {u"شكل ٣: النتائج", true},
        {u"表 参数设置", true},
        {u"As Figure 3 shows", false},
    };
    for (const auto& [text, isCaption] : cases) EXPECT_EQ(isCaptionLine(text), isCaption) << utf8(text);
}

TEST(CaptionLabel, KeysOpeningSentences) {
    std::u16string text = u"Results. Figure 3: overview; Table A.1. Details; see Figure 3 below. Fig. 2: again";
    auto keys = captionKeys(text);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], (CaptionKeyMention{"figure-3", text.find(u"Figure 3:")}));
    EXPECT_EQ(keys[1], (CaptionKeyMention{"table-A.1", text.find(u"Table")}));
    EXPECT_EQ(keys[2], (CaptionKeyMention{"figure-2", text.find(u"Fig. 2")}));
}

TEST(CaptionLabel, KeyNumbers) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> firstLevel = {
        {"figure-3.2", "figure-3"}, {"table-12.1.4", "table-12"}, {"figure-3.", "figure-3"},
        {"figure-3", std::nullopt}, {"figure-.5", std::nullopt}, {"figure-A.1", std::nullopt},
        {"figure-3.b", std::nullopt}, {"figure3.2", std::nullopt},
    };
    for (const auto& [key, expected] : firstLevel) EXPECT_EQ(parseKeyNumber(key), expected) << key;

    const std::vector<std::pair<std::string, std::optional<std::string>>> next = {
        {"figure-3", "figure-4"},        {"table-A9", "table-A10"},   {"figure-3.2", "figure-3.3"},
        {"figure-IV", std::nullopt},     {"figure", std::nullopt},    {"table-99999999999999999999", std::nullopt},
        {"table-9223372036854775807", std::nullopt}, {"table-9223372036854775806", "table-9223372036854775807"},
    };
    for (const auto& [key, expected] : next) EXPECT_EQ(nextCaptionKey(key), expected) << key;
}

}  // namespace
}  // namespace quillar

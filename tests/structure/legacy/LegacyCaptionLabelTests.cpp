#include <gtest/gtest.h>

#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"

namespace quillar::ShippedStructure11 {
namespace {

using namespace CaptionLabels;

TEST(LegacyCaptionLabel, KindsOfLabelWords) {
    struct Case {
        std::u16string word;
        CaptionLabel named, keyed;
    } cases[] = {
        {u"Figure", CaptionLabel::figure, CaptionLabel::figure},
        {u"FIGURE", CaptionLabel::figure, CaptionLabel::figure},
        {u"Fig.", CaptionLabel::figure, CaptionLabel::figure},
        {u"fig", CaptionLabel::figure, CaptionLabel::figure},
        {u"Table", CaptionLabel::table, CaptionLabel::table},
        {u"Tab.", CaptionLabel::table, CaptionLabel::table},
        {u"TABLE", CaptionLabel::table, CaptionLabel::table},
        {u"Algorithm 2 does", CaptionLabel::algorithm, CaptionLabel::algorithm},
        {u"Alg.", CaptionLabel::algorithm, CaptionLabel::algorithm},
        {u"Scheme", CaptionLabel::figure, CaptionLabel::table},
        {u" Table", CaptionLabel::figure, CaptionLabel::table},  // nothing is trimmed
        {u"附图", CaptionLabel::figure, CaptionLabel::figure},
        {u"續表", CaptionLabel::table, CaptionLabel::table},
        {u"الشكل", CaptionLabel::figure, CaptionLabel::figure},
        {u"جدول", CaptionLabel::table, CaptionLabel::table},
        {u"טבלה", CaptionLabel::table, CaptionLabel::table},
        {u"附", CaptionLabel::figure, CaptionLabel::table},  // one character: the mark stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelNamed(c.word), c.named) << utf8(c.word);
        EXPECT_EQ(keyKind(c.word), c.keyed) << utf8(c.word);
    }
}

TEST(LegacyCaptionLabel, KeysAndNumbers) {
    struct Case {
        std::u16string word, number;
        std::string key;
    } cases[] = {
        {u"附图", u"3", "figure-A3"},   {u"续表", u"2", "table-2"},      {u"图", u"十二", "figure-12"},
        {u"图", u"二十一", "figure-21"}, {u"表", u"十", "table-10"},      {u"图", u"一百", "figure-一百"},
        {u"图", u"十二三", "figure-十二三"}, {u"Table", u"３－２", "table-3-2"}, {u"شكل", u"٣", "figure-3"},
        {u"Figure", u"iv", "figure-IV"}, {u"Algorithm", u"1", "algorithm-1"}, {u"Table", u"A2", "table-A2"},
    };
    for (const auto& c : cases) EXPECT_EQ(key(c.word, c.number), c.key) << utf8(c.word) << utf8(c.number);
    EXPECT_EQ(cjkNumeralValue(u"九十九"), 99);
    EXPECT_EQ(cjkNumeralValue(u"一十"), 10);
    EXPECT_EQ(cjkNumeralValue(u"五"), 5);
    for (auto none : {u"", u"百", u"十十", u"三二十", u"一二"}) EXPECT_FALSE(cjkNumeralValue(none)) << utf8(none);
}

// Which of the four caption-start patterns accept a line.
std::vector<bool> captionStarts(std::u16string_view text) {
    std::vector<bool> out;
    for (const Regex* pattern : captionPatterns()) out.push_back(pattern->hasMatch(text));
    return out;
}

TEST(LegacyCaptionLabel, CaptionStartPatterns) {
    using V = std::vector<bool>;
    EXPECT_EQ(captionStarts(u"Figure 3 shows the results"), V({false, false, false, false}));
    EXPECT_EQ(captionStarts(u"Figure 3. Results"), V({true, false, false, false}));
    EXPECT_EQ(captionStarts(u"Figure 3: Results"), V({true, false, false, false}));
    EXPECT_EQ(captionStarts(u"Fig.3 Results"), V({true, false, false, false}));
    EXPECT_EQ(captionStarts(u"figure 3. Results"), V({false, false, false, false}));
    EXPECT_EQ(captionStarts(u"图3所示的结果"), V({false, false, false, false}));
    EXPECT_EQ(captionStarts(u"图3 表明结果"), V({false, false, false, false}));
    EXPECT_EQ(captionStarts(u"图3：实验结果"), V({false, true, false, false}));
    EXPECT_EQ(captionStarts(u"图3实验结果"), V({false, false, true, false}));
    EXPECT_EQ(captionStarts(u"图 十二 网络结构"), V({false, true, false, false}));
    EXPECT_EQ(captionStarts(u"شكل 2: النتائج"), V({false, false, false, true}));
}

TEST(LegacyCaptionLabel, MentionAndLeadingWordPatterns) {
    auto mention = latinMentionPattern().firstMatch(u"as seen in Fig.3 above");
    ASSERT_TRUE(mention);
    EXPECT_EQ(mention->group(1)->location, 11u);
    EXPECT_EQ(mention->group(2)->location, 15u);
    EXPECT_FALSE(latinMentionPattern().hasMatch(u"see fig. 3 and figure 4"));
    EXPECT_TRUE(cjkMentionPattern().hasMatch(u"如图3所示"));
    EXPECT_FALSE(cjkMentionPattern().hasMatch(u"地图3"));  // after another Han character
    EXPECT_TRUE(arabicHebrewMentionPattern().hasMatch(u"ראו איור 4 להלן"));
    EXPECT_TRUE(cjkBareCaptionPattern().hasMatch(u"表 実験の結果"));
    EXPECT_FALSE(cjkBareCaptionPattern().hasMatch(u"表 3"));

    auto lead = leadingWordsCaptionPattern().firstMatch(u"Journal page 3 Figure 2: Results");
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->group(1)->location, 15u);
    EXPECT_FALSE(leadingWordsCaptionPattern().hasMatch(u"One two three four Figure 2: Results"));
    EXPECT_FALSE(leadingWordsCaptionPattern().hasMatch(u"Figure 2: Results"));
}

}  // namespace
}  // namespace quillar::ShippedStructure11

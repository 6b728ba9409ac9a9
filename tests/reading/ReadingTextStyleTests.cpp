#include <gtest/gtest.h>

#include <unordered_set>

#include "Quillar/reading/ReadingTypeface.h"
#include "Quillar/reading/text/ReadingTextStyle.h"

namespace quillar {
namespace {

using Design = ReadingAttributedText::Font::Design;

TEST(ReadingTextStyle, HeadingsKeepInsetsAndRuleUnscaled) {
    const auto top = ReadingTextStyle::forBlockKind(ReadingBlockKind::heading(0), 1.5, 1);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->fontSize, 36);
    EXPECT_EQ(top->weight, ReadingTextStyle::boldWeight);
    EXPECT_EQ(top->rule, (ReadingTextStyle::Rule{1, 22}));
    EXPECT_EQ(top->topInset, 38);
    EXPECT_EQ(top->bottomInset, 16);
    EXPECT_EQ(top->lineSpacing, 0);

    const auto second = ReadingTextStyle::forBlockKind(ReadingBlockKind::heading(1), 1.5, 1);
    const auto deeper = ReadingTextStyle::forBlockKind(ReadingBlockKind::heading(4), 1.5, 1);
    ASSERT_TRUE(second && deeper);
    EXPECT_EQ(second->fontSize, 32);  // 31.5 rounds away from zero
    EXPECT_EQ(deeper->fontSize, 29);  // 28.5
    for (const auto& style : {*second, *deeper}) {
        EXPECT_EQ(style.weight, ReadingTextStyle::semiboldWeight);
        EXPECT_EQ(style.topInset, 28);
        EXPECT_EQ(style.bottomInset, 10);
        EXPECT_FALSE(style.rule);
    }
}

TEST(ReadingTextStyle, TextKindsScaleSizeAndSpacing) {
    struct Case {
        ReadingBlockKind kind;
        ReadingTypeface::LineSpacing spacing;
        double fontSize, lineSpacing, leadingInset;
        bool secondary;
    } cases[] = {
        {ReadingBlockKind::paragraph, ReadingTypeface::LineSpacing::compact, 18, 5, 0, false},     // 4.95
        {ReadingBlockKind::paragraph, ReadingTypeface::LineSpacing::standard, 18, 11, 0, false},
        {ReadingBlockKind::paragraph, ReadingTypeface::LineSpacing::relaxed, 18, 18, 0, false},    // 17.6
        {ReadingBlockKind::reference, ReadingTypeface::LineSpacing::relaxed, 15, 5, 12, true},     // 4.8
        {ReadingBlockKind::translation, ReadingTypeface::LineSpacing::compact, 18, 5, 12, false},
    };
    for (const auto& c : cases) {
        const auto style = ReadingTextStyle::forBlockKind(c.kind, 1, ReadingTypeface::multiplier(c.spacing));
        ASSERT_TRUE(style);
        EXPECT_EQ(style->fontSize, c.fontSize);
        EXPECT_EQ(style->lineSpacing, c.lineSpacing);
        EXPECT_EQ(style->leadingInset, c.leadingInset);
        EXPECT_EQ(style->isSecondary, c.secondary);
        EXPECT_EQ(style->weight, ReadingTextStyle::regularWeight);
        EXPECT_EQ(style->family, ReadingTypeface::Family::system);
        EXPECT_FALSE(style->rule);
    }
    for (const auto kind : {ReadingBlockKind::figure, ReadingBlockKind::table, ReadingBlockKind::displayEquation}) {
        EXPECT_FALSE(ReadingTextStyle::forBlockKind(kind, 1, 1));
    }
}

TEST(ReadingTextStyle, DefaultStyleAndFonts) {
    const ReadingTextStyle style;
    EXPECT_EQ(style.fontSize, 18);
    EXPECT_EQ(style.alignment, ReadingTextStyle::Alignment::natural);
    EXPECT_FALSE(style.rule);
    EXPECT_EQ(style.font(), (ReadingAttributedText::Font{"", 18, 400, Design::standard}));

    ReadingTextStyle serif = style;
    serif.family = ReadingTypeface::Family::serif;
    EXPECT_EQ(serif.font().design, Design::serif);
    // Monospaced wins over the family.
    serif.design = ReadingTextStyle::Design::monospaced;
    EXPECT_EQ(serif.font().design, Design::monospaced);
}

TEST(ReadingTextStyle, EqualStylesHashAlikeAndRuleMatters) {
    ReadingTextStyle a;
    ReadingTextStyle b;
    b.leadingInset = -0.0;  // equal to 0, so it must hash alike
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ReadingTextStyle>{}(a), std::hash<ReadingTextStyle>{}(b));

    ReadingTextStyle ruled;
    ruled.rule = ReadingTextStyle::Rule{0, 0};
    EXPECT_NE(a, ruled);
    std::unordered_set<ReadingTextStyle> set{a, b, ruled};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ReadingTypeface, MultipliersAndCurrent) {
    EXPECT_EQ(ReadingTypeface::multiplier(ReadingTypeface::LineSpacing::compact), 0.45);
    EXPECT_EQ(ReadingTypeface::multiplier(ReadingTypeface::LineSpacing::standard), 1.0);
    EXPECT_EQ(ReadingTypeface::multiplier(ReadingTypeface::LineSpacing::relaxed), 1.6);

    EXPECT_EQ(ReadingTypeface::current(), ReadingTypeface{});
    const ReadingTypeface chosen{ReadingTypeface::Family::serif, ReadingTypeface::LineSpacing::relaxed};
    ReadingTypeface::setCurrent(chosen);
    EXPECT_EQ(ReadingTypeface::current(), chosen);
    ReadingTypeface::setCurrent({});
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/structure/estimator/records/TexMathCodes.h"

namespace quillar {
namespace {

using TexMathCodes::Family;

TEST(TexMathCodes, FamilyOfFontNames) {
    struct Case {
        const char* name;
        std::optional<Family> family;
    };
    const Case cases[] = {
        {"ABCDEF+CMSY10", Family::symbols},
        {"abcdef+CMSY10", std::nullopt},  // a tag must be six capitals: this one stays and hides the prefix
        {"CMSY10", Family::symbols},
        {"AB1DEF+CMSY10", std::nullopt},
        {"cmmib10", Family::italic},  // "cmmi" fails on "b10", "cmmib" then matches
        {"cmbsy7", Family::symbols},
        {"cmex", Family::extension},
        {"LMEX10", Family::extension},
        {"cmsyx", std::nullopt},
        {"CMR10", std::nullopt},
        {"XYZ-MathItalic-Regular", Family::italic},
        {"STIX-MathSymbols", Family::symbols},
        {"QWERTY+Foo-MathExtension", Family::extension},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TexMathCodes::family(c.name), c.family) << c.name;
}

TEST(TexMathCodes, TextOfCodes) {
    struct Case {
        Family family;
        std::int64_t code;
        std::optional<std::u16string> text;
    };
    const Case cases[] = {
        {Family::symbols, 0x00, u"\u2212"},
        {Family::symbols, 0x36, u"\u0338"},
        {Family::symbols, 0x37, u""},
        {Family::symbols, 0x41, u"\U0001D49C"},  // script A: a surrogate pair
        {Family::symbols, 0x7F, u"\u2660"},
        {Family::italic, 0x7B, u"\u0131"},
        {Family::italic, 0x2C, u""},
        {Family::italic, 0x00, u"\u0393"},
        {Family::extension, 0x74, u"\u23B7"},
        {Family::extension, 0x75, u""},
        {Family::extension, 0x7F, u""},
        {Family::extension, 0x50, u"\u2211"},
        {Family::symbols, 128, std::nullopt},
        {Family::italic, -1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TexMathCodes::unicode(c.family, c.code), c.text) << c.code;
    EXPECT_EQ(TexMathCodes::unicode(Family::symbols, 0x41)->size(), 2u);
}

TEST(TexMathCodes, EveryEmptyEntry) {
    // The only codes below 128 that stand for nothing.
    std::vector<std::pair<Family, int>> empty;
    for (Family family : {Family::extension, Family::symbols, Family::italic}) {
        for (int code = 0; code < 128; ++code) {
            if (TexMathCodes::unicode(family, code)->empty()) empty.emplace_back(family, code);
        }
    }
    std::vector<std::pair<Family, int>> expected;
    for (int code = 0x75; code <= 0x7F; ++code) expected.emplace_back(Family::extension, code);
    expected.emplace_back(Family::symbols, 0x37);
    for (int code : {0x2C, 0x2D, 0x7E, 0x7F}) expected.emplace_back(Family::italic, code);
    EXPECT_EQ(empty, expected);
}

TEST(TexMathCodes, PrefixesNeedDigitsOnly) {
    EXPECT_TRUE(TexMathCodes::matchesFamilyPrefix({"cmmi", "cmmib"}, "cmmib10"));
    EXPECT_FALSE(TexMathCodes::matchesFamilyPrefix({"cmmi"}, "cmmib10"));
    EXPECT_TRUE(TexMathCodes::matchesFamilyPrefix({"cmex"}, "cmex"));
    EXPECT_FALSE(TexMathCodes::matchesFamilyPrefix({}, "cmex10"));
}

}  // namespace
}  // namespace quillar

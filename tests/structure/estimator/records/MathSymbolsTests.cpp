#include <gtest/gtest.h>

#include "Quillar/structure/estimator/records/MathSymbols.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;

TEST(MathSymbols, SetsHoldTheirMembers) {
    EXPECT_EQ(estimator::negatableRelations().size(), 18u);
    EXPECT_EQ(estimator::mathOperatorUnits().size(), 44u);
    EXPECT_EQ(estimator::mathTextCharacters().size(), 36u);
    EXPECT_TRUE(estimator::mathTextCharacters().contains(u"\u00A0"));
    // Letters leave the symbol set; super- and subscript digits stay.
    EXPECT_FALSE(estimator::nonLetterMathSymbols().contains(u"α"));
    EXPECT_FALSE(estimator::nonLetterMathSymbols().contains(u"Σ"));
    EXPECT_TRUE(estimator::nonLetterMathSymbols().contains(u"²"));
    EXPECT_TRUE(estimator::nonLetterMathSymbols().contains(u"∑"));
    EXPECT_EQ(estimator::mathFunctionNames().size(), 38u);
    EXPECT_TRUE(estimator::areMathFunctionNames({u"Sin", u"max"}));
    EXPECT_FALSE(estimator::areMathFunctionNames({u"sin", u"x"}));
    EXPECT_TRUE(estimator::areMathFunctionNames({}));
}

TEST(MathSymbols, UnitTests) {
    std::u16string text = u"a\U0001D465 3.14,2 \u05D0\u0431";
    EXPECT_EQ(estimator::unitText(text, 0), u"a");
    EXPECT_FALSE(estimator::unitText(text, 1));  // surrogate halves have no text of their own
    EXPECT_FALSE(estimator::unitText(text, 99));
    EXPECT_EQ(estimator::unitTextWithReplacements(text, 0, {{0, u"b"}}), u"b");
    EXPECT_FALSE(estimator::unitTextWithReplacements(text, 2, {{2, u"b"}}));
    EXPECT_TRUE(estimator::isSpaceUnit(text, 3));
    EXPECT_FALSE(estimator::isSpaceUnit(u"a\nb", 1));  // line breaks are not spaces
    EXPECT_TRUE(estimator::isWesternLetterUnit(text, 0));
    EXPECT_TRUE(estimator::isWesternLetterUnit(text, 12));  // Cyrillic
    EXPECT_FALSE(estimator::isWesternLetterUnit(text, 11));  // Hebrew lies above U+0530

    // "3.14,2": the full stop and the comma between digits are separators; a final "3." is not.
    EXPECT_TRUE(estimator::isDecimalSeparator(text, 5));
    EXPECT_TRUE(estimator::isDecimalSeparator(text, 8));
    EXPECT_FALSE(estimator::isDecimalSeparator(u"3.", 1));
    EXPECT_FALSE(estimator::isDecimalSeparator(u".5", 0));

    // "3.14" with digits in mathRoman and the full stop in math: the stop is upright mathematics.
    std::vector<FaceClass> faces{FaceClass::mathRoman, FaceClass::math, FaceClass::mathRoman, FaceClass::mathRoman};
    EXPECT_TRUE(estimator::isUprightMathUnit(u"3.14", 1, faces));
    EXPECT_TRUE(estimator::isUprightMathUnit(u"3.14", 0, faces));
    std::vector<FaceClass> italicDigits{FaceClass::italic, FaceClass::math, FaceClass::italic, FaceClass::italic};
    EXPECT_FALSE(estimator::isUprightMathUnit(u"3.14", 1, italicDigits));
}

TEST(MathSymbols, CountItalicLettersStopsAtTheFirstFailure) {
    std::u16string text = u"abcd\u05D0f";
    std::vector<FaceClass> italic(text.size(), FaceClass::italic);
    std::vector<bool> none(text.size(), false);
    EXPECT_EQ(estimator::countItalicLetters(text, 0, 1, 0, 6, italic, none), 4);  // stops at the Hebrew letter
    EXPECT_EQ(estimator::countItalicLetters(text, 3, -1, 0, 6, italic, none), 4);
    EXPECT_EQ(estimator::countItalicLetters(text, 3, -1, 2, 6, italic, none), 2);  // the lower bound
    EXPECT_EQ(estimator::countItalicLetters(text, 0, 1, 0, 2, italic, none), 2);   // the upper bound
    std::vector<bool> taken{false, false, true, false, false, false};
    EXPECT_EQ(estimator::countItalicLetters(text, 0, 1, 0, 6, italic, taken), 2);
    auto upright = italic;
    upright[1] = FaceClass::text;
    EXPECT_EQ(estimator::countItalicLetters(text, 0, 1, 0, 6, upright, none), 1);
}

TEST(MathSymbols, Brackets) {
    EXPECT_EQ(estimator::bracketBalance(u")(", 0, 1), (estimator::BracketBalance{1, 1}));
    EXPECT_EQ(estimator::bracketBalance(u"(]", 0, 1), (estimator::BracketBalance{0, 0}));  // kinds are not compared
    EXPECT_EQ(estimator::bracketBalance(u"a(b)c(", 1, 3), (estimator::BracketBalance{0, 0}));
    EXPECT_TRUE(estimator::isBracketPair(u"(x)", 0, 2));
    EXPECT_FALSE(estimator::isBracketPair(u"(x]", 0, 2));
    EXPECT_TRUE(estimator::isBlankBefore(u"  \tx", 3));
    EXPECT_TRUE(estimator::isBlankBefore(u"x", 0));
    EXPECT_FALSE(estimator::isBlankBefore(u" \U0001D465", 2));  // a surrogate half is not blank
    EXPECT_TRUE(estimator::isBlankBetween(u"x  y", 0, 3));
    EXPECT_FALSE(estimator::isBlankBetween(u"x a y", 0, 4));
}

TEST(MathSymbols, OffsetsAcrossReplacements) {
    // (4, 2) replaced by three units: offsets from 6 on move by one, 4 and 5 stay.
    std::vector<estimator::TextReplacement> replacements{{4, 2, u"abc"}};
    EXPECT_EQ(estimator::offsetAfterReplacements(4, replacements), 4);
    EXPECT_EQ(estimator::offsetAfterReplacements(5, replacements), 5);
    EXPECT_EQ(estimator::offsetAfterReplacements(6, replacements), 7);
    replacements.push_back({10, 3, u""});
    EXPECT_EQ(estimator::offsetAfterReplacements(13, replacements), 11);
    EXPECT_EQ(estimator::lengthChangeOfReplacements(0, 5, replacements), 1);   // overlaps the first only
    EXPECT_EQ(estimator::lengthChangeOfReplacements(6, 4, replacements), 0);   // touches neither
    EXPECT_EQ(estimator::lengthChangeOfReplacements(5, 6, replacements), -2);  // both
}

}  // namespace
}  // namespace quillar

#include <gtest/gtest.h>

#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

TEST(TextTests, EmptyText) {
    EXPECT_FALSE(containsCJKText(u""));
    EXPECT_FALSE(containsRightToLeftText(u""));
    EXPECT_FALSE(containsNonRightToLeftLetter(u"", {0, 0}));
    EXPECT_FALSE(estimator::containsNonASCII(u""));
    EXPECT_FALSE(estimator::containsVisibleText(u""));
    EXPECT_FALSE(estimator::containsModifierOrMark(u""));
    EXPECT_EQ(removingWhitespaceAndNewlines(u""), u"");
    EXPECT_EQ(estimator::addingNonWhitespaceCount(5, u""), 5);
    EXPECT_EQ(estimator::addingNonWhitespaceUTF16Count(5, u""), 5);
}

TEST(TextTests, Normalisation) {
    EXPECT_EQ(removingWhitespaceAndNewlines(u"a b\tc\n\u00a0\u2029\u3000"), u"abc");
    EXPECT_EQ(removingWhitespaceAndNewlines(u" \r\n"), u"");
    EXPECT_EQ(normalizeNumeralsAndDashes(u"\u0663\u2013\u0664"), u"3-4");
    EXPECT_EQ(normalizeNumeralsAndDashes(u"\uff12\uff0e\uff15\u2212x😀"), u"2.5-x😀");
}

TEST(TextTests, ScriptRanges) {
    EXPECT_TRUE(containsCJKText(u"a\u3001"));
    EXPECT_TRUE(containsCJKText(u"\uff21"));
    EXPECT_FALSE(containsCJKText(u"\u03a9"));
    EXPECT_TRUE(containsRightToLeftText(u"שלום abc"));
    EXPECT_FALSE(containsNonRightToLeftLetter(u"שלום", {0, 4}));
    EXPECT_TRUE(containsNonRightToLeftLetter(u"שלום1", {0, 5}));
    EXPECT_FALSE(containsNonRightToLeftLetter(u"abc שלום", {4, 4})) << "only the range counts";
}

TEST(TextTests, MarksAndVisibleText) {
    EXPECT_TRUE(estimator::containsModifierOrMark(u"e\u0301"));
    EXPECT_FALSE(estimator::containsModifierOrMark(u"\u00e9"));
    EXPECT_TRUE(estimator::isModifierOrMark(U'\u02b0'));
    EXPECT_TRUE(estimator::isModifierOrMark(U'\u00b4'));
    EXPECT_FALSE(estimator::containsVisibleText(u"\ufffc\ue000\uf8ff \ufffd"));
    EXPECT_TRUE(estimator::containsVisibleText(u"\ufffc."));
    EXPECT_TRUE(estimator::containsNonASCII(u"abc\u00a0"));
    EXPECT_FALSE(estimator::containsNonASCII(u"abc~"));
}

TEST(TextTests, NonWhitespaceCounts) {
    EXPECT_EQ(estimator::addingNonWhitespaceUTF16Count(0, u"a😀 b"), 4);
    EXPECT_EQ(estimator::addingNonWhitespaceCount(0, u"a😀 b"), 3);
    EXPECT_EQ(estimator::addingNonWhitespaceCount(10, u"\u2028x\u00a0"), 11);
}

}  // namespace
}  // namespace quillar

namespace quillar {
namespace {

TEST(TextTests, ScalarRangeTests) {
    EXPECT_TRUE(isCJKScalar(0x3000));
    EXPECT_TRUE(isCJKScalar(0xFF21));
    EXPECT_FALSE(isCJKScalar(0xAC00));  // Hangul is not among the ranges
    EXPECT_TRUE(isRightToLeftScalar(0x05D0));
    EXPECT_FALSE(isRightToLeftScalar(0x0041));

    // Punctuation ranges leave out the ideographic space and the full-width digits and letters.
    EXPECT_TRUE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF0C));
    EXPECT_TRUE(DocumentStructureEstimator::isCJKPunctuationScalar(0x3001));
    EXPECT_TRUE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF65));
    EXPECT_FALSE(DocumentStructureEstimator::isCJKPunctuationScalar(0x3000));
    EXPECT_FALSE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF21));
    EXPECT_FALSE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF13));
    EXPECT_FALSE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF41));
    EXPECT_FALSE(DocumentStructureEstimator::isCJKPunctuationScalar(0xFF66));
}

TEST(TextTests, LetterUnits) {
    using DocumentStructureEstimator::isLetterUnit;
    EXPECT_TRUE(isLetterUnit(u'a'));
    EXPECT_TRUE(isLetterUnit(u'\u00e9'));
    EXPECT_TRUE(isLetterUnit(u'\u2206'));
    EXPECT_TRUE(isLetterUnit(u'\u2207'));
    EXPECT_FALSE(isLetterUnit(u'1'));
    EXPECT_FALSE(isLetterUnit(u'\u0301'));
    EXPECT_FALSE(isLetterUnit(char16_t(0xD835)));  // a surrogate half, even of a math letter
}

TEST(TextTests, CharacterClasses) {
    struct Case {
        char32_t scalar;
        bool whitespace, whitespaceOrNewline, letterSet;
    };
    for (auto c : {Case{U' ', true, true, false}, Case{U'\t', true, true, false}, Case{U'\u3000', true, true, false},
                   Case{U'\n', false, true, false}, Case{U'\u2028', false, true, false}, Case{U'a', false, false, true},
                   Case{U'\u0301', false, false, true}, Case{U'\u0663', false, false, false}, Case{U'∑', false, false, false}}) {
        EXPECT_EQ(isWhitespaceScalar(c.scalar), c.whitespace) << std::hex << std::uint32_t(c.scalar);
        EXPECT_EQ(isWhitespaceOrNewlineScalar(c.scalar), c.whitespaceOrNewline) << std::hex << std::uint32_t(c.scalar);
        EXPECT_EQ(isLetterSetScalar(c.scalar), c.letterSet) << std::hex << std::uint32_t(c.scalar);
    }
    EXPECT_TRUE(isLetterCharacter(u"e\u0301"));
    EXPECT_TRUE(isLetterCharacter(u"𝑥")) << "a letter outside the BMP";
    EXPECT_FALSE(isLetterCharacter(u"7"));
    EXPECT_FALSE(isLetterCharacter(u""));
    EXPECT_TRUE(isNumberCharacter(u"\u0663"));
    EXPECT_TRUE(isNumberCharacter(u"½"));
    EXPECT_TRUE(isNumberCharacter(u"Ⅳ"));
    EXPECT_FALSE(isNumberCharacter(u"x"));
    EXPECT_TRUE(DocumentStructureEstimator::isWhiteSpaceUnit(u'\u00a0'));
    EXPECT_FALSE(DocumentStructureEstimator::isWhiteSpaceUnit(u'x'));
}

}  // namespace
}  // namespace quillar

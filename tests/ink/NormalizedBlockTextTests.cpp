#include <gtest/gtest.h>

#include "Quillar/ink/StableBlockIDs.h"

namespace quillar {
namespace {

TEST(NormalizedBlockText, CleansTypographyCitationsAndHyphenation) {
    struct Case {
        std::string input;
        std::string normalized;
    };
    const Case cases[] = {
        {"Infor- mation \u2018theory\u2019 [12, 14] is old (Author, 1948).", "information 'theory' is old."},
        {"x\u00B2", "x"},  // the superscript goes before compatibility composition could make it a 2
        {"\uFB01ne \u201CQuoted\u201D \u2014 dash\u2026", "fine \"quoted\" - dash..."},
        {"see [2-5] and [3] or (Smith et al., 2019a) here", "see and or here"},
        {"  a\t\n b  \u00A0", "a b"},
        {"a [12345] b", "a [12345] b"},       // five digits are no citation
        {"(no year here)", "(no year here)"},
        {"Word- Word", "wordword"},             // lower-cased first, so any line-end hyphen between letters joins
        {"1- word", "1- word"},                 // not after a digit
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedBlockText(c.input), c.normalized) << c.input;
}

TEST(NormalizedBlockText, TrailingPageNumberGoesOnlyFromLongTexts) {
    std::string eighty(78, 'a');
    eighty += " 7";  // 80 characters: kept
    EXPECT_EQ(normalizedBlockText(eighty), eighty);
    std::string eightyOne(79, 'a');
    eightyOne += " 7";
    EXPECT_EQ(normalizedBlockText(eightyOne), std::string(79, 'a'));
    std::string fiveDigits(79, 'a');
    fiveDigits += " 12345";
    EXPECT_EQ(normalizedBlockText(fiveDigits), fiveDigits);
}

TEST(NormalizedBlockText, LongBlankRunsBeforeNoCitationStayLinear) {
    std::string text = "a" + std::string(200'000, ' ') + "b";
    EXPECT_EQ(normalizedBlockText(text), "a b");
    std::string beforeCitation = "a" + std::string(100'000, ' ') + "[1] (Author, 2001) b";
    EXPECT_EQ(normalizedBlockText(beforeCitation), "a b");
}

}  // namespace
}  // namespace quillar

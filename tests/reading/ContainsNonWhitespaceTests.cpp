// Whether a text holds anything to read.
#include <gtest/gtest.h>

#include "Quillar/reading/ContainsNonWhitespace.h"

namespace quillar {
namespace {

TEST(ContainsNonWhitespace, TellsTextFromWhiteSpaceAndLineBreaks) {
    struct Case {
        std::u16string text;
        bool expected;
    };
    const Case cases[] = {
        {u"", false},
        {u" \t\n\r\v\f", false},
        {u"\u00A0\u2002\u3000\u2028\u2029", false},  // no-break, en and ideographic spaces, line and paragraph
        {u"\u001C\u001D\u001E\u001F", false},         // information separators count as white space
        {u"\u0085", true},                             // NEXT LINE counts as text
        {u"  a  ", true},
        {u"\u0301", true},                             // a lone combining mark
        {u"\U0001F600", true},                         // outside the basic plane
        {std::u16string(1, char16_t(0xD800)), true},   // a lone surrogate is not white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsNonWhitespace(std::u16string_view(c.text)), c.expected) << c.text.size();
    }
    EXPECT_FALSE(containsNonWhitespace(std::string_view(" \n\u3000")));
    EXPECT_TRUE(containsNonWhitespace(std::string_view(" é ")));
    EXPECT_TRUE(containsNonWhitespace(std::string_view("\xff")));  // not UTF-8: text
}

}  // namespace
}  // namespace quillar

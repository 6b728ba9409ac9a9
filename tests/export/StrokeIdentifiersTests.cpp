#include <gtest/gtest.h>

#include "Quillar/export/StrokeIdentifiers.h"

using namespace quillar;

TEST(StrokeIdentifiersTests, KeepsLowerCaseHexadecimalPieces) {
    using List = std::vector<std::string>;
    EXPECT_EQ(strokeIdentifiers("0a1b ff 12"), (List{"0a1b", "ff", "12"}));
    EXPECT_EQ(strokeIdentifiers("  0a  DEAD beef- g1 cafe "), (List{"0a", "cafe"}));
    EXPECT_EQ(strokeIdentifiers("ab\tcd ef"), (List{"ef"}));  // only spaces separate
    EXPECT_EQ(strokeIdentifiers(""), List{});
    EXPECT_EQ(strokeIdentifiers("   "), List{});
}

TEST(StrokeIdentifiersTests, NonHexDigitsAreAnyByteOutsideLowerCaseHex) {
    EXPECT_FALSE(containsNonHexDigit(""));
    EXPECT_FALSE(containsNonHexDigit("0123456789abcdef"));
    for (const std::string& text : std::vector<std::string>{"0123456789abcdeF", "g", " 0", "\xc3\xa9", std::string("a\0b", 3)})
        EXPECT_TRUE(containsNonHexDigit(text)) << text;
}

// Lines and selection bounds of a page text.
#include "Platform/pdf/PDFPageText.h"

#include <gtest/gtest.h>

using namespace quillar;
using platform::PDFPageText;
using platform::PDFTextRange;

TEST(PDFPageText, LinesBreakAtEveryLineBreakAndKeepEmptyLines) {
    struct Case {
        std::u16string text;
        std::vector<PDFTextRange> lines;
    } cases[] = {
        {u"a\nb\r\n\nc", {{0, 1}, {2, 1}, {5, 0}, {6, 1}}},
        {u"", {}},
        {u"abc", {{0, 3}}},
        {u"a\n", {{0, 1}}},                       // a break at the end opens no line
        {u"\n", {{0, 0}}},
        {u"\r\r\n", {{0, 0}, {1, 0}}},            // CR, then CR LF
        {u"\n\r", {{0, 0}, {1, 0}}},              // LF CR is two breaks
        {u"a\u000Bb\u000Cc\u0085d\u2028e\u2029f", {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}}},
        {u"\U0001D400\nx", {{0, 2}, {3, 1}}},
    };
    for (const auto& c : cases) {
        PDFPageText text{c.text, std::vector<Rect>(c.text.size(), Rect::null())};
        EXPECT_EQ(text.lines(), c.lines) << testing::PrintToString(std::vector<int>(c.text.begin(), c.text.end()));
    }
}

TEST(PDFPageText, SelectionBoundsUniteTheUnitsThatHaveBounds) {
    PDFPageText text{u"ab\ncd", {Rect(10, 100, 5, 10), Rect(15, 98, 5, 14), Rect::null(), Rect(10, 80, 6, 10),
                                 Rect(16, 80, 6, 10)}};
    EXPECT_EQ(text.selectionBounds(0, 0), Rect(10, 100, 5, 10));
    EXPECT_EQ(text.selectionBounds(0, 1), Rect(10, 98, 10, 14));
    EXPECT_EQ(text.selectionBounds(1, 3), Rect(10, 80, 10, 32)) << "the line break adds nothing";
    EXPECT_EQ(text.selectionBounds(3, 99), Rect(10, 80, 12, 10)) << "the end is cut to the text";
    EXPECT_TRUE(text.selectionBounds(2, 2).isNull()) << "no unit with bounds";
    EXPECT_TRUE(text.selectionBounds(3, 2).isNull()) << "an empty range";
    EXPECT_TRUE(text.selectionBounds(5, 9).isNull()) << "past the text";
    EXPECT_TRUE(PDFPageText{}.selectionBounds(0, 0).isNull());
}

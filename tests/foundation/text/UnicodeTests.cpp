#include <gtest/gtest.h>

#include <thread>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {
namespace {

// Latin text is split without the break iterator; it must split exactly as the iterator would, and text with
// combining marks, emoji or Hangul still goes through it.
TEST(Unicode, GraphemeClusters) {
    struct Case {
        std::u16string text;
        std::vector<std::size_t> lengths;
    };
    const Case cases[] = {
        {u"", {}},
        {u"ab", {1, 1}},
        {u"a\r\nb\n\r", {1, 2, 1, 1, 1}},
        {u"\u00ADx\u00E9", {1, 1, 1}},
        {u"e\u0301t", {2, 1}},
        {u"\U0001F44D\U0001F3FDa", {4, 1}},
        {u"\u1100\u1161\u11A8", {3}},
        {u"\r\n\u0301", {2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> lengths;
        for (const auto& range : graphemeRanges(c.text)) lengths.push_back(range.length);
        EXPECT_EQ(lengths, c.lengths) << c.text.size();
        EXPECT_EQ(graphemeCount(c.text), c.lengths.size());
    }
    // Each thread has its own iterator.
    std::size_t other = 0;
    std::thread([&] { other = graphemeCount(u"e\u0301e\u0301"); }).join();
    EXPECT_EQ(other, 2u);
}

}  // namespace
}  // namespace quillar

// ASCII text takes a shortcut; it must lower and raise exactly as the full mapping does.
TEST(Unicode, CaseMappingOfASCIIAndOtherText) {
    EXPECT_EQ(quillar::lowercased(std::string_view("CMBX10+Bold-Italic_9")), "cmbx10+bold-italic_9");
    EXPECT_EQ(quillar::lowercased(std::u16string_view(u"FIG. 1 ÄÖ İ")), u"fig. 1 äö i̇");
    EXPECT_EQ(quillar::lowercased(std::string_view("ΣΟΦΙΑ Straße")), "σοφια straße");
    EXPECT_EQ(quillar::lowercased(std::u16string_view(u"@[`{Z")), u"@[`{z");
}

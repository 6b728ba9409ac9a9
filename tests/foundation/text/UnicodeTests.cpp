#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>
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

// Typeset text is full of characters above U+0300 that stand alone (quotes, dashes, ligatures, mathematical
// symbols) and is split without the iterator too; mixed with characters that join, every split must still be the
// iterator's.
TEST(Unicode, GraphemeClustersOfMixedTextMatchTheBreakIterator) {
    const std::u16string pool =
        u"ab \r\n\u2019\u201C\u2014\uFB01\u2211\u03B1\u00E9\u0301\u0308\u200D\u200C\u200B\uFE0F"
        u"\u0915\u093F\u094D\u1100\u1161\u11A8\uAC00\u0E33\U0001F1E6\U0001F468\U0001F3FD\u2764\u00AD";
    std::vector<std::u16string> pieces;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const bool pair = pool[i] >= 0xD800 && pool[i] <= 0xDBFF;
        pieces.push_back(pool.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> reference(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const auto length = random() % 8;
        for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
        icu::UnicodeString icuText(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
        reference->setText(icuText);
        std::vector<TextRange> expected;
        for (int32_t start = reference->first(), end = reference->next(); end != icu::BreakIterator::DONE;
             start = end, end = reference->next())
            expected.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
        ASSERT_EQ(graphemeRanges(text), expected) << round;
        ASSERT_EQ(graphemeCount(text), expected.size()) << round;
    }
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

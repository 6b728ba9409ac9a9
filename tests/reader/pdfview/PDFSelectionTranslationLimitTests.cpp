// What the translation menu asks of a selection: its size against the limit, and its first line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/pdf/PDFSelection.h"

using namespace quillar;
using namespace quillar::platform;

namespace {

// A page text of `lines` lines of `width` units each ("a", "b", ... per line), with bounds for every letter.
std::shared_ptr<const PDFPageText> pageText(int lines, int width) {
    auto text = std::make_shared<PDFPageText>();
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < width; ++i) {
            text->characters.push_back(char16_t(u'a' + line % 26));
            text->characterBounds.push_back(Rect(i * 5.0, 700 - line * 12.0, 5, 10));
        }
        text->characters.push_back(u'\n');
        text->characterBounds.push_back(Rect::null());
    }
    return text;
}

PDFSelection onPage(std::size_t page, const std::shared_ptr<const PDFPageText>& text, std::size_t from, std::size_t length) {
    return PDFSelection(page, text, {{from, length}});
}

}  // namespace

TEST(PDFSelectionTranslationLimit, CountsUnitsAndFitsOneOrTwoPagesUpTo3000) {
    const auto big = pageText(4, 1000);  // 4004 units
    struct Case {
        const char* name;
        PDFSelection selection;
        std::size_t count;
        bool fits;
    };
    PDFSelection twoPages = onPage(0, big, 0, 1500);
    twoPages.add(onPage(1, big, 0, 1500));
    PDFSelection twoPagesOver = onPage(0, big, 0, 1500);
    twoPagesOver.add(onPage(1, big, 0, 1501));
    PDFSelection threePages = onPage(0, big, 0, 1);
    threePages.add(onPage(1, big, 0, 1));
    threePages.add(onPage(2, big, 0, 1));
    const Case cases[] = {
        {"one unit", onPage(0, big, 0, 1), 1, true},
        {"3000 units", onPage(0, big, 0, 3000), 3000, true},
        {"3001 units", onPage(0, big, 0, 3001), 3001, false},
        {"3000 over two pages", twoPages, 3000, true},
        {"3001 over two pages", twoPagesOver, 3001, false},
        {"three pages", threePages, 3, false},
        {"nothing", PDFSelection(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.selection.characterCount(c.selection.pages()), c.count);
        EXPECT_EQ(c.selection.fitsTranslationLimit(), c.fits);
    }
    EXPECT_EQ(twoPages.characterCount({1}), 1500u);
    EXPECT_EQ(twoPages.characterCount({5}), 0u);
}

TEST(PDFSelectionTranslationLimit, FirstLineOnOneAndOnTwoPages) {
    const auto text = pageText(3, 10);  // lines at 0, 11, 22
    // One page: from the middle of the first line into the third.
    const auto first = onPage(0, text, 4, 22).firstLine();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->string(), u"aaaaaa");
    // Two pages: the first range of the first page, cut at its first line.
    PDFSelection across = onPage(2, text, 13, 20);
    across.add(onPage(3, text, 0, 5));
    const auto line = across.firstLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pages(), std::vector<std::size_t>{2});
    EXPECT_EQ(line->string(), u"bbbbbbbb");
    // A range of line breaks only has no line.
    EXPECT_FALSE(onPage(0, pageText(2, 0), 0, 2).firstLine());
    EXPECT_FALSE(PDFSelection().firstLine());
}

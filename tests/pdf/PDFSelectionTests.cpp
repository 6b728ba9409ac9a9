// Selections of a page's text: between two points, in a rectangle, by range, by word and whole; their strings, lines,
// bounds and unions.
#include "Platform/graphics/PDFCanvas.h"
#include "Platform/graphics/TextLayout.h"
#include "Platform/pdf/PDFDocument.h"

#include <gtest/gtest.h>

using namespace quillar;
using platform::PDFDocument;
using platform::PDFSelection;
using platform::PDFTextRange;

namespace {

constexpr const char* kLines[] = {"The quick brown fox jumps", "over the lazy dog again", "Pack my box with five dozen"};

// A Letter page with three lines of 12-point text, baselines 100, 120 and 140 points from the top, and a second page
// with one line.
PDFDocument letterDocument() {
    platform::PDFCanvas canvas(612, 792, "Selections", "Quillar");
    platform::TextStyle style{.family = platform::TextLayout::availableFamily("DejaVu Sans", "sans"), .size = 12};
    canvas.beginPage();
    double baseline = 100;
    for (const char* line : kLines) {
        platform::TextLayout::drawSingleLine(canvas.context(), {{line, style}}, 72, 468, baseline,
                                             platform::TextAlignment::left);
        baseline += 20;
    }
    canvas.beginPage();
    platform::TextLayout::drawSingleLine(canvas.context(), {{"Second page words", style}}, 72, 468, 100,
                                         platform::TextAlignment::left);
    return PDFDocument::fromBytes(canvas.finish());
}

// The index of `needle` in the page text.
std::size_t indexOf(const platform::PDFPageText& text, std::u16string_view needle) {
    auto at = text.characters.find(needle);
    EXPECT_NE(at, std::u16string::npos) << "missing in the page text";
    return at;
}

Point centre(const Rect& r) { return {r.midX(), r.midY()}; }

}  // namespace

TEST(PDFSelection, BetweenTwoPointsByLineAndAcrossLines) {
    auto document = letterDocument();
    auto page = document.page(0);
    auto text = document.pageText(0);
    ASSERT_EQ(text->characters.substr(0, 49), u"The quick brown fox jumps\nover the lazy dog again");
    const Rect line1 = text->selectionBounds(0, 24);
    const std::size_t lazy = indexOf(*text, u"lazy");
    const Rect y = text->characterBounds[lazy + 3];

    // From left of line 1 to the trailing half of the "y" of "lazy".
    auto selection = page.selection(Point{20, line1.midY()}, Point{y.maxX() - 1, y.midY()});
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->string(), u"The quick brown fox jumps\nover the lazy");
    EXPECT_EQ(selection->utf8String(), "The quick brown fox jumps\nover the lazy");
    EXPECT_EQ(selection->pages(), std::vector<std::size_t>{0});
    auto lines = selection->selectionsByLine();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].string(), u"The quick brown fox jumps");
    EXPECT_EQ(lines[1].string(), u"over the lazy");
    EXPECT_EQ(lines[0].bounds(0), line1);
    EXPECT_EQ(selection->bounds(0), line1.united(lines[1].bounds(0)));

    // Dragged backwards it is the same; in the leading half of the "y" the caret stays before it.
    EXPECT_EQ(page.selection(Point{y.maxX() - 1, y.midY()}, Point{20, line1.midY()}), selection);
    EXPECT_EQ(page.selection(Point{20, line1.midY()}, Point{y.minX() + 1, y.midY()})->string(),
              u"The quick brown fox jumps\nover the laz");
    // Right of a line's end and below the last line: the carets go after "jumps" and after the page's last unit.
    auto tail = page.selection(Point{line1.maxX() + 50, line1.midY()}, Point{300, 20});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->ranges(0).front().location, 25u);
    EXPECT_EQ(tail->ranges(0).back().end(), text->characters.size());
    // One point twice selects nothing.
    EXPECT_FALSE(page.selection(Point{y.midX() + 1, y.midY()}, Point{y.midX() + 1, y.midY()}));
}

TEST(PDFSelection, WordRangeRectangleAndWholePage) {
    auto document = letterDocument();
    auto page = document.page(0);
    auto text = document.pageText(0);

    const std::size_t brown = indexOf(*text, u"brown");
    EXPECT_EQ(page.wordSelection(centre(text->characterBounds[brown + 2]))->string(), u"brown");
    EXPECT_FALSE(page.wordSelection(Point{20, 20})) << "no text under the point";

    EXPECT_EQ(page.selection(PDFTextRange{5, 4})->string(), u"uick");
    EXPECT_EQ(page.selection(PDFTextRange{5, 4})->ranges(0), (std::vector<PDFTextRange>{{5, 4}}));
    EXPECT_FALSE(page.selection(PDFTextRange{5000, 4}));
    EXPECT_FALSE(page.selection(PDFTextRange{5, 0}));

    // A rectangle over "fox", a little larger than its letters, takes the units centred in it.
    const std::size_t fox = indexOf(*text, u"fox");
    const Rect overFox = text->selectionBounds(fox, fox + 2).insetBy(-1, -1);
    EXPECT_EQ(page.selection(overFox)->string(), u"fox");
    EXPECT_FALSE(page.selection(Rect(500, 20, 10, 10)));

    EXPECT_EQ(page.selectionForAll()->string(), text->characters);
}

TEST(PDFSelection, JoinedSelectionsKeepPageAndTextOrder) {
    auto document = letterDocument();
    auto second = document.page(1).selection(PDFTextRange{0, 6});
    auto over = document.page(0).selection(PDFTextRange{26, 4});
    auto the = document.page(0).selection(PDFTextRange{0, 3});
    ASSERT_TRUE(second && over && the);
    PDFSelection joined = *second;
    joined.add(*over);
    joined.add(*the);
    EXPECT_EQ(joined.pages(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(joined.ranges(0), (std::vector<PDFTextRange>{{0, 3}, {26, 4}}));
    EXPECT_EQ(joined.string(), u"The\nover\nSecond");
    EXPECT_EQ(joined.selectionsByLine().size(), 3u);
    // Ranges that touch become one.
    joined.add(*document.page(0).selection(PDFTextRange{3, 23}));
    EXPECT_EQ(joined.ranges(0), (std::vector<PDFTextRange>{{0, 30}}));
    EXPECT_TRUE(joined.bounds(2).isNull());
    EXPECT_TRUE(PDFSelection().isEmpty());
}

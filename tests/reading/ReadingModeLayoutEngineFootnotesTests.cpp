#include <gtest/gtest.h>

#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;
using Kind = DocumentBlockKind;

// A paragraph of `lines` lines of the given height, the first one's top at `top`; with a font size, a line map too.
DocumentBlock paragraph(std::string id, std::string text, std::int64_t page, double minX, double maxX, double top,
                        int lines, double lineHeight, std::optional<double> fontSize = std::nullopt) {
    DocumentBlock block = layoutBlock(std::move(id), Kind::paragraph, std::move(text));
    for (int k = 0; k < lines; ++k) {
        block.quads.push_back(region(minX, top - (k + 1) * lineHeight, maxX, top - k * lineHeight, page));
        if (fontSize) block.lineMap.push_back(DocumentBlockLine{page - 1, 0, 1, k, fontSize});
    }
    return block;
}

// Body text of one column on a page: 40 lines of 12 points from y 700 down to 220.
std::vector<DocumentBlock> column(std::int64_t page, double minX, double maxX, std::optional<double> fontSize = {}) {
    const std::string tag = std::to_string(page) + "-" + std::to_string(int(minX));
    return {paragraph("body-a" + tag, "Body text.", page, minX, maxX, 700, 20, 12, fontSize),
            paragraph("body-b" + tag, "More body text.", page, minX, maxX, 460, 20, 12, fontSize)};
}

DocumentBlock smallPrint(std::string id, std::string text, std::int64_t page, double top = 200, double minX = 72,
                         double maxX = 540) {
    return paragraph(std::move(id), std::move(text), page, minX, maxX, top, 1, 9);
}

std::set<std::string> footnotesOn(std::vector<DocumentBlock> blocks, const std::vector<DocumentBlock>& extra,
                                  const std::vector<DocumentBlock>& floats = {}) {
    blocks.insert(blocks.end(), extra.begin(), extra.end());
    return footnoteIDs(blocks, floats);
}

TEST(ReadingModeLayoutEngine, StartsLikeFootnote) {
    struct Case {
        std::string text;
        std::int64_t page;
        bool footnote;
    };
    const std::vector<Case> cases{
        {"\u2020 Supported by a grant.", 7, true}, {"  * Equal contribution", 9, true},
        {"\u00B9Equal contribution", 7, true},     {"\u203B note", 7, true},
        {"Received 3 May 2024", 2, true},          {"Received 3 May 2024", 3, false},
        {"(Received 3 May 2024)", 1, true},        {"\uFF08 Received", 2, true},
        {"E-MAIL: someone@example.org", 2, true},  {"\u00A9 2024 The Authors", 1, true},
        {"\u901A\u8BAF\u4F5C\u8005: \u5F20\u4E09", 1, true}, {"ORCID 0000", 2, true},
        {"1 Department of Physics", 7, true},      {"1Department of Physics", 7, true},
        {"\n 12 Note", 9, true},                   {"1note on the proof", 7, false},
        {"1234 Main Street", 1, false},            {"Plain small print.", 1, false},
        {"", 1, false},                            {"Some text then received", 1, false},
        {"CORRESPONDING AUTHOR: A. Person", 1, true},
    };
    for (const auto& c : cases) EXPECT_EQ(startsLikeFootnote(c.text, c.page), c.footnote) << c.text << " p" << c.page;

    struct NumberCase {
        std::string text;
        bool numbered;
    };
    const std::vector<NumberCase> numbers{{"1 note", true},   {"1Note", true},     {"1note", false},
                                          {" 123\tX", true},  {"1234 X", false},   {"\u0661 note", true},
                                          {"1", false},       {"A1 note", false}};
    for (const auto& c : numbers) EXPECT_EQ(startsWithFootnoteNumber(c.text), c.numbered) << c.text;
}

TEST(ReadingModeLayoutEngine, SmallPrintBelowTheBodyStartingLikeAFootnoteIsOne) {
    struct Case {
        std::string name;
        DocumentBlock block;
        bool footnote;
    };
    const std::vector<Case> cases{
        {"dagger at the foot of page 7", smallPrint("n", "\u2020 Supported by a grant.", 7), true},
        {"received on page 2", smallPrint("n", "Received 3 May 2024", 2), true},
        {"received on page 7", smallPrint("n", "Received 3 May 2024", 7), false},
        {"numbered", smallPrint("n", "1 Department of Physics", 7), true},
        {"number then lower case", smallPrint("n", "1note on the proof", 7), false},
        {"top 2 points above the body's bottom", smallPrint("n", "* Note", 7, 222), true},
        {"top more than 2 points above the body's bottom", smallPrint("n", "* Note", 7, 222.5), false},
        {"body-sized text", paragraph("n", "* Note", 7, 72, 540, 200, 1, 12), false},
        {"verbatim", [] {
             auto b = smallPrint("n", "* Note", 7);
             b.verbatim = true;
             return b;
         }(), false},
    };
    for (const auto& c : cases) {
        const auto page = c.block.quads.front().page;
        EXPECT_EQ(footnotesOn(column(page, 72, 540), {c.block}).count("n"), c.footnote ? 1u : 0u) << c.name;
    }

    auto spread = smallPrint("n", "* Note", 7);
    spread.quads.push_back(region(72, 780, 540, 789, 8));
    EXPECT_TRUE(footnotesOn(column(7, 72, 540), {spread}).empty());
}

TEST(ReadingModeLayoutEngine, FootnoteClustersFollowColumns) {
    // Two columns with small print at the foot of each: the left one starts like a footnote, the right one not.
    auto blocks = column(7, 72, 290);
    const auto right = column(7, 310, 540);
    blocks.insert(blocks.end(), right.begin(), right.end());
    const std::vector<DocumentBlock> notes{smallPrint("left", "* Corresponding note", 7, 200, 72, 290),
                                           smallPrint("left-more", "continued here", 7, 180, 80, 280),
                                           smallPrint("right", "plain words", 7, 200, 310, 540)};
    EXPECT_EQ(footnotesOn(blocks, notes), (std::set<std::string>{"left", "left-more"}));

    // A full-width note joins both columns' print into one cluster.
    const auto wide = smallPrint("wide", "text at the foot", 7, 160, 72, 540);
    EXPECT_EQ(footnotesOn(blocks, {notes[0], notes[2], wide}), (std::set<std::string>{"left", "right", "wide"}));
}

TEST(ReadingModeLayoutEngine, SmallPrintOverAFigureIsBodyText) {
    // A starred label whose first line lies on the figure is body text of its column, down to its lowest line, so
    // a note above that line in the same column is not a footnote either.
    const auto figure = layoutBlock("fig", Kind::figure, std::nullopt, {region(300, 190, 540, 205, 7)});
    auto label = layoutBlock("label", Kind::paragraph, "* p < 0.05",
                             {region(320, 191, 400, 200, 7), region(320, 100, 400, 109, 7)});
    const auto high = smallPrint("high", "\u2021 Visiting.", 7, 150, 330, 390);
    const auto note = smallPrint("note", "\u2020 Deceased.", 7, 140, 72, 280);
    EXPECT_EQ(footnotesOn(column(7, 72, 540), {label, note, high}, {figure}), (std::set<std::string>{"note"}));
    EXPECT_EQ(footnotesOn(column(7, 72, 540), {label, note, high}),
              (std::set<std::string>{"label", "note", "high"}));
}

TEST(ReadingModeLayoutEngine, SmallPrintByFontSize) {
    struct Case {
        double size;
        bool footnote;
    };
    for (const Case c : {Case{9.2, true}, Case{9.3, false}}) {
        // Same line height as the body: only the font sizes tell it apart.
        const auto note = paragraph("n", "* Note", 7, 72, 540, 200, 1, 12, c.size);
        EXPECT_EQ(footnotesOn(column(7, 72, 540, 10.0), {note}).count("n"), c.footnote ? 1u : 0u) << c.size;
    }
}

TEST(ReadingModeLayoutEngine, NoFootnotesWithoutMeasurableBody) {
    const auto note = smallPrint("n", "* Note", 1);
    auto flat = layoutBlock("flat", Kind::paragraph, "Body", {region(72, 500, 540, 500, 1)});
    EXPECT_TRUE(footnoteIDs({}, {}).empty());
    EXPECT_TRUE(footnoteIDs({layoutBlock("h", Kind::heading, "1 Intro", {region(72, 700, 540, 712, 1)})}, {}).empty());
    EXPECT_TRUE(footnoteIDs({flat, layoutBlock("other", Kind::paragraph, "* x")}, {}).empty());
}

TEST(ReadingModeLayoutEngine, LineMeasures) {
    EXPECT_EQ(median({}), std::nullopt);
    EXPECT_EQ(median({3, 1, 2}), 2);
    EXPECT_EQ(median({4, 1, 3, 2}), 3);  // the upper of the two middle values

    // Lines holding inline formulas are left out of the heights, and zero-height lines never count.
    auto block = paragraph("p", "line one\nline two\nline three", 1, 72, 540, 700, 3, 12, 10.0);
    block.quads[1] = region(72, 660, 540, 680, 1);
    block.quads.push_back(region(72, 600, 540, 600, 1));
    block.lineMap.push_back(DocumentBlockLine{0, 0, 1, 3, 10.0});
    block.inlineMath = std::vector<DocumentInlineMathSpan>{{1, 1, {}, 10, false, std::nullopt, std::nullopt}};
    EXPECT_EQ(lineHeights(block), (std::vector<double>{12, 12}));
    block.inlineMath->front().blockTextOffset = 9;  // past every line
    EXPECT_EQ(lineHeights(block), (std::vector<double>{12, 20, 12}));
    block.lineMap.pop_back();  // line map no longer aligned with the quads: every positive height
    EXPECT_EQ(lineHeights(block), (std::vector<double>{12, 20, 12}));

    EXPECT_EQ(lineFontSizes(block), (std::vector<double>{10, 10, 10}));
    block.lineMap[1].fontSize = std::nullopt;
    EXPECT_TRUE(lineFontSizes(block).empty());
}

}  // namespace
}  // namespace quillar

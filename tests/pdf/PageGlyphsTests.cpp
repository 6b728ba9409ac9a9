#include "Quillar/pdf/glyphs/PageGlyphs.h"

#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using test::TestPDFWriter;

TEST(PageGlyphs, GlyphsOfAPageAndARegion) {
    TestPDFWriter writer;
    const int regular = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    const int medium = writer.simpleFont("Helvetica-Medium", 0, std::vector<double>(256, 500));
    writer.addPage({.content = "BT /F1 12 Tf 100 700 Td (AB C) Tj ET BT /F2 8 Tf 100 600 Td (D) Tj ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(regular) + " /F2 " +
                                 TestPDFWriter::ref(medium) + " >>"});
    writer.addPage({});
    const auto document = platform::PDFDocument::fromBytes(writer.bytes());

    const auto glyphs = pageGlyphs(document.page(0));
    ASSERT_EQ(glyphs.size(), 4u);  // the space gives none
    EXPECT_EQ(glyphs[0].unicode, U'A');
    EXPECT_EQ(glyphs[2].unicode, U'C');
    EXPECT_EQ(glyphs[2].index, 3);
    EXPECT_DOUBLE_EQ(glyphs[0].size, 12);
    EXPECT_FALSE(glyphs[0].isBold);
    EXPECT_NEAR(glyphs[0].left, 100, 0.5);
    EXPECT_GT(glyphs[0].right, glyphs[0].left);
    EXPECT_GT(glyphs[0].top, glyphs[0].bottom);
    EXPECT_DOUBLE_EQ(glyphs[3].size, 8);
    EXPECT_TRUE(glyphs[3].isBold);  // "Medium" in the name

    const auto region = glyphsInRegion(document, 0, Rect(90, 590, 40, 30));
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].unicode, U'D');
    EXPECT_TRUE(glyphsInRegion(document, 1, Rect(0, 0, 612, 792)).empty());  // no text
    EXPECT_TRUE(glyphsInRegion(document, 2, Rect(0, 0, 612, 792)).empty());  // no such page
    EXPECT_TRUE(glyphsInRegion(document, -1, Rect(0, 0, 612, 792)).empty());
}

TEST(PageGlyphs, BoldFonts) {
    const struct {
        const char* name;
        bool trait;
        bool bold;
    } cases[] = {
        {"Helvetica", false, false}, {"Helvetica-Bold", false, true}, {"CMBX10", false, true},
        {"Inter-Medium", false, true}, {"Roboto-Black", false, true}, {"Times", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBoldFont({c.name, 10, c.trait}), c.bold) << c.name;
}

TEST(PageGlyphs, RulesInRegion) {
    const Rect region(100, 100, 200, 100);
    const struct {
        Rect rect;
        int rules;
        const char* what;
    } cases[] = {
        {Rect(120, 150, 15, 2.5), 1, "2.5 high, 15 wide: horizontal"},
        {Rect(120, 150, 15, 2.6), 0, "2.6 high"},
        {Rect(120, 150, 14.9, 2), 0, "too short"},
        {Rect(150, 120, 2.5, 6), 1, "2.5 wide, 6 high: vertical"},
        {Rect(150, 120, 2.5, 5.9), 0, "vertical too short"},
        {Rect(82, 150, 15, 2), 1, "3 left of the region"},
        {Rect(81.9, 150, 15, 2), 0, "3.1 left of the region"},
        {Rect(150, 203, 15, 2), 1, "3 above"},
        {Rect(150, 203.1, 15, 2), 0, "3.1 above"},
    };
    for (const auto& c : cases) EXPECT_EQ(rulesInRegion({c.rect}, region).size(), std::size_t(c.rules)) << c.what;

    const auto horizontal = rulesInRegion({Rect(120, 150, 20, 2)}, region);
    ASSERT_EQ(horizontal.size(), 1u);
    EXPECT_EQ(horizontal[0], (TableRule{120, 151, 140, 151, 2}));
    // Two collinear pieces within the tolerance merge.
    EXPECT_EQ(rulesInRegion({Rect(120, 150, 20, 1), Rect(140.5, 150, 20, 1)}, region).size(), 1u);
}

TEST(PageGlyphs, NearbyCharacterIndex) {
    platform::PDFPageText text;
    text.characters = u"abcdefgh";
    for (int i = 0; i < 8; ++i) text.characterBounds.push_back(Rect(10.0 * i, 0, 10, 10));
    EXPECT_EQ(nearbyCharacterIndex(text, 4, Rect(40, 0, 10, 10)), 4u);
    EXPECT_EQ(nearbyCharacterIndex(text, 2, Rect(40, 0, 10, 10)), 4u);   // +2
    EXPECT_EQ(nearbyCharacterIndex(text, 7, Rect(40, 0, 10, 10)), 4u);   // -3
    EXPECT_EQ(nearbyCharacterIndex(text, 0, Rect(40, 0, 10, 10)), std::nullopt);  // 4 away
    EXPECT_EQ(nearbyCharacterIndex(text, 4, Rect(40, 0, 10, 0)), std::nullopt);   // no height
}

}  // namespace
}  // namespace quillar

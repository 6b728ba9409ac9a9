#include "Quillar/structure/legacy/ShippedStructure11/figures/FigureCompletion.h"

#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::ShippedStructure11;
using namespace quillar::ShippedStructure11::DocumentStructureEstimator;
using quillar::test::TestPDFWriter;

namespace {

DocumentBlock block(std::string id, DocumentBlockKind kind, std::int64_t page, std::vector<Rect> boxes,
                    std::int64_t readingOrder, std::optional<std::string> text = std::nullopt) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.text = std::move(text);
    for (const Rect& box : boxes) b.quads.push_back(AnnotationPosition::fromRect(box, page));
    b.readingOrder = readingOrder;
    b.sectionId = "s" + std::to_string(readingOrder);
    b.sectionPath = {"Section " + std::to_string(readingOrder)};
    return b;
}

// A block of single-line cells whose line map gives each cell its length.
DocumentBlock cells(std::string id, std::int64_t page, const std::vector<std::int64_t>& lengths, double top,
                    std::int64_t readingOrder) {
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < lengths.size(); ++i) boxes.emplace_back(110 + 40.0 * double(i), top, 20, 10);
    DocumentBlock b = block(std::move(id), DocumentBlockKind::paragraph, page, boxes, readingOrder);
    for (std::int64_t length : lengths) b.lineMap.push_back({.pageIndex = page - 1, .utf16Length = length});
    return b;
}

TEST(LegacyFigureCompletion, CaptionBlocksBecomeCaptionsAndTheirRegionsFigureOrTableBlocks) {
    DocumentAST ast;
    ast.blocks = {block("fig", DocumentBlockKind::caption, 2, {Rect(100, 300, 200, 12), Rect(100, 288, 150, 12)}, 4,
                        "Figure 2: Results"),
                  block("tab", DocumentBlockKind::caption, 3, {Rect(100, 500, 200, 12)}, 7, "Table 1. Sizes"),
                  block("bare", DocumentBlockKind::caption, 3, {}, 8, "Figure 9"),
                  block("para", DocumentBlockKind::paragraph, 3, {Rect(0, 0, 10, 10)}, 9, "Table 3 is")};
    auto captions = figureCaptions(ast);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], (PDFFigureRegionDetector::Caption{"fig", 2, Rect(100, 288, 200, 24), CaptionLabel::figure}));
    EXPECT_EQ(captions[1].label, CaptionLabel::table);
    EXPECT_EQ(figureCaption(ast.blocks[2]), std::nullopt);

    auto blocks = figureBlocks(ast, {{"tab", Rect(100.004, 320.125, 200, 170)},
                                     {"fig", Rect(90, 312, 220, 200)},
                                     {"bare", Rect(0, 0, 300, 300)},
                                     {"para", Rect(0, 0, 300, 300)}});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].id, "fig/figure");
    EXPECT_EQ(blocks[0].kind, DocumentBlockKind::figure);
    EXPECT_EQ(blocks[0].readingOrder, 4);
    EXPECT_EQ(blocks[0].captionBlockId, "fig");
    EXPECT_EQ(blocks[1].id, "tab/figure");
    EXPECT_EQ(blocks[1].kind, DocumentBlockKind::table);
    EXPECT_EQ(blocks[1].sectionPath, std::vector<std::string>{"Section 7"});
    EXPECT_FALSE(blocks[1].text.has_value());
    EXPECT_EQ(blocks[1].quads, (std::vector<AnnotationPosition>{{{100, 490.13}, {300, 320.13}, 3}}));
    EXPECT_TRUE(figureBlocks(ast, {}).empty());
}

TEST(LegacyFigureCompletion, ScansTheFirst200PagesAndEveryCaptionPage) {
    std::vector<PDFFigureRegionDetector::Caption> captions{{"a", 250, Rect(), CaptionLabel::figure},
                                                           {"b", 7, Rect(), CaptionLabel::table}};
    auto pages = pagesToScan(captions, 300);
    EXPECT_EQ(pages.size(), 201u);
    EXPECT_TRUE(pages.contains(250));
    EXPECT_FALSE(pages.contains(230));
    EXPECT_EQ(pagesToScan({}, 0), std::set<std::int64_t>{});
    EXPECT_EQ(pagesToScan({}, 3), (std::set<std::int64_t>{1, 2, 3}));
}

TEST(LegacyFigureCompletion, UncaptionedRegionsNeedSizeAndGetTruncatedIds) {
    DocumentAST ast;
    ast.blocks = {block("p1", DocumentBlockKind::paragraph, 3, {Rect(72, 700, 400, 10)}, 5)};
    auto blocks = uncaptionedRegionBlocks(
        ast, {{3, {Rect(72.9, 410.7, 451.5, 230.99), Rect(0, 100, 119.9, 300), Rect(0, 100, 300, 59.9)}},
              {4, {Rect(10, 10, 120, 60)}}});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].id, "region-p3-72-410-451x230");
    EXPECT_EQ(blocks[0].kind, DocumentBlockKind::figure);
    EXPECT_EQ(blocks[0].readingOrder, 5);
    EXPECT_FALSE(blocks[0].captionBlockId.has_value());
    EXPECT_EQ(blocks[0].quads.front().page, 3);
    EXPECT_EQ(blocks[1].id, "region-p4-10-10-120x60");
}

TEST(LegacyFigureCompletion, PlacesRegionsByTheTextAroundAndInsideThem) {
    const Rect region(100, 300, 300, 200);
    DocumentBlock earlier = block("e", DocumentBlockKind::paragraph, 1, {Rect(50, 100, 300, 10)}, 3);
    DocumentBlock earlierLast = block("e2", DocumentBlockKind::caption, 1, {Rect(50, 80, 300, 10)}, 4);
    DocumentBlock above = block("a", DocumentBlockKind::paragraph, 2, {Rect(100, 520, 300, 10)}, 6);
    DocumentBlock headingAbove = block("h", DocumentBlockKind::heading, 2, {Rect(100, 540, 300, 10)}, 5);
    DocumentBlock header = block("hf", DocumentBlockKind::headerFooter, 2, {Rect(100, 760, 300, 10)}, 9);

    struct Case {
        const char* name;
        std::vector<DocumentBlock> blocks;
        std::optional<RegionPlacement> placement;
    };
    const std::vector<Case> cases = {
        {"text above", {earlier, headingAbove, above, header}, RegionPlacement{false, 6, "s6", {"Section 6"}}},
        {"heading above only", {earlier, headingAbove}, RegionPlacement{false, 5, "s5", {"Section 5"}}},
        {"top of page: last block of earlier pages", {earlier, earlierLast, header},
         RegionPlacement{false, 4, "s4", {"Section 4"}}},
        {"nothing anywhere", {}, RegionPlacement{}},
        {"heading inside", {above, block("h2", DocumentBlockKind::heading, 2, {Rect(150, 400, 100, 10)}, 7)},
         std::nullopt},
        {"six short cells", {above, cells("t", 2, {1, 2, 3, 4, 5, 1}, 400, 8)}, RegionPlacement{true, 8, "s8", {"Section 8"}}},
        {"five cells", {cells("t", 2, {1, 2, 3, 4, 5}, 400, 8)}, std::nullopt},
        {"median 25", {cells("t", 2, {1, 2, 3, 25, 25, 25}, 400, 8)}, std::nullopt},
        {"cells of two blocks", {cells("t", 2, {1, 2, 3}, 400, 9), cells("u", 2, {4, 5, 6}, 350, 8)},
         RegionPlacement{true, 8, "s8", {"Section 8"}}},
    };
    for (const Case& c : cases) {
        DocumentAST ast;
        ast.blocks = c.blocks;
        EXPECT_EQ(placeUncaptionedRegion(2, ast, region), c.placement) << c.name;
    }
}

TEST(LegacyFigureCompletion, RefinementTakesInShortTextBesideTheRegionButNotOtherCaptions) {
    DocumentAST ast;
    ast.blocks = {block("cap", DocumentBlockKind::caption, 1, {Rect(100, 280, 300, 12)}, 1, "Figure 1: Curves"),
                  block("label", DocumentBlockKind::paragraph, 1, {Rect(95, 400, 8, 40)}, 2, "y"),
                  block("para", DocumentBlockKind::paragraph, 1, {Rect(100, 600, 300, 10)}, 3, std::string(80, 'x')),
                  // A label beside the region that another caption of the page overlaps stays out.
                  block("label2", DocumentBlockKind::paragraph, 1, {Rect(395, 400, 8, 40)}, 4, "z"),
                  block("cap2", DocumentBlockKind::caption, 1, {Rect(400, 430, 100, 12)}, 5, "Table 2")};
    ast.blocks[1].lineMap = {{.utf16Length = 1}};
    ast.blocks[3].lineMap = {{.utf16Length = 1}};
    CaptionedRegions refined =
        refineCaptionedRegions({{"cap", Rect(110, 292, 280, 200)}, {"gone", Rect(0, 0, 10, 10)}}, ast);
    EXPECT_EQ(refined.at("cap"), Rect(95, 292, 295, 200));
    EXPECT_EQ(refined.at("gone"), Rect(0, 0, 10, 10));
    EXPECT_TRUE(refineCaptionedRegions({}, ast).empty());
}

TEST(LegacyFigureCompletion, FindsCaptionedFiguresPastPage200ButNoFreeRegionsThere) {
    TestPDFWriter writer;
    for (int page = 1; page <= 300; ++page) {
        std::string content;
        if (page == 3 || page == 230) content = "100 300 300 200 re f";
        if (page == 250) content = "100 350 300 200 re f";
        writer.addPage({.content = content});
    }
    DocumentAST ast;
    ast.blocks = {block("c250", DocumentBlockKind::caption, 250, {Rect(100, 320, 300, 12)}, 10, "Fig. 4 A plot")};
    FigureRegions found = figureRegions(ast, writer.bytes(), 300);
    ASSERT_TRUE(found.captioned.contains("c250"));
    EXPECT_EQ(found.captioned.at("c250"), Rect(100, 332, 300, 218));
    ASSERT_EQ(found.uncaptionedBlocks.size(), 1u);
    EXPECT_EQ(found.uncaptionedBlocks[0].id, "region-p3-100-300-300x200");

    auto none = figureRegions(DocumentAST{}, writer.bytes(), 0);
    EXPECT_TRUE(none.captioned.empty());
    EXPECT_TRUE(none.uncaptionedBlocks.empty());
}

}  // namespace

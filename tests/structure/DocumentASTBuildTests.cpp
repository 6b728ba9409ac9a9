#include <gtest/gtest.h>

#include <thread>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/structure/store/DocumentASTBuild.h"
#include "Quillar/structure/store/DocumentEquationRegions.h"
#include "tests/support/TestPDFWriter.h"
#include "tests/support/TexStylePage.h"

namespace quillar {
namespace {

using platform::PDFDestination;
using platform::PDFOutlineItem;
using test::TexStylePage;

// A page of body text with a displayed equation between two paragraphs, `pages` times over, with an outline entry
// per page when asked.
std::string paper(int pages, bool withOutline) {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    std::vector<int> pageObjects;
    const char* body[] = {
        "We study how the error of the method changes with the size of the training",
        "set. The error falls as the set grows, as the bound below shows for every run,",
        "and the same trend was seen by earlier work on a much smaller set of data.",
    };
    for (int p = 0; p < pages; ++p) {
        tex.text(TexStylePage::cmbx12, 12, 72, 720, std::to_string(p + 1) + " Section");
        double y = 700;
        for (const char* line : body) {
            tex.text(TexStylePage::cmr10, 10, 72, y, line);
            y -= 12;
        }
        tex.text(TexStylePage::cmmi10, 10, 250, 640, "E").text(TexStylePage::cmr10, 10, 262, 640, "=");
        tex.text(TexStylePage::cmmi10, 10, 274, 640, "mc").text(TexStylePage::cmr10, 7, 286, 644, "2");
        tex.rule(250, 636, 50, 0.4);
        tex.text(TexStylePage::cmr10, 10, 520, 640, "(1)");
        y = 610;
        for (const char* line : body) {
            tex.text(TexStylePage::cmr10, 10, 72, y, line);
            y -= 12;
        }
        pageObjects.push_back(tex.addPage());
    }
    if (withOutline) {
        int outlines = writer.nextObject();
        int first = outlines + 1;
        int last = outlines + pages;
        writer.add("<< /Type /Outlines /First " + test::TestPDFWriter::ref(first) + " /Last " +
                   test::TestPDFWriter::ref(last) + " >>");
        for (int p = 0; p < pages; ++p) {
            std::string entry = "<< /Title (Part " + std::to_string(p + 1) + ") /Parent " +
                                test::TestPDFWriter::ref(outlines) + " /Dest [" +
                                test::TestPDFWriter::ref(pageObjects[p]) + " /XYZ 72 720 0]";
            if (p + 1 < pages) entry += " /Next " + test::TestPDFWriter::ref(first + p + 1);
            if (p > 0) entry += " /Prev " + test::TestPDFWriter::ref(first + p - 1);
            writer.add(entry + " >>");
        }
        writer.setCatalogEntries("/Outlines " + test::TestPDFWriter::ref(outlines));
    }
    return writer.bytes();
}

PDFOutlineItem item(std::optional<std::string> label, std::vector<PDFOutlineItem> children = {},
                    std::optional<PDFDestination> destination = std::nullopt) {
    return PDFOutlineItem{std::move(label), destination, std::move(children)};
}

TEST(DocumentASTBuild, OutlineNodesNumberTitledItemsInPreOrder) {
    std::int64_t counter = 0;
    // An untitled item goes with its titled children and uses no number.
    EXPECT_FALSE(outlineNode(item(" \n", {item("A"), item("B")}), 0, counter));
    EXPECT_EQ(counter, 0);
    auto node = outlineNode(item("  Intro\n", {item("One"), item("Two")}, PDFDestination{0, Point{72, 700}}), 0, counter);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->id, "outline-1");
    EXPECT_EQ(node->title, "Intro");
    EXPECT_EQ(node->level, 0);
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_EQ(node->children[0].id, "outline-2");
    EXPECT_EQ(node->children[1].id, "outline-3");
    EXPECT_EQ(node->children[1].level, 1);
    EXPECT_EQ(node->destination, (DocumentDestination{1, Point{72, 700}}));
    EXPECT_TRUE(node->blockIds.empty());

    EXPECT_EQ(outlineDestination(PDFDestination{2, Point{1000000, 5}}), (DocumentDestination{3, std::nullopt}));
    EXPECT_EQ(outlineDestination(PDFDestination{2, Point{-999999.5, 5}})->point, (Point{-999999.5, 5}));
    EXPECT_FALSE(outlineDestination(std::nullopt));
}

TEST(DocumentASTBuild, NoStructureFromBytesThatAreNoPaper) {
    EXPECT_FALSE(buildASTFromPDFData("not a pdf", "f"));
    test::TestPDFWriter blank;
    blank.addPage({});
    blank.addPage({});
    EXPECT_FALSE(buildASTFromPDFData(blank.bytes(), "f"));  // no text, no outline
}

TEST(DocumentASTBuild, PaperGivesBlocksMergedWithItsOutlineAndMeasuredEquations) {
    const std::string bytes = paper(2, true);
    auto ast = buildASTFromPDFData(bytes, "file-1");
    ASSERT_TRUE(ast);
    EXPECT_EQ(ast->fileId, "file-1");
    EXPECT_EQ(ast->source, DocumentStructureSource::mixed);
    ASSERT_EQ(ast->outline.size(), 2u);
    EXPECT_EQ(ast->outline[1].id, "outline-2");
    EXPECT_EQ(ast->outline[1].destination->page, 2);
    ASSERT_FALSE(ast->blocks.empty());
    for (const auto& block : ast->blocks) {
        EXPECT_TRUE(block.id.starts_with("b1:")) << block.id;
        EXPECT_FALSE(block.textWithoutInsertedSigns);
    }
    std::vector<const DocumentBlock*> equations;
    for (const auto& block : ast->blocks)
        if (block.kind == DocumentBlockKind::equation) equations.push_back(&block);
    ASSERT_FALSE(equations.empty());
    for (const auto* equation : equations) {
        ASSERT_TRUE(equation->cropRegion) << equation->text.value_or("");
        // The measured crop reaches along the rule drawn with the formula, which the text layer does not know of.
        EXPECT_LE(equation->cropRegion->topLeft.x, 251.0);
        EXPECT_GE(equation->cropRegion->bottomRight.x, 299.0);
        EXPECT_EQ(equation->cropRegion->page, equation->quads.front().page);
    }

    // The same bytes again: the same structure but for the time it was built.
    auto again = buildASTFromPDFData(bytes, "file-1");
    ASSERT_TRUE(again);
    again->builtAt = ast->builtAt;
    EXPECT_EQ(*again, *ast);
}

TEST(DocumentASTBuild, TwoPapersBuiltAtOnceGiveWhatEachGivesAlone) {
    const std::string first = paper(2, false), second = paper(3, true);
    auto aloneFirst = buildASTFromPDFData(first, "a");
    auto aloneSecond = buildASTFromPDFData(second, "b");
    std::optional<DocumentAST> togetherFirst, togetherSecond;
    std::thread one([&] { togetherFirst = buildASTFromPDFData(first, "a"); });
    std::thread two([&] { togetherSecond = buildASTFromPDFData(second, "b"); });
    one.join();
    two.join();
    ASSERT_TRUE(aloneFirst && aloneSecond && togetherFirst && togetherSecond);
    EXPECT_EQ(aloneFirst->source, DocumentStructureSource::heuristic);
    togetherFirst->builtAt = aloneFirst->builtAt;
    togetherSecond->builtAt = aloneSecond->builtAt;
    EXPECT_EQ(*togetherFirst, *aloneFirst);
    EXPECT_EQ(*togetherSecond, *aloneSecond);
}

TEST(DocumentASTBuild, PagesAfterTheFiveHundredthAreNotRead) {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    for (int p = 0; p < 600; ++p) {
        tex.text(TexStylePage::cmr10, 10, 72, 700, "A line of body text on page " + std::to_string(p + 1) + " of the book.");
        tex.addPage();
    }
    auto ast = buildASTFromPDFData(writer.bytes(), "book");
    ASSERT_TRUE(ast);
    std::int64_t lastPage = 0;
    for (const auto& block : ast->blocks)
        for (const auto& quad : block.quads) lastPage = std::max(lastPage, quad.page);
    EXPECT_EQ(lastPage, 500);
}

// ---- rendered crops

TEST(DocumentEquationRegions, RowRangesMergeAndClamp) {
    using DocumentEquationRegions::Band;
    using DocumentEquationRegions::RowRange;
    const Rect box(0, 0, 100, 100);
    // Scale 1, 100 rows: a band from y 80 to 90 covers rows 10…20.
    EXPECT_EQ(DocumentEquationRegions::inkRowRanges({{70, 80}, {80, 90}}, box, 1, 100), (std::vector<RowRange>{{10, 30}}));
    EXPECT_EQ(DocumentEquationRegions::inkRowRanges({{120, 150}}, box, 1, 100), std::vector<RowRange>{});  // above
    EXPECT_EQ(DocumentEquationRegions::inkRowRanges({{-1e300, 1e300}, {NAN, 5}}, box, 1, 100),
              (std::vector<RowRange>{{0, 100}}));
}

TEST(DocumentEquationRegions, BackgroundAndInkLevels) {
    std::array<std::uint64_t, 256> histogram{};
    histogram[0] = histogram[255] = 7;
    EXPECT_EQ(DocumentEquationRegions::backgroundLevel(histogram), 255);
    auto light = DocumentEquationRegions::inkLookupTable(255);
    EXPECT_EQ(light[199], 1);
    EXPECT_EQ(light[200], 0);
    auto dark = DocumentEquationRegions::inkLookupTable(20);
    EXPECT_EQ(dark[70], 0);
    EXPECT_EQ(dark[71], 1);
}

TEST(DocumentEquationRegions, WideningAndRounding) {
    const Rect line(100, 100, 200, 10);  // font size 10: m = 3
    EXPECT_EQ(DocumentEquationRegions::widenLineCrop(Rect(100, 100, 200, 12), line, 10).maxY(), 112);  // 0.2 s above
    EXPECT_EQ(DocumentEquationRegions::widenLineCrop(Rect(100, 100, 200, 15), line, 10).maxY(), 110);  // 0.5 s above
    auto p = DocumentEquationRegions::roundedPosition(Rect(100.004, 10, 100.002, 5), 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->topLeft.x, 100.0);
    EXPECT_EQ(p->bottomRight.x, 200.01);
    EXPECT_FALSE(DocumentEquationRegions::roundedPosition(Rect(0, 0, INFINITY, 1), 1));
}

TEST(DocumentEquationRegions, InkMapOfALetterPageAndNoneWhenRotated) {
    test::TestPDFWriter writer;
    writer.addPage({.content = "0 g 100 700 200 10 re f"});
    writer.addPage({.content = "0 g 100 700 200 10 re f", .rotate = 90});
    auto document = platform::PDFDocument::fromBytes(writer.bytes());
    auto map = DocumentEquationRegions::renderInkMap(document.page(0), {{690, 720}});
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 1224);
    EXPECT_EQ(map->height, 1584);
    EXPECT_EQ(map->scale, 2);
    // The filled rectangle is ink inside the band; rows outside the band are 0 without being looked at, and the
    // map keeps only the band's rows.
    EXPECT_EQ(map->row(map->rowAt(705))[300], 1);
    EXPECT_EQ(map->row(map->rowAt(705))[50], 0);
    EXPECT_EQ(map->row(map->rowAt(400))[300], 0);
    EXPECT_EQ(map->firstRow, 1584 - 2 * 720);
    EXPECT_EQ(map->ink.size(), static_cast<std::size_t>(60 * 1224));
    EXPECT_TRUE(map->isUsable());
    EXPECT_FALSE(DocumentEquationRegions::renderInkMap(document.page(1), {{690, 720}}));
}

TEST(DocumentEquationRegions, SpansToMeasureSkipSuppressedAndCroppedOnes) {
    DocumentBlock block;
    block.inlineMath = std::vector<DocumentInlineMathSpan>{
        {.blockTextOffset = 0, .utf16Length = 3},
        {.blockTextOffset = 5, .utf16Length = 2, .suppressed = true},
        {.blockTextOffset = 12, .utf16Length = 3},
        {.blockTextOffset = 20, .utf16Length = 3}};
    block.lineCrops = std::vector<DocumentLineCrop>{{.blockTextOffset = 10, .utf16Length = 6}};
    EXPECT_EQ(DocumentEquationRegions::spansToMeasure(block), (std::vector<std::size_t>{0, 3}));
}

}  // namespace
}  // namespace quillar

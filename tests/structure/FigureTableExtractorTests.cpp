#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/structure/figures/FigureTableExtractor.h"
#include "tests/structure/DocumentASTSamples.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

namespace FTE = FigureTableExtractor;
using test::captionBlock;
using test::region;

DocumentBlock figureBlock(std::string id, DocumentBlockKind kind, AnnotationPosition drawn,
                          std::optional<std::string> caption = std::nullopt) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = kind;
    block.quads = {drawn};
    block.captionBlockId = std::move(caption);
    return block;
}

// A caption block with one line per quad; the lines of the text are separated by line feeds.

FTE::Found keyed(std::optional<std::string> key, FTE::Kind kind = FTE::Kind::table, std::int64_t page = 0) {
    FTE::Found found;
    found.kind = kind;
    found.key = std::move(key);
    found.page = page;
    found.drawn = found.region = Rect(100, 300, 300, 300);
    return found;
}

std::vector<FTE::Extract> extractsOf(const DocumentAST& ast) {
    return FTE::extracts(FTE::uniqueFound(FTE::extractsFromCaptions(ast)));
}

TEST(FigureTableExtractor, CaptionIsCutOffTheRegion) {
    const Rect region(100, 300, 300, 300);  // 100…400 × 300…600
    struct Case {
        const char* what;
        Rect region, caption, expected;
    };
    const std::vector<Case> cases = {
        {"caption below, region runs into it", region, Rect(100, 290, 300, 20), Rect(100, 315, 300, 285)},
        {"caption above, region runs into it", region, Rect(100, 590, 300, 30), Rect(100, 300, 300, 285)},
        {"8 points or less would remain", Rect(100, 300, 300, 20), Rect(100, 295, 300, 15), Rect(100, 300, 300, 20)},
        {"caption more than 5 points below", region, Rect(100, 280, 300, 14), region},
        {"no horizontal overlap", region, Rect(400, 290, 100, 20), region},
    };
    for (const auto& c : cases) EXPECT_EQ(FTE::trimmedRegion(c.region, c.caption), c.expected) << c.what;
}

TEST(FigureTableExtractor, CaptionRectangleLeavesOutQuadsInsideTheRegionOrOnAnotherPage) {
    DocumentAST ast;
    ast.blocks.push_back(captionBlock("cap", {"Figure 2: Overview.", "Second line", "Over the page", "Axis label"},
                                      {region(100, 280, 400, 292, 3), region(100, 268, 400, 280, 3),
                                       region(100, 700, 400, 712, 4), region(100, 400, 400, 412, 3)}));
    ast.blocks.push_back(figureBlock("cap/figure", DocumentBlockKind::figure, region(100, 290, 400, 600, 3), "cap"));

    const auto found = FTE::extractsFromCaptions(ast);

    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, FTE::Kind::figure);
    EXPECT_EQ(found[0].key, "figure-2");
    EXPECT_EQ(found[0].page, 2);
    EXPECT_EQ(found[0].caption, "Figure 2: Overview.\nSecond line\nOver the page");  // the line inside is cut
    EXPECT_EQ(found[0].drawn, Rect(100, 290, 300, 310));
    EXPECT_EQ(found[0].region, Rect(100, 297, 300, 303));
}

TEST(FigureTableExtractor, CaptionKeyDecidesKindLabelAndFileName) {
    struct Case {
        DocumentBlockKind blockKind;
        std::string caption;
        FTE::Kind kind;
        std::string label, fileName;
        bool labelled;
    };
    const std::vector<Case> cases = {
        {DocumentBlockKind::table, "Algorithm 2: Greedy search", FTE::Kind::figure, "Algorithm 2", "Algorithm 2.png", true},
        {DocumentBlockKind::figure, "Table 3: Results", FTE::Kind::table, "Table 3", "Table 3.csv", true},
        {DocumentBlockKind::table, "Scheme 1: Synthesis", FTE::Kind::table, "Scheme 1", "Scheme 1.csv", true},
        {DocumentBlockKind::figure, "\u034F  Fig. 4 Pipeline \n", FTE::Kind::figure, "Figure 4", "Figure 4.png", true},
        {DocumentBlockKind::table, "Results of the study", FTE::Kind::table, "table-p1-1", "table-p1-1.csv", false},
    };
    for (const auto& c : cases) {
        DocumentAST ast;
        ast.blocks.push_back(captionBlock("cap", {c.caption}, {region(100, 280, 400, 292, 1)}));
        ast.blocks.push_back(figureBlock("fig", c.blockKind, region(100, 300, 400, 600, 1), "cap"));
        const auto extracts = extractsOf(ast);
        ASSERT_EQ(extracts.size(), 1u) << c.caption;
        EXPECT_EQ(extracts[0].kind, c.kind) << c.caption;
        EXPECT_EQ(extracts[0].label, c.label) << c.caption;
        EXPECT_EQ(extracts[0].fileName, c.fileName) << c.caption;
        EXPECT_EQ(extracts[0].labelled, c.labelled) << c.caption;
    }
}

TEST(FigureTableExtractor, DuplicateKeepsTheLabelledCaption) {
    const auto ast = [](const std::string& first, const std::string& second) {
        DocumentAST ast;
        ast.blocks.push_back(captionBlock("c1", {first}, {region(100, 280, 400, 292, 2)}));
        ast.blocks.push_back(captionBlock("c2", {second}, {region(100, 270, 400, 282, 2)}));
        ast.blocks.push_back(figureBlock("c1/figure", DocumentBlockKind::table, region(100, 300, 400, 600, 2), "c1"));
        ast.blocks.push_back(figureBlock("c2/figure", DocumentBlockKind::table, region(103, 310, 398, 590, 2), "c2"));
        // Another page: never a duplicate.
        ast.blocks.push_back(figureBlock("other", DocumentBlockKind::table, region(100, 300, 400, 600, 3), "c1"));
        return ast;
    };
    auto unique = FTE::uniqueFound(FTE::extractsFromCaptions(ast("Table 1. Results", "Table 1: Results")));
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0].caption, "Table 1: Results");
    EXPECT_EQ(unique[1].page, 2);

    unique = FTE::uniqueFound(FTE::extractsFromCaptions(ast("Table 1: First", "Table 1: Second")));
    ASSERT_EQ(unique.size(), 2u);
    EXPECT_EQ(unique[0].caption, "Table 1: First");
}

TEST(FigureTableExtractor, KeylessItemsAreNumberedInFoundOrder) {
    DocumentAST ast;
    ast.blocks.push_back(figureBlock("low", DocumentBlockKind::figure, region(100, 100, 400, 300, 3)));
    ast.blocks.push_back(figureBlock("right", DocumentBlockKind::figure, region(300, 400, 500, 700, 3)));
    ast.blocks.push_back(figureBlock("left", DocumentBlockKind::figure, region(50, 400, 250, 700, 3)));
    ast.blocks.push_back(figureBlock("table", DocumentBlockKind::table, region(50, 400, 250, 700, 5)));
    ast.blocks.push_back(figureBlock("no quads", DocumentBlockKind::figure, region(0, 0, 1, 1, 1)));
    ast.blocks.back().quads.clear();
    ast.blocks.push_back(figureBlock("text", DocumentBlockKind::paragraph, region(0, 0, 100, 100, 1)));

    std::vector<std::string> labels;
    for (const auto& extract : extractsOf(ast)) labels.push_back(extract.label);

    EXPECT_EQ(labels, (std::vector<std::string>{"figure-p3-1", "figure-p3-2", "figure-p3-3", "table-p5-1"}));
    EXPECT_EQ(extractsOf(ast)[0].region, Rect(50, 400, 200, 300));
}

TEST(FigureTableExtractor, FileNamesAreUniqueAndShortEnough) {
    std::string emoji;
    for (int i = 0; i < 80; ++i) emoji += "\U0001F600";
    struct Case {
        const char* what;
        std::vector<FTE::Found> found;
        std::vector<std::string> fileNames;
    };
    const std::vector<Case> cases = {
        {"labels that differ only in case", {keyed("figure-A", FTE::Kind::figure), keyed("figure-a", FTE::Kind::figure)},
         {"Figure A.png", "Figure a-2.png"}},
        {"a suffixed name that another label already has",
         {keyed("table-3"), keyed("table-3"), keyed("table-3-2")},
         {"Table 3.csv", "Table 3-2.csv", "Table 3-2-2.csv"}},
        {"characters files cannot hold", {keyed("table-1/2:b")}, {"Table 1-2-b.csv"}},
        {"81 characters", {keyed("table-" + std::string(75, 'x'))}, {"Table " + std::string(74, 'x') + ".csv"}},
        {"80 emoji", {keyed("table-" + emoji)}, {"Table " + emoji.substr(0, 48 * 4) + ".csv"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& extract : FTE::extracts(c.found)) names.push_back(extract.fileName);
        EXPECT_EQ(names, c.fileNames) << c.what;
    }
}

TEST(FigureTableExtractor, DisplayLabel) {
    EXPECT_EQ(FTE::displayLabel("table-3"), "Table 3");
    EXPECT_EQ(FTE::displayLabel("algorithm-II"), "Algorithm II");
    EXPECT_EQ(FTE::displayLabel("figure-3-2"), "Figure 3-2");
    EXPECT_EQ(FTE::displayLabel("notes"), "notes");
}

FTE::Written written(std::string label, std::int64_t page, std::string file, std::string caption,
                     std::optional<TableGrid::Confidence> confidence = std::nullopt,
                     std::vector<std::string> notes = {}) {
    FTE::Written result;
    result.extract.label = std::move(label);
    result.extract.pageIndex = page;
    result.extract.caption = std::move(caption);
    result.file = std::filesystem::path("/tmp/export") / file;
    result.confidence = confidence;
    result.notes = std::move(notes);
    return result;
}

TEST(FigureTableExtractor, IndexMarkdown) {
    const FTE::IndexLabels labels{"Figures", "Label", "Page", "File", "Caption", "Check"};
    const std::vector<FTE::Written> files = {
        written("Figure 1", 0, "Figure 1.png", "A | B"),
        written("Table 2", 5, "Table 2.csv", "", TableGrid::Confidence::medium, {"sparse rows", "spanning cell"}),
        written("Table 3", 1, "Table 3.csv", "Sure", TableGrid::Confidence::high, {"rows from rules"}),
        written("Table 4", 1, "Table 4.csv", "", TableGrid::Confidence::low),
    };

    EXPECT_EQ(FTE::indexMarkdown(" Paper\n", files, {"i", "ii", "1"}, labels),
              "# Paper\n\n| # | Label | Page | File | Caption | Check |\n|---|---|---|---|---|---|\n"
              "| 1 | Figure 1 | i | [Figure 1.png](Figure%201.png) | A \\| B |  |\n"
              "| 2 | Table 2 | 6 | [Table 2.csv](Table%202.csv) |  | Check (sparse rows, spanning cell) |\n"
              "| 3 | Table 3 | ii | [Table 3.csv](Table%203.csv) | Sure |  |\n"
              "| 4 | Table 4 | ii | [Table 4.csv](Table%204.csv) |  | Check |\n");
    EXPECT_EQ(FTE::indexMarkdown("  ", {}, {}, labels),
              "# Figures\n\n| # | Label | Page | File | Caption | Check |\n|---|---|---|---|---|---|\n");
}

TEST(FigureTableExtractor, PageLabelsFromThePDF) {
    const auto pdf = [](const std::string& catalogEntries) {
        test::TestPDFWriter writer;
        for (int i = 0; i < 4; ++i) writer.addPage({});
        writer.setCatalogEntries(catalogEntries);
        return platform::PDFDocument::fromBytes(writer.bytes());
    };
    EXPECT_EQ(FTE::pageLabels(pdf("/PageLabels << /Nums [0 << /S /r >> 2 << /S /D >>] >>")),
              (std::vector<std::string>{"i", "ii", "1", "2"}));
    EXPECT_EQ(FTE::pageLabels(pdf("/PageLabels << /Nums [0 << /P (A-) /S /D /St 7 >> 3 << /P ( ) >>] >>")),
              (std::vector<std::string>{"A-7", "A-8", "A-9", "4"}));
    EXPECT_EQ(FTE::pageLabels(pdf("")), (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
}  // namespace quillar

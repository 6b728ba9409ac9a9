#include <gtest/gtest.h>

#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;

ReadingBlock readingBlock(std::string id, ReadingBlockKind kind, std::string text, std::int64_t page) {
    ReadingBlock block;
    block.id = "rb-" + id;
    block.sourceBlockID = std::move(id);
    block.kind = kind;
    block.text = std::move(text);
    block.sourcePage = page;
    return block;
}

DocumentOutlineNode entry(std::string title, std::int64_t page, std::optional<double> y = std::nullopt) {
    DocumentOutlineNode node;
    node.title = std::move(title);
    node.destination = DocumentDestination{page, y ? std::optional(Point{0, *y}) : std::nullopt};
    return node;
}

// Structure blocks with one line at the given top on the given page.
DocumentBlock lineAt(std::string id, std::int64_t page, double top) {
    return layoutBlock(std::move(id), DocumentBlockKind::paragraph, "x", {region(50, top - 10, 300, top, page)});
}

TEST(ReadingModeLayoutEngineOutlineAnchor, TitlesAreNormalisedWithoutNumbering) {
    EXPECT_EQ(normalizedOutlineTitle("3.2 Related Work"), "related work");
    EXPECT_EQ(normalizedOutlineTitle("iv. Results — and   Notes!"), "results and notes");
    EXPECT_EQ(normalizedOutlineTitle("  A Scope"), "scope");
}

TEST(ReadingModeLayoutEngineOutlineAnchor, HeadingsMatchByTitleOnTheirPageThenNearestThePoint) {
    DocumentAST ast;
    ast.blocks = {lineAt("h1", 4, 700), lineAt("h2", 3, 300), lineAt("h3", 3, 600)};
    const std::vector<ReadingBlock> blocks{
        readingBlock("h1", ReadingBlockKind::heading(1), "Related work", 4),
        readingBlock("h2", ReadingBlockKind::heading(1), "Related Work", 3),
        readingBlock("h3", ReadingBlockKind::heading(1), "RELATED WORK", 3),
    };
    EXPECT_EQ(outlineAnchor(entry("3.2 Related Work", 3), &ast, blocks), (OutlineAnchor{"rb-h2", 0}));
    EXPECT_EQ(outlineAnchor(entry("3.2 Related Work", 3, 590), &ast, blocks), (OutlineAnchor{"rb-h3", 0}));
    EXPECT_EQ(outlineAnchor(entry("3.2 Related Work", 4), &ast, blocks), (OutlineAnchor{"rb-h1", 0}));
}

TEST(ReadingModeLayoutEngineOutlineAnchor, PositionThenTextThenPageStandInForAMissingHeading) {
    DocumentAST ast;
    auto paragraph = layoutBlock("p2", DocumentBlockKind::paragraph, "Line one here\nLine two here\nSummary of it all",
                                 {region(50, 690, 300, 700, 5), region(50, 680, 300, 690, 5),
                                  region(50, 670, 300, 680, 5)});
    for (std::int64_t offset : {0, 14, 28}) paragraph.lineMap.push_back(DocumentBlockLine{.blockTextOffset = offset});
    ast.blocks = {lineAt("p1", 5, 750), paragraph};
    const std::vector<ReadingBlock> blocks{
        readingBlock("p1", ReadingBlockKind::paragraph, "Above", 5),
        readingBlock("p2", ReadingBlockKind::paragraph, *paragraph.text, 5),
    };
    // A point just above the second paragraph: it, at 0.
    EXPECT_EQ(outlineAnchor(entry("Summary", 5, 705), &ast, blocks), (OutlineAnchor{"rb-p2", 0}));
    // No point: the line that opens with the title.
    EXPECT_EQ(outlineAnchor(entry("Summary", 5), &ast, blocks), (OutlineAnchor{"rb-p2", 28}));
    // Nothing matches: the page's block.
    EXPECT_EQ(outlineAnchor(entry("Unrelated title", 5), &ast, blocks), (OutlineAnchor{"rb-p1", 0}));
    DocumentOutlineNode nowhere;
    nowhere.title = "Summary";
    EXPECT_EQ(outlineAnchor(nowhere, &ast, blocks), std::nullopt);
    EXPECT_EQ(outlineAnchor(entry("Summary", 5), nullptr, {}), std::nullopt);
}

}  // namespace
}  // namespace quillar

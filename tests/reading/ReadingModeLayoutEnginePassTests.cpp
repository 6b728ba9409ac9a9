#include <gtest/gtest.h>

#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;

DocumentBlock ordered(DocumentBlock block, std::int64_t order) {
    block.readingOrder = order;
    return block;
}

DocumentBlock paragraph(std::string id, std::int64_t order, AnnotationPosition quad, std::string text = "") {
    if (text.empty()) text = "Body text of block " + id + " that reads on without a stop";
    return ordered(layoutBlock(std::move(id), DocumentBlockKind::paragraph, text, {quad}), order);
}

DocumentBlock caption(std::string id, std::int64_t order, std::string text, AnnotationPosition quad) {
    return ordered(layoutBlock(std::move(id), DocumentBlockKind::caption, std::move(text), {quad}), order);
}

DocumentCitationMention mention(std::string target, AnnotationPosition quad) {
    DocumentCitationMention m;
    m.targetBlockId = std::move(target);
    m.quad = quad;
    return m;
}

std::vector<std::string> ids(const std::vector<ReadingBlock>& blocks) {
    std::vector<std::string> result;
    for (const auto& block : blocks) result.push_back(block.id);
    return result;
}

std::vector<std::string> strategies(const LayoutDiagnostics& diagnostics) {
    std::vector<std::string> result;
    for (const auto& placement : diagnostics.figurePlacements) result.push_back(placement.strategy);
    return result;
}

// Page 1 holds two left-column paragraphs and one right-column paragraph; every caption sits on page 2 (one on
// page 9) above a region of its own, with one kind of citation each.
TEST(ReadingModeLayoutEnginePass, FloatsFollowTheirCitingBlocksByEachStrategy) {
    DocumentAST ast;
    ast.blocks = {
        paragraph("p1", 1, region(50, 700, 300, 710, 1)),
        paragraph("p2", 2, region(50, 600, 300, 610, 1)),
        paragraph("p3", 3, region(320, 600, 560, 610, 1)),
        caption("cA", 10, "Figure 1: Overlap.", region(50, 400, 300, 410, 2)),
        caption("cB", 11, "Figure 2: Column.", region(50, 380, 300, 390, 2)),
        caption("cC", 12, "Table 1: Page.", region(50, 360, 300, 370, 2)),
        caption("cD", 13, "Figure 3: Far.", region(50, 400, 300, 410, 9)),
        caption("cE", 14, "Figure 4: Uncited.", region(50, 340, 300, 350, 2)),
        ordered(layoutBlock("code", DocumentBlockKind::paragraph, "int main() { return 0; }",
                            {region(420, 140, 480, 150, 2)}),
                15),
    };
    ast.blocks.back().verbatim = true;
    ast.citationMentions = {
        mention("cA", region(100, 702, 120, 708, 1)),  // on p1's line
        mention("cB", region(400, 300, 420, 310, 1)),  // below p3, in its column
        mention("cC", region(700, 300, 720, 310, 1)),  // beside every column
        mention("cD", region(100, 702, 120, 708, 2)),  // seven pages before its caption
    };
    const std::unordered_map<std::string, Rect> regions{{"cA", Rect(400, 100, 100, 100)}};

    const auto [blocks, diagnostics] = layout(ast, regions);
    EXPECT_EQ(ids(blocks), (std::vector<std::string>{"rb-p1", "rb-cA", "rb-p2", "rb-p3", "rb-cB", "rb-cC", "rb-cD",
                                                     "rb-cE"}));
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].logicalPosition, std::int64_t(i));
    EXPECT_EQ(strategies(diagnostics), (std::vector<std::string>{"citation-overlap", "same-column", "same-page",
                                                                 "mentions-far", "reading-order"}));
    EXPECT_DOUBLE_EQ(diagnostics.figurePlacements[1].insertionKey, 3.5001);
    EXPECT_EQ(diagnostics.figurePlacements[2].citingBlockID, "p3");
    EXPECT_EQ(diagnostics.figurePlacements[4].citingBlockID, std::nullopt);
    EXPECT_EQ(blocks[5].kind, ReadingBlockKind::table);
    // The listing inside the first figure's region left the text and went with the figure.
    EXPECT_EQ(blocks[1].floatText, "int main() { return 0; }");
    EXPECT_EQ(blocks[4].floatText, std::nullopt);
    EXPECT_FALSE(diagnostics.usedRelaxedFilter);
}

TEST(ReadingModeLayoutEnginePass, KeysOrderUncaptionedFloatsCitedFloatsAndNotes) {
    DocumentAST ast;
    auto note = paragraph("note", 3, region(560, 400, 600, 410, 1), "A note in the margin of the page");
    note.marginNote = true;
    auto figure = ordered(layoutBlock("g", DocumentBlockKind::figure, std::nullopt, {region(50, 100, 300, 300, 3)}), 7);
    ast.blocks = {
        paragraph("p", 7, region(50, 700, 300, 710, 1)),
        figure,
        note,
        paragraph("last", 120, region(50, 500, 300, 510, 4)),
        caption("k1", 20, "Figure 1: First.", region(50, 700, 300, 710, 2)),
        caption("k2", 21, "Figure 2: Second.", region(50, 600, 300, 610, 2)),
        caption("k3", 120, "Figure 3: Late.", region(50, 600, 300, 610, 5)),
    };
    ast.citationMentions = {mention("k2", region(100, 702, 120, 708, 1)), mention("k1", region(200, 702, 220, 708, 1))};

    const auto [blocks, diagnostics] = layout(ast, {});
    // 7, 7.25, 7.5, 7.5001, 120, 120.5002, then the margin note at 121 + 3.
    EXPECT_EQ(ids(blocks), (std::vector<std::string>{"rb-p", "rb-g", "rb-k1", "rb-k2", "rb-last", "rb-k3",
                                                     "rb-note"}));
    EXPECT_EQ(blocks.back().kind, ReadingBlockKind::reference);
    EXPECT_EQ(diagnostics.footnoteBlockIDs, (std::vector<std::string>{"note"}));
}

TEST(ReadingModeLayoutEnginePass, APaperAllInsideZonesFallsBackToTheRelaxedFilter) {
    DocumentAST ast;
    auto listing = paragraph("code", 2, region(110, 300, 200, 310, 1), "x = 1");
    listing.verbatim = true;
    ast.blocks = {
        caption("c", 1, "Figure 1: All of it.", region(100, 80, 400, 90, 1)),
        listing,
        paragraph("inside", 3, region(110, 400, 300, 410, 1), "Short label in the figure"),
        ordered(layoutBlock("hf", DocumentBlockKind::headerFooter, "Journal of Things", {region(50, 780, 300, 790, 1)}),
                4),
    };
    const auto [blocks, diagnostics] = layout(ast, {{"c", Rect(100, 100, 400, 400)}});
    EXPECT_TRUE(diagnostics.usedRelaxedFilter);
    ASSERT_EQ(diagnostics.droppedBlocks.size(), 1u);  // the relaxed filter's one drop, not the strict filter's three
    EXPECT_EQ(diagnostics.droppedBlocks[0].reason, "header-footer");
    EXPECT_EQ(ids(blocks), (std::vector<std::string>{"rb-c", "rb-code", "rb-inside"}));
    EXPECT_EQ(blocks[0].floatText, std::nullopt);

    const auto [none, emptyDiagnostics] = layout(DocumentAST{}, {});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(emptyDiagnostics.usedRelaxedFilter);
    EXPECT_TRUE(emptyDiagnostics.droppedBlocks.empty());
}

TEST(ReadingModeLayoutEnginePass, ConversionOfEachKind) {
    struct Case {
        DocumentBlockKind kind;
        std::string text;
        std::optional<ReadingBlockKind> expected;
        std::optional<std::string> expectedText;
        std::optional<std::string> number;
    };
    const Case cases[] = {
        {DocumentBlockKind::heading, "Introduction", ReadingBlockKind::heading(0), "Introduction", {}},
        {DocumentBlockKind::heading, "1 Intro", ReadingBlockKind::heading(0), "1 Intro", {}},
        {DocumentBlockKind::heading, "A.1 Scope", ReadingBlockKind::heading(0), "A.1 Scope", {}},
        {DocumentBlockKind::heading, "12. Notes", ReadingBlockKind::heading(0), "12. Notes", {}},
        {DocumentBlockKind::heading, "2.3.1 Setup", ReadingBlockKind::heading(2), "2.3.1 Setup", {}},
        {DocumentBlockKind::equation, "E = mc^2  (12) ", ReadingBlockKind::displayEquation, "E = mc^2", "(12)"},
        {DocumentBlockKind::equation, "(12)", ReadingBlockKind::displayEquation, "(12)", "(12)"},
        {DocumentBlockKind::equation, "a + b", ReadingBlockKind::displayEquation, "a + b", {}},
        {DocumentBlockKind::reference, "[1] A. Author.", ReadingBlockKind::reference, "[1] A. Author.", {}},
        {DocumentBlockKind::caption, "Figure 1", std::nullopt, {}, {}},
        {DocumentBlockKind::headerFooter, "Page", std::nullopt, {}, {}},
        {DocumentBlockKind::unknown, "?", std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        const auto block = makeReadingBlock(layoutBlock("b", c.kind, c.text), 4);
        ASSERT_EQ(block.has_value(), c.expected.has_value()) << c.text;
        if (!block) continue;
        EXPECT_EQ(block->kind, *c.expected) << c.text;
        EXPECT_EQ(block->text, c.expectedText) << c.text;
        EXPECT_EQ(block->equationNumber, c.number) << c.text;
        EXPECT_EQ(block->sourcePage, 1) << "no quads";
        EXPECT_EQ(block->logicalPosition, 4);
    }
    auto figure = layoutBlock("f", DocumentBlockKind::figure, "Figure 5", {region(0, 0, 10, 10, 6)});
    const auto made = makeReadingBlock(figure, 0);
    EXPECT_EQ(made->id, "rb-f");
    EXPECT_EQ(made->captionText, "Figure 5");
    EXPECT_EQ(made->captionBlockID, "f");
    EXPECT_EQ(made->captionSourcePage, 6);
}

}  // namespace
}  // namespace quillar

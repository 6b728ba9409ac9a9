#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;

DocumentBlock at(std::string id, DocumentBlockKind kind, std::int64_t order, std::vector<AnnotationPosition> quads,
                 std::string text = "Some text") {
    auto block = layoutBlock(std::move(id), kind, std::move(text), std::move(quads));
    block.readingOrder = order;
    return block;
}

DocumentCitationMention mention(std::string target, AnnotationPosition quad) {
    DocumentCitationMention m;
    m.targetBlockId = std::move(target);
    m.quad = quad;
    return m;
}

TEST(ReadingModeLayoutEnginePlacement, LetterNumberedAndSchemeCaptionsWithoutRegionBecomeParagraphs) {
    const std::vector<DocumentBlock> blocks{
        layoutBlock("s2", DocumentBlockKind::caption, "Scheme 2. Synthesis route."),
        layoutBlock("s3", DocumentBlockKind::caption, "Figure S3. Extra data."),
        layoutBlock("f3", DocumentBlockKind::caption, "Figure 3. Main result."),
        layoutBlock("s2r", DocumentBlockKind::caption, "Scheme 2. With a region."),
    };
    const auto demoted = demoteCaptions(blocks, {{"s2r", Rect(0, 0, 10, 10)}});
    EXPECT_EQ(demoted[0].kind, DocumentBlockKind::paragraph);
    EXPECT_EQ(demoted[1].kind, DocumentBlockKind::paragraph);
    EXPECT_EQ(demoted[2].kind, DocumentBlockKind::caption);
    EXPECT_EQ(demoted[3].kind, DocumentBlockKind::caption);
    EXPECT_EQ(demoted[0].text, blocks[0].text);
    // With its region the scheme is a figure.
    EXPECT_EQ(floatBlock(demoted[3], Rect(0, 0, 10, 10)).kind, ReadingBlockKind::figure);
}

// Body on pages 1–8, references on page 8, and the figures after them on pages 9 and 10.
DocumentAST endMatterPaper(bool figureOnEveryTrailingPage) {
    DocumentAST ast;
    for (std::int64_t page = 1; page <= 8; ++page)
        ast.blocks.push_back(at("p" + std::to_string(page), DocumentBlockKind::paragraph, page,
                                {region(50, 600, 300, 610, page)}));
    ast.blocks.push_back(at("refs", DocumentBlockKind::heading, 20, {region(50, 500, 300, 510, 8)}, "References"));
    ast.blocks.push_back(at("r1", DocumentBlockKind::reference, 21, {region(50, 400, 300, 410, 8)}));
    ast.blocks.push_back(at("c9", DocumentBlockKind::caption, 30, {region(50, 400, 300, 410, 9)}, "Figure 1. Far."));
    ast.blocks.push_back(at("c10", DocumentBlockKind::caption, 31,
                            {region(50, 400, 300, 410, figureOnEveryTrailingPage ? 10 : 9)}, "Figure 2. Later."));
    ast.blocks.push_back(at("end", DocumentBlockKind::paragraph, 32, {region(50, 100, 300, 110, 10)}));
    ast.citationMentions = {mention("c9", region(100, 602, 120, 608, 2))};
    return ast;
}

std::vector<DocumentBlock> captionsOf(const DocumentAST& ast) {
    std::vector<DocumentBlock> captions;
    for (const auto& block : ast.blocks)
        if (block.kind == DocumentBlockKind::caption) captions.push_back(block);
    return captions;
}

BlocksByPage filed(const DocumentAST& ast) {
    BlocksByPage pages;
    for (const auto& block : ast.blocks)
        if (block.kind == DocumentBlockKind::paragraph) pages[block.quads.front().page].push_back(&block);
    return pages;
}

TEST(ReadingModeLayoutEnginePlacement, FloatsAfterTheReferencesAreReachedByEarlyCitations) {
    const DocumentAST trailing = endMatterPaper(true);
    const auto labels = endMatterLabels(captionsOf(trailing), trailing);
    EXPECT_EQ(labels, (std::set<CaptionLabel>{CaptionLabel::figure}));
    const auto placed = placeCaptions(captionsOf(trailing), trailing, filed(trailing), labels);
    EXPECT_EQ(placed.placements[0].strategy, "citation-overlap");
    EXPECT_EQ(placed.placements[0].citingBlockID, "p2");
    EXPECT_DOUBLE_EQ(placed.insertionKeys.at("c9"), 2.5);

    // Page 10 holds no float: not end matter, and the citation seven pages earlier is too far.
    const DocumentAST gap = endMatterPaper(false);
    EXPECT_TRUE(endMatterLabels(captionsOf(gap), gap).empty());
    const auto far = placeCaptions(captionsOf(gap), gap, filed(gap), {});
    EXPECT_EQ(far.placements[0].strategy, "mentions-far");
    EXPECT_EQ(far.placements[1].strategy, "reading-order");
    EXPECT_DOUBLE_EQ(far.insertionKeys.at("c10"), 31.5001);

    // A figure label also used before the references is not end matter; a wild page number costs nothing.
    DocumentAST mixed = endMatterPaper(true);
    mixed.blocks.push_back(at("c0", DocumentBlockKind::caption, 5, {region(50, 300, 300, 310, 5)}, "Figure 0. Body."));
    auto captions = captionsOf(mixed);
    std::stable_sort(captions.begin(), captions.end(),
                     [](const auto& a, const auto& b) { return a.readingOrder < b.readingOrder; });
    EXPECT_TRUE(endMatterLabels(captions, mixed).empty());
    DocumentAST wild = endMatterPaper(true);
    wild.blocks.back().quads.push_back(region(0, 0, 1, 1, std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(endMatterLabels(captionsOf(wild), wild).empty());
}

TEST(ReadingModeLayoutEnginePlacement, NearbyCitationsPickTheLaterOverlappingBlockAndSkipEmptyPages) {
    DocumentAST ast;
    ast.blocks = {
        at("a", DocumentBlockKind::paragraph, 1, {region(50, 600, 300, 610, 3)}),
        at("b", DocumentBlockKind::paragraph, 2, {region(60, 598, 290, 608, 3)}),
        at("c", DocumentBlockKind::paragraph, 3, {region(50, 300, 300, 310, 4)}),
        at("cap", DocumentBlockKind::caption, 9, {region(50, 100, 300, 110, 6)}, "Figure 1. Thing."),
    };
    const DocumentBlock& a = ast.blocks[0];
    const DocumentBlock& b = ast.blocks[1];
    const DocumentBlock& c = ast.blocks[2];
    const std::vector<DocumentBlock> captions{ast.blocks[3]};
    // The caption is on page 6. Page 10 is four pages after the caption: ignored. Page 5 files only footnotes: skipped. Page 4: same page
    // as c. Page 3: a and b both overlap; b comes later.
    ast.citationMentions = {mention("cap", region(100, 600, 120, 606, 10)),
                            mention("cap", region(100, 600, 120, 606, 5)),
                            mention("cap", region(100, 600, 120, 606, 3))};
    BlocksByPage pages{{3, {&a, &b}}, {4, {&c}}, {10, {&c}}};
    auto placed = placeCaptions(captions, ast, pages, {});
    EXPECT_EQ(placed.placements[0].citingBlockID, "b");
    EXPECT_EQ(placed.placements[0].strategy, "citation-overlap");
    EXPECT_EQ(placed.placements[0].captionPrefix, "Figure 1. Thing.");

    ast.citationMentions.insert(ast.citationMentions.begin() + 2, mention("cap", region(100, 900, 120, 906, 4)));
    placed = placeCaptions(captions, ast, pages, {});
    EXPECT_EQ(placed.placements[0].citingBlockID, "c");
    EXPECT_EQ(placed.placements[0].strategy, "same-column");
}

TEST(ReadingModeLayoutEnginePlacement, CaptionLinesInsideTheRegionLeaveCaptionTextAndItsSpans) {
    auto caption = test::captionBlock("c12", {"Figure 12: A result", "axis x", "axis y"},
                                      {region(100, 400, 300, 410, 2), region(100, 300, 300, 310, 2),
                                       region(100, 280, 300, 290, 2)});
    caption.readingOrder = 4;
    const auto inside = std::int64_t(utf16("Figure 12: A result\n").size());
    caption.inlineMath = std::vector<DocumentInlineMathSpan>{
        {.blockTextOffset = 11, .utf16Length = 1}, {.blockTextOffset = 15, .utf16Length = 10},
        {.blockTextOffset = inside + 5, .utf16Length = 1}};
    caption.scripts = std::vector<DocumentScriptRun>{{.blockTextOffset = inside, .utf16Length = 2}};

    const auto block = floatBlock(caption, Rect(50, 250, 400, 100));
    EXPECT_EQ(block.id, "rb-c12");
    EXPECT_EQ(block.sourceBlockID, "c12");
    EXPECT_EQ(block.captionBlockID, "c12");
    EXPECT_EQ(block.kind, ReadingBlockKind::figure);
    EXPECT_EQ(block.text, caption.text);
    EXPECT_EQ(block.captionText, "Figure 12: A result");
    EXPECT_EQ(block.sourcePage, 2);
    EXPECT_EQ(block.captionSourcePage, 2);
    ASSERT_EQ(block.captionInlineMath.size(), 2u);  // the span starting in the cut-off lines is gone
    EXPECT_EQ(block.captionInlineMath[1].utf16Length, 4);  // cut at the end of the kept text
    EXPECT_TRUE(block.captionScripts.empty());
    EXPECT_EQ(block.inlineMath.size(), 3u);

    // No region: nothing is cut and the lists stay whole.
    const auto whole = floatBlock(caption, std::nullopt);
    EXPECT_EQ(whole.captionText, caption.text);
    EXPECT_EQ(whole.captionInlineMath.size(), 3u);
    EXPECT_EQ(whole.captionScripts.size(), 1u);
}

TEST(ReadingModeLayoutEnginePlacement, FloatTextsTakeVerbatimParagraphsWhollyInsideAZone) {
    auto code = [](std::string id, std::int64_t order, AnnotationPosition quad, std::string text) {
        auto block = at(std::move(id), DocumentBlockKind::paragraph, order, {quad}, std::move(text));
        block.verbatim = true;
        return block;
    };
    const std::vector<DocumentBlock> blocks{
        code("second", 2, region(110, 110, 150, 120, 1), "return x;"),
        code("first", 1, region(110, 150, 150, 160, 1), "int x = 0;"),
        code("across", 3, region(90, 150, 150, 160, 1), "outside"),
        code("long", 4, region(310, 110, 350, 120, 1), test::repeatedText("long text ", 20)),
        at("plain", DocumentBlockKind::paragraph, 5, {region(110, 130, 150, 140, 1)}),
    };
    const std::vector<SuppressZone> zones{{"c1", 1, 100, 200, 100, 200, true}, {"c2", 1, 300, 400, 100, 200, false}};
    const auto texts = floatTexts(blocks, zones);
    EXPECT_EQ(texts, (std::unordered_map<std::string, std::string>{{"c1", "int x = 0;\nreturn x;"}}));
}

}  // namespace
}  // namespace quillar

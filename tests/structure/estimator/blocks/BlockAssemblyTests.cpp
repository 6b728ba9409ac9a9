#include <gtest/gtest.h>

#include "Quillar/structure/estimator/blocks/BlockAssembly.h"
#include "Quillar/structure/estimator/blocks/BlockRecords.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;

// Lines written top to bottom at x = 72; each line sits `gap` points below the one before (4: the same block).
struct Document {
    std::vector<Line> lines;
    std::vector<LineRole> roles;
    ReferenceSections references;
    double top = 760;

    Document& add(std::u16string text, LineRole role = LineRole::paragraph, double size = 10, double gap = 30) {
        top -= gap + size;
        lines.push_back(LineFixture(std::move(text), {72, top, 400, size}, size));
        roles.push_back(role);
        references.referenceFlags.push_back(false);
        return *this;
    }
    Document& reference(std::u16string text, double gap = 4) {
        add(std::move(text), LineRole::paragraph, 10, gap);
        references.referenceFlags.back() = true;
        return *this;
    }
    AssembledBlocks run() const { return assembleBlocks(lines, roles, references); }
};

const std::u16string paragraph120 =
    u"This paragraph has exactly one hundred and twenty characters, which is enough to mark the start of the body"
    u" text, ok....";

std::vector<std::int64_t> levels(const std::vector<DocumentOutlineNode>& nodes) {
    std::vector<std::int64_t> out;
    for (const auto& node : nodes) {
        out.push_back(node.level);
        auto below = levels(node.children);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

TEST(BlockAssembly, IdsReadingOrderAndSections) {
    EXPECT_TRUE(assembleBlocks({}, {}, {}).blocks.empty());
    auto result = Document()
                      .add(u"Introduction", LineRole::heading, 14)
                      .add(u"First line of the text")
                      .add(u"Running head", LineRole::headerFooter)
                      .add(u"Second paragraph")
                      .run();
    ASSERT_EQ(result.blocks.size(), 4u);
    for (std::size_t i = 0; i < result.blocks.size(); ++i) {
        EXPECT_EQ(result.blocks[i].id, "block-" + std::to_string(i + 1));
        EXPECT_EQ(result.blocks[i].readingOrder, std::int64_t(i));
    }
    EXPECT_EQ(result.blocks[0].sectionId, "heuristic-block-1");
    EXPECT_EQ(result.blocks[1].sectionId, "heuristic-block-1");
    EXPECT_EQ(result.blocks[2].kind, DocumentBlockKind::headerFooter);
    EXPECT_FALSE(result.blocks[2].sectionId);
    EXPECT_TRUE(result.outline.empty()) << "one heading makes no outline";
}

TEST(BlockAssembly, OutlineLevelsAndNesting) {
    auto bySize = Document()
                      .add(paragraph120)
                      .add(u"Methods", LineRole::heading, 14)
                      .add(u"Data", LineRole::heading, 12)
                      .add(u"Models", LineRole::heading, 12)
                      .run();
    ASSERT_EQ(bySize.outline.size(), 1u) << "levels 0, 1, 1";
    EXPECT_EQ(bySize.outline[0].children.size(), 2u);

    auto numbered = Document()
                        .add(paragraph120)
                        .add(u"1.1 Data", LineRole::heading, 12)
                        .add(u"1.2 Models", LineRole::heading, 12)
                        .add(u"1.2.3.4.5 Deep", LineRole::heading, 12)
                        .run();
    ASSERT_EQ(numbered.outline.size(), 1u) << "levels 1, 1: the second nests under the first";
    EXPECT_EQ(levels(numbered.outline), (std::vector<std::int64_t>{1, 1, 3})) << "five parts are capped at 3";
    EXPECT_EQ(numbered.outline[0].children.size(), 1u);

    auto twoFront = Document()
                        .add(u"A Title", LineRole::heading, 18)
                        .add(u"The Authors", LineRole::heading, 12)
                        .add(paragraph120)
                        .add(u"Methods", LineRole::heading, 14)
                        .add(u"Results", LineRole::heading, 14)
                        .run();
    EXPECT_EQ(twoFront.outline.size(), 2u) << "a title and an author line are left out";
    auto oneFront = Document()
                        .add(u"A Title", LineRole::heading, 18)
                        .add(paragraph120)
                        .add(u"Methods", LineRole::heading, 14)
                        .run();
    ASSERT_EQ(oneFront.outline.size(), 1u) << "a single front heading stays";
    EXPECT_EQ(oneFront.outline[0].title, "A Title");

    auto shortText = Document()
                         .add(u"A Title", LineRole::heading, 18)
                         .add(u"The Authors", LineRole::heading, 12)
                         .add(paragraph120.substr(0, 119))
                         .add(u"Methods", LineRole::heading, 14)
                         .run();
    EXPECT_TRUE(shortText.outline.empty()) << "119 characters do not start the body";
}

TEST(BlockAssembly, ReferenceEntriesSplitAtTheNextNumber) {
    auto twoEntries = Document().add(u"References", LineRole::heading).reference(u"[3] Smith, J. A paper.")
                          .reference(u"[4] Doe, K. Another paper.").run();
    ASSERT_EQ(twoEntries.blocks.size(), 3u);
    EXPECT_EQ(twoEntries.blocks[1].kind, DocumentBlockKind::reference);
    EXPECT_EQ(twoEntries.blocks[2].text, "[4] Doe, K. Another paper.");

    auto oneEntry = Document().add(u"References", LineRole::heading).reference(u"[3] Smith, J. A paper that")
                        .reference(u"goes on here.").run();
    ASSERT_EQ(oneEntry.blocks.size(), 2u);
    EXPECT_EQ(oneEntry.blocks[1].text, "[3] Smith, J. A paper that goes on here.");
}

TEST(BlockAssembly, EquationClustersAndCaptions) {
    Document document;
    document.add(u"x = y", LineRole::equation).add(u"+ z", LineRole::equation, 10, 40).add(u"w", LineRole::equation, 10, 4);
    document.lines[0].equationCluster = 1;
    document.lines[1].equationCluster = 1;
    auto equations = document.run();
    ASSERT_EQ(equations.blocks.size(), 2u) << "a cluster stays one block whatever its gaps; an unclustered line after it starts anew";
    EXPECT_EQ(equations.blocks[0].kind, DocumentBlockKind::equation);

    auto captions = Document()
                        .add(u"Figure 1 Results of the first run.", LineRole::caption)
                        .add(u"more of the caption", LineRole::paragraph, 10, 4)
                        .add(u"Figure 2: The second run.", LineRole::caption, 10, 4)
                        .run();
    ASSERT_EQ(captions.blocks.size(), 2u);
    EXPECT_EQ(captions.blocks[0].kind, DocumentBlockKind::caption);
    EXPECT_EQ(captions.blocks[0].lineMap.size(), 2u);
    EXPECT_EQ(captions.blocks[1].text, "Figure 2: The second run.");
}

TEST(BlockRecords, EquationBlockWithADroppedSign) {
    DroppedGlyph equals;
    equals.middle = {10, 15};
    equals.advance = 4;
    equals.size = 10;
    equals.above = 0.9;
    equals.below = 0.3;
    equals.symbol = u"=";
    Line tall = LineFixture(u"ab", {0, 0, 20, 40}, 10).baseline(15).withUnits().droppedGlyph(equals);
    auto result = assembleBlocks({tall}, {LineRole::equation}, ReferenceSections{{false}, {}, {}});
    ASSERT_EQ(result.blocks.size(), 1u);
    const DocumentBlock& block = result.blocks[0];
    EXPECT_EQ(block.text, "a=b");
    EXPECT_EQ(block.textWithoutInsertedSigns, "ab");
    EXPECT_EQ(block.quads[0].rect(), Rect(0, 10, 20, 30)) << "cut to three font sizes below its top";
    ASSERT_TRUE(block.legacyRegion);
    EXPECT_EQ(block.legacyRegion->rect(), Rect(0, 5, 20, 30)) << "three font sizes about the middle";
    EXPECT_EQ(block.droppedGlyphs, 1);
    ASSERT_TRUE(block.droppedGlyphBoxes);
    EXPECT_EQ((*block.droppedGlyphBoxes)[0].rect(), Rect(8, 12, 4, 12)) << "the line's band around its baseline";
    EXPECT_EQ(block.lineMap[0].insertedSpaces, std::vector<std::int64_t>{1});
}

TEST(BlockRecords, EquationTextOrder) {
    std::vector<Line> lines{LineFixture(u"a", {100, 0, 10, 10}, 10), LineFixture(u"b", {101.5, 10, 10, 10}, 10),
                            LineFixture(u"c", {103, 20, 10, 10}, 10)};
    EXPECT_EQ(equationText(lines), u"c b a") << "the 2-point column order, applied without a strict weak order";

    std::vector<Line> numbered{LineFixture(u"(12)", {400, 50, 20, 10}, 10), LineFixture(u"x  =", {100, 50, 20, 10}, 10),
                               LineFixture(u"y", {130, 50, 10, 10}, 10)};
    EXPECT_EQ(equationText(numbered), u"x = y (12)") << "the number line goes last; double spaces fold once";
}

TEST(BlockRecords, LegacyEdits) {
    Line line = LineFixture(u"ab cX", {0, 0, 50, 10}, 10).legacyText(u"abcY").with([](Line& l) { l.insertedSpaces = {2}; });
    auto edits = legacyEdits(line, 5);
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 1u);
    EXPECT_EQ((*edits)[0], (DocumentBlockLegacyEdit{4, 1, "Y"}));
    EXPECT_FALSE(legacyEdits(line, 4)) << "an edit beyond the length limit is left out";
    Line mismatch = LineFixture(u"ab cX", {0, 0, 50, 10}, 10).legacyText(u"abcYZ").with([](Line& l) { l.insertedSpaces = {2}; });
    EXPECT_FALSE(legacyEdits(mismatch, 5));
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator

#include <gtest/gtest.h>

#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::LineRole;
using estimator::ReferenceLabel;
using estimator::ReferenceSequence;
using test::LineFixture;

TEST(BlockPassOperationsTest, FillsColumnFromEightTenthsAndIsUndecidedWithoutAColumn) {
    std::vector<estimator::Line> lines{
        LineFixture(u"exactly", {50, 700, 160, 10}, 10).with([](auto& l) { l.columnWidth = 200; }),
        LineFixture(u"short", {50, 680, 159.9, 10}, 10).with([](auto& l) { l.columnWidth = 200; }),
        LineFixture(u"full width, no column", {50, 660, 500, 10}, 10)};
    EXPECT_EQ(estimator::fillsColumn(0, lines), true);
    EXPECT_EQ(estimator::fillsColumn(1, lines), false);
    EXPECT_EQ(estimator::fillsColumn(2, lines), std::nullopt);
}

TEST(BlockPassOperationsTest, NextBodyLinesSkipHeadersWithoutCountingThem) {
    std::vector<LineRole> roles{LineRole::heading, LineRole::headerFooter, LineRole::paragraph, LineRole::headerFooter,
                                LineRole::paragraph, LineRole::caption};
    EXPECT_EQ(estimator::nextBodyLineIndices(0, true, 3, 6, roles), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(estimator::nextBodyLineIndices(0, false, 2, 6, roles), (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(estimator::nextBodyLineIndices(0, false, 5, 4, roles), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(estimator::nextBodyLineIndices(0, true, 0, 6, roles).empty());
}

TEST(BlockPassOperationsTest, ReferenceNumberingContinuesWithTheSameStyleUpToFiveAhead) {
    ReferenceSequence afterTwo{1, 2, 2};
    EXPECT_TRUE(estimator::continuesReferenceNumbering(*estimator::referenceLabel(u"[3] B"), afterTwo));
    EXPECT_TRUE(estimator::continuesReferenceNumbering(*estimator::referenceLabel(u"[8] C"), afterTwo));
    EXPECT_FALSE(estimator::continuesReferenceNumbering(*estimator::referenceLabel(u"[9] D"), afterTwo));
    EXPECT_FALSE(estimator::continuesReferenceNumbering(*estimator::referenceLabel(u"3. E"), afterTwo));
    EXPECT_FALSE(estimator::continuesReferenceNumbering(*estimator::referenceLabel(u"[2] F"), afterTwo));
    EXPECT_FALSE(estimator::continuesReferenceNumbering(ReferenceLabel{1, 1}, std::nullopt));
}

TEST(BlockPassOperationsTest, ListingLineKeepsAnExactRowAndCutsARowThatRunsPastTheLine) {
    estimator::ListingText listing;
    listing.lineOffsets = {0, 12};
    listing.lineLengths = {11, 14};
    listing.lineInsertedSpaces = {{3}, {4, 10, 12}};
    listing.lineIsExact = {true, true};
    estimator::Line exact = LineFixture(u"int  x = 1;", {50, 700, 100, 10}, 9).with([](auto& l) {
        l.insertedSpaces = {3};
        l.startCharacterIndex = 40;
    });
    auto first = estimator::listingBlockLine(0, exact, listing);
    EXPECT_EQ(first.utf16Length, 11);
    EXPECT_EQ(first.insertedSpaces, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(first.pdfLength, std::nullopt);
    EXPECT_EQ(first.pdfStartIndex, 40);
    EXPECT_EQ(first.fontSize, 9);

    // Eight page characters and three inserted spaces give a cut at 11; the spaces at 12 and then 10 lie beyond it
    // and go, each moving the cut back by one, so the row keeps 9 units and the space at 4.
    estimator::Line shorter = LineFixture(u"return y", {50, 690, 100, 10}, 0);
    auto second = estimator::listingBlockLine(1, shorter, listing);
    EXPECT_EQ(second.utf16Length, 9);
    EXPECT_EQ(second.insertedSpaces, (std::vector<std::int64_t>{4}));
    EXPECT_EQ(second.pdfLength, 8);
    EXPECT_EQ(second.blockTextOffset, 12);
    EXPECT_EQ(second.fontSize, std::nullopt);
}

TEST(BlockPassOperationsTest, BlockIdsCountFromOne) {
    std::int64_t counter = 0;
    EXPECT_EQ(estimator::nextBlockId(counter), "block-1");
    EXPECT_EQ(estimator::nextBlockId(counter), "block-2");
    EXPECT_EQ(counter, 2);
}

TEST(BlockPassOperationsTest, ClosingOutlineLevelsNestsTheClosedNodes) {
    auto node = [](std::string title) {
        DocumentOutlineNode n;
        n.title = std::move(title);
        return n;
    };
    estimator::OutlineStack stack{{1, node("1")}, {2, node("1.1")}, {3, node("1.1.1")}};
    std::vector<DocumentOutlineNode> roots;
    estimator::closeOutlineLevels(1, stack, roots);
    ASSERT_EQ(stack.size(), 1u);
    ASSERT_EQ(stack[0].second.children.size(), 1u);
    EXPECT_EQ(stack[0].second.children[0].title, "1.1");
    ASSERT_EQ(stack[0].second.children[0].children.size(), 1u);
    EXPECT_EQ(stack[0].second.children[0].children[0].title, "1.1.1");
    EXPECT_TRUE(roots.empty());
    estimator::closeOutlineLevels(0, stack, roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].title, "1");

    std::vector<estimator::SizedOutlineEntry<DocumentOutlineNode>> entries{
        {14, std::nullopt, node("a")}, {12, 2, node("b")}, {12, std::nullopt, node("c")}};
    auto top = estimator::topLevelOutlineEntries(entries);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(std::get<2>(top[0]).title, "a");
    EXPECT_EQ(std::get<2>(top[1]).title, "c");
}

}  // namespace
}  // namespace quillar

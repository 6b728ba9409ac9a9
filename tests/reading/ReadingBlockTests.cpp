#include <gtest/gtest.h>

#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;

ReadingBlock block(std::string id, ReadingBlockKind kind, std::int64_t page = 1,
                   std::optional<std::string> text = std::nullopt) {
    ReadingBlock b;
    b.id = std::move(id);
    b.kind = kind;
    b.sourcePage = page;
    b.text = std::move(text);
    return b;
}

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

std::vector<std::vector<std::string>> pageIDs(const std::vector<ReadingPage>& pages) {
    std::vector<std::vector<std::string>> ids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].pageNumber, std::int64_t(i + 1));
        ids.emplace_back();
        for (const auto& b : pages[i].blocks) ids.back().push_back(b.id);
    }
    return ids;
}

TEST(ReadingBlockKind, HeadingsAreEqualOnlyAtTheSameLevel) {
    EXPECT_EQ(ReadingBlockKind::heading(1), ReadingBlockKind::heading(1));
    EXPECT_NE(ReadingBlockKind::heading(1), ReadingBlockKind::heading(2));
    EXPECT_NE(ReadingBlockKind::heading(0), ReadingBlockKind::paragraph);
    EXPECT_EQ(ReadingBlockKind::paragraph.level(), 0);
    EXPECT_EQ(ReadingBlockKind::heading(2).level(), 2);
    EXPECT_EQ(ReadingBlockKind(), ReadingBlockKind::paragraph);
}

TEST(ReadingBlock, EqualityComparesEveryField) {
    ReadingBlock a = block("rb-1", ReadingBlockKind::figure, 3, "Figure 1");
    a.captionInlineMath = {DocumentInlineMathSpan{0, 2, {}, 9, false, std::nullopt, std::nullopt}};
    ReadingBlock b = a;
    EXPECT_EQ(a, b);
    b.floatText = "x";
    EXPECT_NE(a, b);
    b = a;
    b.captionInlineMath[0].utf16Length = 3;
    EXPECT_NE(a, b);
    b = a;
    b.kind = ReadingBlockKind::table;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.isCardKind());
    EXPECT_FALSE(block("rb-2", ReadingBlockKind::heading(0)).isCardKind());
}

TEST(ReadingModeLayoutEngine, PaginateWithoutBlocksOrHeightGivesOnePage) {
    const std::vector<ReadingBlock> blocks{block("rb-a", ReadingBlockKind::paragraph),
                                           block("rb-b", ReadingBlockKind::displayEquation)};
    EXPECT_EQ(pageIDs(paginate({}, 1080)), (std::vector<std::vector<std::string>>{{}}));
    EXPECT_EQ(pageIDs(paginate(blocks, 0)), (std::vector<std::vector<std::string>>{{"rb-a", "rb-b"}}));
    EXPECT_EQ(pageIDs(paginate(blocks, -5)), (std::vector<std::vector<std::string>>{{"rb-a", "rb-b"}}));
}

TEST(ReadingModeLayoutEngine, PaginatePutsAnOverTallFigureAloneOnItsPage) {
    // A figure without caption text is estimated at 29 + 276 = 305 points; a bare paragraph at 55.
    const std::vector<ReadingBlock> blocks{block("rb-p1", ReadingBlockKind::paragraph),
                                           block("rb-f", ReadingBlockKind::figure),
                                           block("rb-p2", ReadingBlockKind::paragraph),
                                           block("rb-p3", ReadingBlockKind::paragraph)};
    EXPECT_EQ(pageIDs(paginate(blocks, 300)),
              (std::vector<std::vector<std::string>>{{"rb-p1"}, {"rb-f"}, {"rb-p2", "rb-p3"}}));
}

TEST(ReadingModeLayoutEngine, PaginateEstimatesLinesFromCharactersNotUnits) {
    // 107.9 characters fill a line: 12 two-line paragraphs (84 points each) fit in 1080, the 13th does not.
    struct Case {
        std::string name;
        std::string text;
        std::size_t firstPage;
    };
    const std::vector<Case> cases{
        {"108 letters make two lines", repeated("a", 108), 12},
        {"107 letters make one line", repeated("a", 107), 19},  // 55 points each
        {"107 emoji (214 units) make one line", repeated("\U0001F600", 107), 19},
        {"108 letters with combining accents", repeated("e\u0301", 108), 12},
    };
    for (const auto& c : cases) {
        std::vector<ReadingBlock> blocks;
        for (int i = 0; i < 20; ++i) blocks.push_back(block("rb-" + std::to_string(i), ReadingBlockKind::paragraph, 1, c.text));
        const auto pages = paginate(blocks, 1080);
        ASSERT_GE(pages.size(), 2u) << c.name;
        EXPECT_EQ(pages[0].blocks.size(), c.firstPage) << c.name;
    }
}

TEST(ReadingModeLayoutEngine, PaginateEstimatesHeadingsByLevel) {
    // Level 0 headings (28.8 pt) of 20 characters: 62 points each, 17 to a page; level 2 (20.7 pt): 51.875, 20.
    std::vector<ReadingBlock> level0(30, block("rb-h", ReadingBlockKind::heading(0)));
    std::vector<ReadingBlock> level2(30, block("rb-h", ReadingBlockKind::heading(2)));
    EXPECT_EQ(paginate(level0, 1080)[0].blocks.size(), 17u);
    EXPECT_EQ(paginate(level2, 1080)[0].blocks.size(), 20u);
}

TEST(ReadingModeLayoutEngine, BlockIDForPage) {
    const std::vector<ReadingBlock> blocks{
        block("rb-p1", ReadingBlockKind::paragraph, 1), block("rb-f3", ReadingBlockKind::figure, 3),
        block("rb-t3", ReadingBlockKind::table, 3), block("rb-p4", ReadingBlockKind::paragraph, 4),
        block("rb-f6", ReadingBlockKind::figure, 6)};
    struct Case {
        std::int64_t page;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases{{1, "rb-p1"}, {2, "rb-p4"}, {3, "rb-p4"}, {4, "rb-p4"},
                                  {5, "rb-f6"}, {6, "rb-f6"}, {9, "rb-f6"}, {0, "rb-p1"}};
    for (const auto& c : cases) EXPECT_EQ(blockIDForPage(c.page, blocks), c.id) << "page " << c.page;
    EXPECT_EQ(blockIDForPage(1, {}), std::nullopt);
    const std::vector<ReadingBlock> endingWithParagraph{block("rb-a", ReadingBlockKind::paragraph, 1),
                                                        block("rb-b", ReadingBlockKind::heading(1), 2)};
    EXPECT_EQ(blockIDForPage(40, endingWithParagraph), "rb-b");
}

TEST(LayoutDiagnostics, FreshRecordIsEmptyAndEntriesCodeTheirFieldNames) {
    const LayoutDiagnostics fresh;
    EXPECT_TRUE(fresh.droppedBlocks.empty());
    EXPECT_TRUE(fresh.figurePlacements.empty());
    EXPECT_TRUE(fresh.suppressZones.empty());
    EXPECT_TRUE(fresh.footnoteBlockIDs.empty());
    EXPECT_FALSE(fresh.usedRelaxedFilter);

    LayoutDiagnostics diagnostics;
    diagnostics.droppedBlocks.push_back({"b1", "paragraph", 4, "figure-zone", "Panel"});
    diagnostics.figurePlacements.push_back({"c1", "Figure 1", 3.5, std::nullopt, "reading-order"});
    diagnostics.suppressZones.push_back({"c1", 4, 40, 360, 80, 940, "estimated"});
    diagnostics.footnoteBlockIDs = {"n1"};
    const auto json = encodeRecordValue(diagnostics, CodingPath());
    EXPECT_EQ(json.dump(),
              R"({"droppedBlocks":[{"blockID":"b1","kind":"paragraph","page":4,"reason":"figure-zone",)"
              R"("textPrefix":"Panel"}],"figurePlacements":[{"captionBlockID":"c1","captionPrefix":"Figure 1",)"
              R"("insertionKey":3.5,"strategy":"reading-order"}],"suppressZones":[{"captionBlockID":"c1","page":4,)"
              R"("minX":40.0,"maxX":360.0,"minY":80.0,"maxY":940.0,"source":"estimated"}],)"
              R"("footnoteBlockIDs":["n1"],"usedRelaxedFilter":false})");
    EXPECT_EQ(diagnostics, diagnostics);
    EXPECT_NE(diagnostics, fresh);
}

}  // namespace
}  // namespace quillar

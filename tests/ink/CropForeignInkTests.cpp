#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillar/ink/CropForeignInk.h"

namespace quillar {
namespace {

// A map drawn as text, one string a row from the top of the page, '#' for ink; one pixel a point, box at the origin.
PageInkMap inkMap(const std::vector<std::string>& rows) {
    PageInkMap map;
    map.height = static_cast<std::int64_t>(rows.size());
    map.width = static_cast<std::int64_t>(rows.front().size());
    map.scale = 1;
    map.box = Rect(0, 0, static_cast<double>(map.width), static_cast<double>(map.height));
    for (const auto& row : rows)
        for (char c : row) map.ink.push_back(c == '#');
    return map;
}

// Font size 10, core x 10…30 and y 10…20 on a 40 × 30 map: the window (core grown by 1) holds map columns 9…30
// and rows 9…20; the core band rows 12…18 and columns 10…29; the top strip ends at row 10; near 1, small 2 and
// reach 3 pixels.
const Rect core(10, 10, 20, 10);
const Rect window = core.insetBy(-1, -1);

CropForeignInk::Split splitOf(const std::vector<std::string>& rows, std::int64_t trim = 0) {
    return CropForeignInk::split(inkMap(rows), trim, 2, window, core, core.minX(), core.maxX(), 10);
}

//                                        1111111111222222222233333333334
//                              01234567890123456789012345678901234567890
const std::vector<std::string> page = {
    "........................................",  // 0
    "........................................",
    "........................................",
    "....................#...................",  // 3: a stroke from above that ends in the top strip
    "....................#...................",
    "....................#...................",
    "....................#...................",
    "....................#....#..............",  // 7: a stroke from above reaching below the strip line
    "....................#....#..............",
    "....................#....#..............",  // 9: the window's top row
    "....................#....#..............",  // 10: the strip line
    "...............#.........#..............",  // 11
    "...............#........................",  // 12: core band rows 12…18
    "...............#........................",
    "...............#..............#.........",  // 14: a piece beside the own columns
    "...............#..............#.........",
    "...............#........................",
    "...............#........................",
    "...............#........................",
    "........................................",
    "............#...........................",  // 20: the window's bottom row, a small mark
    "........................................",
    "........................................",
    "............#...........................",  // 23: the top of something below the window
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
};

TEST(CropForeignInk, VerdictsOnPiecesAroundALine) {
    auto result = splitOf(page);
    using O = CropForeignInk::Piece::Owner;
    // Found in scan order: the stroke ending in the strip (seeded at row 9), the long stroke, the glyph's first
    // pixel outside the band (row 11), the beside piece, the small mark.
    ASSERT_EQ(result.pieces.size(), 5u);
    EXPECT_EQ(result.pieces[0].owner, O::foreign);
    EXPECT_EQ(result.pieces[1].owner, O::own);  // 5 pixels, 4 of them in the window within the columns
    EXPECT_EQ(result.pieces[2].owner, O::own);  // reaches the core band
    EXPECT_TRUE(result.pieces[2].touchesCore);
    EXPECT_EQ(result.pieces[3].owner, O::foreign);
    EXPECT_TRUE(result.pieces[3].beside);
    EXPECT_EQ(result.pieces[4].owner, O::foreign);  // ink just below the window
    // Keep-out rectangles, top to bottom: each foreign piece's box grown by a pixel, clipped to the window.
    std::vector<Rect> expected = {Rect(19, 18, 3, 3), Rect(29, 13, 2, 4),
                                  Rect(11, 9, 3, 2)};
    EXPECT_EQ(result.keepOut, expected);
}

TEST(CropForeignInk, SmallMarkWithNothingBelowIsOwn) {
    auto rows = page;
    rows[23] = std::string(40, '.');
    auto result = splitOf(rows);
    ASSERT_EQ(result.pieces.size(), 5u);
    EXPECT_EQ(result.pieces[4].owner, CropForeignInk::Piece::Owner::own);
}

TEST(CropForeignInk, StrokeFromAboveWithTooFewPixelsInTheColumnsIsForeign) {
    auto rows = page;
    rows[6][25] = '#';  // 6 pixels, 4 inside: no longer more than half
    auto result = splitOf(rows);
    EXPECT_EQ(result.pieces[1].owner, CropForeignInk::Piece::Owner::foreign);
}

TEST(CropForeignInk, TrimTakesAPixelOffEachEndOfTheBand) {
    // A stroke in the band's last column: inside the band it is never a piece; trimmed off, it stands beside.
    std::vector<std::string> rows(30, std::string(40, '.'));
    for (int r = 13; r <= 16; ++r) rows[r][29] = '#';
    EXPECT_TRUE(splitOf(rows, 0).pieces.empty());
    auto trimmed = splitOf(rows, 1);
    ASSERT_EQ(trimmed.pieces.size(), 1u);
    EXPECT_TRUE(trimmed.pieces[0].beside);
    EXPECT_EQ(trimmed.pieces[0].owner, CropForeignInk::Piece::Owner::foreign);
}

TEST(CropForeignInk, DegenerateInputGivesNothing) {
    auto map = inkMap(page);
    EXPECT_TRUE(CropForeignInk::split(map, 0, 2, window, core, 10, 30, 0).pieces.empty());
    EXPECT_TRUE(CropForeignInk::split(map, 0, 2, Rect(5, 5, 0, 10), core, 10, 30, 10).pieces.empty());
    EXPECT_TRUE(CropForeignInk::split(map, 0, 2, window, core, 20, 20, 10).pieces.empty());
    map.ink.pop_back();
    EXPECT_TRUE(CropForeignInk::split(map, 0, 2, window, core, 10, 30, 10).pieces.empty());
}

TEST(CropForeignInk, InkFillingTheWindowIsLabelledOnceAPixel) {
    // A solid block around the window: every pixel has 24 inked neighbours; the stack must stay within the grid.
    std::vector<std::string> rows(30, std::string(40, '#'));
    auto result = splitOf(rows);
    ASSERT_EQ(result.pieces.size(), 1u);
    EXPECT_TRUE(result.pieces[0].touchesCore);
    EXPECT_EQ(result.pieces[0].pixels, 40 * 30);
    EXPECT_TRUE(result.keepOut.empty());
}

TEST(CropForeignInk, AForeignPieceAroundOwnInkIsMaskedRunByRun) {
    // A stroke from the page's top edge down the window's left column, with a bar along the window's top row: its
    // box encloses a glyph of the band that it never comes near.
    std::vector<std::string> rows(30, std::string(40, '.'));
    for (int r = 0; r <= 20; ++r) rows[r][9] = '#';
    for (int c = 9; c <= 28; ++c) rows[9][c] = '#';
    auto alone = splitOf(rows);
    ASSERT_EQ(alone.pieces.size(), 1u);
    EXPECT_EQ(alone.pieces[0].owner, CropForeignInk::Piece::Owner::foreign);
    EXPECT_EQ(alone.keepOut, std::vector<Rect>{Rect(9, 9, 21, 12)}) << "nothing else in its box: one rectangle";

    for (int r = 12; r <= 18; ++r) rows[r][15] = '#';  // wholly inside the band: kept, never a piece
    auto around = splitOf(rows);
    ASSERT_EQ(around.pieces.size(), 1u);
    std::vector<Rect> runs = {Rect(9, 20, 20, 1)};  // the bar, then the stroke's pixel in each row below it
    for (int r = 10; r <= 20; ++r) runs.push_back(Rect(9, 29 - r, 1, 1));
    EXPECT_EQ(around.keepOut, runs);
}

TEST(CropForeignInk, ACoreBandThinnerThanAPixelIsOnePixelThroughTheMiddle) {
    // Core y 10…21 at size 22 leaves less than a pixel between the insets: the band becomes map row 14 alone.
    const Rect thinCore(10, 10, 20, 11);
    std::vector<std::string> rows(30, std::string(40, '.'));
    // (The insets themselves would cover rows 15 and 16.)
    for (int r = 11; r <= 14; ++r) rows[r][15] = '#';  // ends in the band row
    for (int r = 15; r <= 17; ++r) rows[r][20] = '#';  // starts just below it
    rows[14][25] = '#';                                 // wholly in the band
    auto result = CropForeignInk::split(inkMap(rows), 0, 2, thinCore.insetBy(-1, -1), thinCore, thinCore.minX(),
                                        thinCore.maxX(), 22);
    ASSERT_EQ(result.pieces.size(), 2u);
    EXPECT_TRUE(result.pieces[0].touchesCore);
    EXPECT_EQ(result.pieces[0].pixels, 4);
    EXPECT_FALSE(result.pieces[1].touchesCore);
    EXPECT_EQ(result.pieces[1].pixels, 3);
}

TEST(CropForeignInk, APieceReachingTheEdgeOfTheAnalysedAreaIsForeignUnlessItTouchesTheBand) {
    // At size 10 the analysed area is the whole 40 × 30 map; each stroke runs along map row 15.
    struct Case {
        int from, to;
        CropForeignInk::Piece::Owner owner;
    };
    using O = CropForeignInk::Piece::Owner;
    for (const Case c : {Case{0, 9, O::foreign}, Case{0, 11, O::own}, Case{30, 39, O::foreign}, Case{28, 39, O::own}}) {
        std::vector<std::string> rows(30, std::string(40, '.'));
        for (int x = c.from; x <= c.to; ++x) rows[15][x] = '#';
        auto result = splitOf(rows);
        ASSERT_EQ(result.pieces.size(), 1u) << c.from << "…" << c.to;
        EXPECT_EQ(result.pieces[0].owner, c.owner) << c.from << "…" << c.to;
        EXPECT_FALSE(result.pieces[0].whollyInRegion);
    }
}

}  // namespace
}  // namespace quillar

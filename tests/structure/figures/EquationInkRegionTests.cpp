#include "Quillar/structure/figures/EquationInkRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quillar;
using namespace quillar::EquationInkRegion;

namespace {

// A grid drawn as text: '#' ink, '.' blank, '2' a mark that is not ink. Row 0 is the top.
struct Canvas {
    std::vector<std::string> rows;
    Canvas(int width, int height) : rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.')) {}
    Canvas& fill(int c0, int r0, int c1, int r1, char cell = '#') {
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cell;
        }
        return *this;
    }
    PageInkMap map(double scale = 1) const {
        PageInkMap m;
        m.width = static_cast<std::int64_t>(rows.front().size());
        m.height = static_cast<std::int64_t>(rows.size());
        m.scale = scale;
        m.box = Rect(0, 0, static_cast<double>(m.width) / scale, static_cast<double>(m.height) / scale);
        for (const auto& row : rows) {
            for (char c : row) m.ink.push_back(c == '#' ? 1 : c == '2' ? 2 : 0);
        }
        return m;
    }
};

// At one cell per point: an equation line at x 12…28, y 12…18 with font size 5 covers columns 12…27 and rows 12…17
// of a 40 × 30 map; its search area covers columns 4…35 and rows 7…22.
const TextLine kLine{Rect(12, 12, 16, 6), 5};

Canvas equationCanvas() { return std::move(Canvas(40, 30).fill(12, 12, 27, 17)); }

}  // namespace

TEST(PageInkMap, CellsOfRectanglesAndUnusableMaps) {
    PageInkMap map = Canvas(40, 30).map(2);  // 20 × 15 points
    EXPECT_EQ(map.cells(Rect(1, 1, 2, 2)), (PageInkMap::Cells{2, 24, 5, 27}));
    EXPECT_EQ(map.cells(Rect(-5, -5, 100, 100)), (PageInkMap::Cells{0, 0, 39, 29}));
    EXPECT_EQ(map.cells(Rect(30, 1, 2, 2)), std::nullopt);
    EXPECT_EQ(map.cells(Rect(1, 1, INFINITY, 2)), std::nullopt);
    EXPECT_EQ(map.cells(Rect(1e300, 1, 1e300, 2)), std::nullopt);

    struct Case {
        const char* name;
        void (*spoil)(PageInkMap&);
    };
    const std::vector<Case> unusable = {
        {"one byte short", [](PageInkMap& m) { m.ink.pop_back(); }},
        {"rows past the bottom", [](PageInkMap& m) { m.firstRow = 1; }},
        {"negative first row", [](PageInkMap& m) { m.firstRow = -1; }},
        {"negative size", [](PageInkMap& m) { m.width = -m.width; m.height = -m.height; }},
        {"product overflows", [](PageInkMap& m) { m.width = std::int64_t{1} << 62; m.height = 4; }},
        {"zero scale", [](PageInkMap& m) { m.scale = 0; }},
        {"NaN scale", [](PageInkMap& m) { m.scale = NAN; }},
        {"infinite box", [](PageInkMap& m) { m.box = Rect(0, 0, INFINITY, 10); }},
    };
    for (const auto& c : unusable) {
        PageInkMap spoilt = equationCanvas().map();
        c.spoil(spoilt);
        EXPECT_FALSE(spoilt.isUsable()) << c.name;
        EXPECT_EQ(compute({kLine}, {}, spoilt, 2), Result{}) << c.name;
    }
}

TEST(EquationInkRegion, SearchAreaGrowsTheLinesByTheirFontSize) {
    auto area = searchArea({kLine, TextLine{Rect(0, 0, 0, 5), 3}, TextLine{Rect(20, 30, 10, 5), 3}});
    ASSERT_TRUE(area);
    EXPECT_EQ(area->lineUnion, Rect(12, 12, 18, 23));
    EXPECT_EQ(area->fontSize, 5);
    EXPECT_EQ(area->search, Rect(4.5, 7, 33, 33));
    EXPECT_EQ(searchArea({TextLine{Rect(0, 0, 10, 10), 2}})->fontSize, 4);
    EXPECT_FALSE(searchArea({TextLine{Rect(0, 0, 10, 10), NAN}}));
    EXPECT_FALSE(searchArea({}));
}

TEST(EquationInkRegion, FindsTheEquationsInkAndItsClearMargin) {
    Result result = compute({kLine}, {}, equationCanvas().map(), 2);
    EXPECT_EQ(result.inkBounds, Rect(12, 12, 16, 6));
    EXPECT_EQ(result.region, Rect(12, 12, 16, 6));
    ASSERT_EQ(result.bands.size(), 1u);
    EXPECT_EQ(result.bands[0], (Band{12, 18, 96, 96, 0, Band::Owner::equation}));
    EXPECT_EQ(rawValue(Band::Owner::nobody), "nobody");

    // A non-finite margin counts as 0; invalid lines are left out.
    EXPECT_EQ(compute({kLine, TextLine{Rect(0, 0, 1, 1), 0}}, {}, equationCanvas().map(), NAN).region, Rect(12, 12, 16, 6));
    EXPECT_EQ(compute({}, {}, equationCanvas().map(), 2), Result{});

    // A map that keeps only the rows of the search area (rows 7…22) reads as the whole one: the rows it leaves
    // out are blank.
    PageInkMap sparse = equationCanvas().map();
    sparse.firstRow = 7;
    sparse.ink = std::vector<std::uint8_t>(sparse.ink.begin() + 7 * 40, sparse.ink.begin() + 23 * 40);
    ASSERT_TRUE(sparse.isUsable());
    EXPECT_EQ(compute({kLine}, {}, sparse, 2), result);
}

TEST(EquationInkRegion, ReachesSidewaysOnlyAcrossSmallGaps) {
    struct Case {
        const char* name;
        int numberColumn;
        double right;
    };
    // gapMax is one column at font size 5: a number after one blank column joins, after two it does not.
    const std::vector<Case> cases = {{"close number", 29, 30}, {"distant number", 30, 28}};
    for (const auto& c : cases) {
        Canvas canvas = equationCanvas();
        canvas.fill(c.numberColumn, 14, c.numberColumn, 15);
        Result result = compute({kLine}, {}, canvas.map(), 2);
        ASSERT_TRUE(result.inkBounds) << c.name;
        EXPECT_EQ(result.inkBounds->maxX(), c.right) << c.name;
    }
    // Another line standing in the way stops the growth.
    Canvas canvas = equationCanvas();
    canvas.fill(29, 14, 29, 15);
    Result blocked = compute({kLine}, {TextLine{Rect(28, 13, 2, 4), 5}}, canvas.map(), 2);
    EXPECT_EQ(blocked.inkBounds->maxX(), 28);
}

TEST(EquationInkRegion, FullHeightRulesDoNotInkRowsAndEdgeInkGivesNoRegion) {
    Canvas ruled = equationCanvas();
    ruled.fill(6, 0, 6, 29);
    Result beside = compute({kLine}, {}, ruled.map(), 2);
    EXPECT_EQ(beside.region, Rect(12, 12, 16, 6));
    EXPECT_EQ(beside.bands.size(), 1u);

    // Ink running into the top row of the search area (which is not the map's top row): bands only.
    Canvas tall = equationCanvas();
    tall.fill(12, 7, 27, 11);
    Result edge = compute({kLine}, {}, tall.map(), 2);
    EXPECT_FALSE(edge.region);
    EXPECT_FALSE(edge.inkBounds);
    EXPECT_FALSE(edge.bands.empty());
}

TEST(EquationInkRegion, SideMarginsCountClearRowsUpToTheMargin) {
    // Two cells per point: the line covers columns 24…55 and rows 24…35 of an 80 × 60 map.
    struct Case {
        const char* name;
        int inkRowAbove;  // -1: none
        double top;
    };
    const std::vector<Case> cases = {{"clear beyond the margin", -1, 18}, {"three clear rows", 20, 14.5}};
    for (const auto& c : cases) {
        Canvas canvas(80, 60);
        canvas.fill(24, 24, 55, 35);
        if (c.inkRowAbove >= 0) canvas.fill(30, c.inkRowAbove, 40, c.inkRowAbove);
        Result result = compute({kLine}, {}, canvas.map(2), 4);
        ASSERT_TRUE(result.region) << c.name;
        EXPECT_EQ(result.inkBounds->maxY(), 18) << c.name;
        EXPECT_EQ(result.region->maxY(), c.top) << c.name;
    }
}

TEST(EquationInkRegion, ALineAboveSharingRowsWithTheEquationIsCutAtItsLeastInkedSharedRow) {
    // The equation line (rows 10…17) reaches two rows into the text line above it (rows 6…11); row 11 holds only
    // the text's descenders, so the equation's band starts there.
    const TextLine equation{Rect(12, 12, 16, 8), 5};
    const TextLine above{Rect(12, 18, 16, 6), 5};
    Canvas canvas(40, 30);
    canvas.fill(12, 6, 27, 10).fill(14, 11, 15, 11).fill(12, 12, 27, 17);
    Result result = compute({equation}, {above}, canvas.map(), 2);
    ASSERT_EQ(result.bands.size(), 2u);
    EXPECT_EQ(result.bands[0].owner, Band::Owner::other);
    EXPECT_EQ(result.bands[0].minY, 19);
    EXPECT_EQ(result.bands[1].owner, Band::Owner::equation);
    EXPECT_EQ(result.bands[1].maxY, 19);
    EXPECT_EQ(result.inkBounds, Rect(12, 12, 16, 7));
    EXPECT_EQ(result.region, Rect(12, 12, 16, 5));
}

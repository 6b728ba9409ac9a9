// Tiles of a page at a pixel scale: how many, where, which a visible part needs first, and that a page draws each
// tile at exactly its pixels.
#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileGrid.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileKey.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

using namespace quillar;

TEST(PDFTileGrid, CutsAPageIntoTilesOfItsPixels) {
    struct Case {
        Size page;
        double scale;
        int pixelWidth, pixelHeight, columns, rows;
    };
    const Case cases[] = {
        {{612, 792}, 1, 612, 792, 2, 2},
        {{612, 792}, 2.5, 1530, 1980, 3, 4},
        {{612, 792}, 3.27, 2002, 2590, 4, 6},
        {{512, 512}, 1, 512, 512, 1, 1},  // exactly one tile, not a sliver more
        {{612, 792}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const PDFTileGrid grid(c.page, c.scale);
        EXPECT_EQ(grid.pixelWidth(), c.pixelWidth);
        EXPECT_EQ(grid.pixelHeight(), c.pixelHeight);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.rows(), c.rows);
    }
    const PDFTileGrid grid({612, 792}, 2);
    EXPECT_EQ(grid.tileRect({0, 0}), Rect(0, 0, 256, 256));
    EXPECT_EQ(grid.tileRect({2, 3}), Rect(512, 768, 100, 24));  // 1224 × 1584 pixels
    EXPECT_TRUE(grid.tileRect({3, 0}).isNull());
}

TEST(PDFTileGrid, ListsTheTilesOfAVisiblePartNearestItsCentreFirst) {
    const PDFTileGrid grid({612, 792}, 2);  // 3 × 4 tiles of 256 points
    const auto tiles = grid.tilesIn(Rect(220, 200, 200, 100));
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles.front(), (PDFTileGrid::Tile{1, 0}));  // holds the centre (320, 250)
    EXPECT_EQ(tiles.back(), (PDFTileGrid::Tile{0, 1}));
    // A rectangle that ends on a tile's edge does not reach into the next; one off the page has none.
    EXPECT_EQ(grid.tilesIn(Rect(0, 0, 256, 256)).size(), 1u);
    EXPECT_TRUE(grid.tilesIn(Rect(700, 0, 50, 50)).empty());
    EXPECT_TRUE(grid.tilesIn(Rect(0, -100, 50, 100)).empty());
}

TEST(PDFTileGrid, APageDrawsATileAtExactlyItsPixels) {
    const auto document = platform::PDFDocument::fromBytes(test::PDFPaneTestDocuments::textPages(1));
    const auto page = document.page(0);
    for (double scale : {1.0, 1.63, 3.27}) {
        SCOPED_TRACE(scale);
        const PDFTileGrid grid(page.geometry().displaySize(), PDFTileKey::scaleOf(PDFTileKey::scaleKey(scale)));
        for (PDFTileGrid::Tile tile : {PDFTileGrid::Tile{0, 0}, PDFTileGrid::Tile{grid.columns() - 1, grid.rows() - 1}}) {
            const auto drawn = page.render(grid.drawRect(tile), grid.scale(), platform::PDFRenderAnnotations::shown);
            ASSERT_TRUE(drawn);
            const Rect rect = grid.tileRect(tile);
            EXPECT_EQ(drawn->width, std::lround(rect.width() * grid.scale()));
            EXPECT_EQ(drawn->height, std::lround(rect.height() * grid.scale()));
        }
    }
    EXPECT_EQ(PDFTileKey::scaleKey(3.26784), 32678);
    EXPECT_EQ(PDFTileKey::scaleKey(-1), 1);
}

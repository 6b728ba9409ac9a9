// The tile cache: least recently used pieces go first, within the cost limit; installs drop older generations.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfpane/rendering/PDFTileCache.h"

using namespace quillar;

namespace {

std::shared_ptr<const platform::Bitmap> bitmap(int width, int height) {
    platform::Bitmap b;
    b.format = platform::Bitmap::Format::bgrx8;
    b.width = width;
    b.height = height;
    b.pixels.assign(b.bytesPerRow() * height, 0xFF);
    return std::make_shared<const platform::Bitmap>(std::move(b));
}

PDFTileKey tile(int column, std::uint64_t generation = 1) { return {generation, 0, 0, 200, column, 0}; }

}  // namespace

TEST(PDFTileCache, LetsTheLeastRecentlyUsedGoToStayWithinItsCost) {
    PDFTileCache cache(3 * 400);  // three 10 × 10 tiles of 4 bytes a pixel
    for (int c = 0; c < 3; ++c) cache.insert(tile(c), bitmap(10, 10));
    EXPECT_EQ(cache.cost(), 1200u);
    ASSERT_TRUE(cache.find(tile(0)));  // now the most recently used
    cache.insert(tile(3), bitmap(10, 10));
    EXPECT_TRUE(cache.contains(tile(0)));
    EXPECT_FALSE(cache.contains(tile(1)));
    EXPECT_TRUE(cache.contains(tile(2)));
    EXPECT_TRUE(cache.contains(tile(3)));
    EXPECT_EQ(cache.cost(), 1200u);

    // A bigger one pushes out as many as it needs; one bigger than the whole cache is not kept at all.
    cache.insert(tile(4), bitmap(10, 20));
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_LE(cache.cost(), cache.capacity());
    cache.insert(tile(5), bitmap(40, 40));
    EXPECT_FALSE(cache.contains(tile(5)));
    EXPECT_EQ(cache.peakCost(), 1200u);
}

TEST(PDFTileCache, ReplacesAKeyAndDropsEarlierInstalls) {
    PDFTileCache cache(10'000);
    cache.insert(tile(0, 1), bitmap(10, 10));
    cache.insert(tile(0, 1), bitmap(20, 10));
    EXPECT_EQ(cache.cost(), 800u);
    EXPECT_EQ(cache.find(tile(0, 1))->width, 20);
    cache.insert(tile(1, 2), bitmap(10, 10));
    cache.insert(tile(2, 3), bitmap(10, 10));
    cache.removeGenerationsBefore(3);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.contains(tile(2, 3)));
    EXPECT_EQ(cache.cost(), 400u);
    EXPECT_EQ(cache.peakCost(), 1600u);
    cache.resetPeak();
    EXPECT_EQ(cache.peakCost(), 400u);
}

// Light tiles as a render source: a plan shows what the cache holds and lists the rest, nearest the middle first;
// performing that work completes the plan; a new revision or install of the page starts over.
#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/pdfpane/rendering/PDFLightTileSource.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageFallbackImages.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

using namespace quillar;

TEST(PDFLightTileSource, PlansTheMissingTilesAndShowsThemOnceDrawn) {
    const auto document = platform::PDFDocument::fromBytes(test::PDFPaneTestDocuments::textPages(1));
    PDFLightTileSource source(std::make_shared<PDFTileCache>());
    PDFPageDrawRequest request{1, 0, 0, {612, 792}, Rect(0, 0, 612, 300), 3.2678};

    auto plan = source.plan(request);
    EXPECT_TRUE(plan.drawing.images.empty());
    EXPECT_FALSE(plan.drawing.complete);
    ASSERT_EQ(plan.work.size(), 8u);  // 4 columns × 2 rows of 512 pixels at 3.2678
    EXPECT_EQ(plan.work.front().key.scaleUnits, 32678);
    for (const PDFRenderWork& work : plan.work) EXPECT_TRUE(source.perform(work, document, {}));
    EXPECT_EQ(source.tilesDrawn(), 8u);

    plan = source.plan(request);
    EXPECT_TRUE(plan.work.empty());
    EXPECT_TRUE(plan.drawing.complete);
    ASSERT_EQ(plan.drawing.images.size(), 8u);
    for (const auto& image : plan.drawing.images) {
        EXPECT_EQ(image.filtering, PDFImageFiltering::nearest);  // drawn at the screen's scale
        EXPECT_NEAR(image.target.width() * 3.2678, image.bitmap->width, 1e-6);
    }
    // Drawn somewhere: the page's title is black ink in the first rows.
    bool ink = false;
    for (const auto& image : plan.drawing.images)
        for (std::uint8_t byte : image.bitmap->pixels) ink = ink || byte < 128;
    EXPECT_TRUE(ink);

    // Another revision of the page, another install, or a scale a thousandth off reuse nothing.
    for (PDFPageDrawRequest other : {PDFPageDrawRequest{1, 0, 1, {612, 792}, Rect(0, 0, 612, 300), 3.2678},
                                     PDFPageDrawRequest{2, 0, 0, {612, 792}, Rect(0, 0, 612, 300), 3.2678},
                                     PDFPageDrawRequest{1, 0, 0, {612, 792}, Rect(0, 0, 612, 300), 3.2688}})
        EXPECT_EQ(source.plan(other).work.size(), 8u);
}

TEST(PDFPageFallbackImages, DrawsEachPageWithItsLongerSideAt256Pixels) {
    const auto document = platform::PDFDocument::fromBytes(test::PDFPaneTestDocuments::textPages(1));
    PDFPageFallbackImages images;
    const auto work = PDFPageFallbackImages::work(4, 0, 0, {612, 792});
    ASSERT_TRUE(work);
    EXPECT_TRUE(PDFPageFallbackImages::isFallbackKey(work->key));
    PDFLightTileSource source(std::make_shared<PDFTileCache>());
    ASSERT_TRUE(images.perform(*work, document, {}, source));
    const auto image = images.find(PDFPageFallbackImages::key(4, 0, 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->height, 256);
    EXPECT_EQ(image->width, 198);  // 612 × 256 / 792 = 197.8
    EXPECT_FALSE(PDFPageFallbackImages::work(4, 0, 0, {0, 792}));
}

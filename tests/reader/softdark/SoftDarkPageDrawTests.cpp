#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/reader/softdark/document/SoftDarkPageRenderSource.h"
#include "tests/reader/softdark/SoftDarkCacheTestSupport.h"
#include "tests/reader/softdark/SoftDarkTestSurface.h"

namespace quillar {
namespace {

using test::greyBitmap;
using Source = SoftDarkPageDrawList::Source;
using Replace = SoftDarkPageImageCache::Replace;

class SoftDarkPageDraw : public test::SoftDarkCacheTest {
protected:
    std::shared_ptr<SoftDarkPDFPage> letterPage() {
        document = textDocument();
        return document->page(0);
    }
    std::shared_ptr<SoftDarkPDFDocument> document;
    const Rect letter{0, 0, 612, 792};
};

TEST_F(SoftDarkPageDraw, PicksTheScaleAndThePathFromTheScreensScale) {
    auto page = letterPage();
    const std::string token = page->cacheToken();

    // At 2.004 the full-page scale is 2.0 and an image of 2.0 will do, drawn pixel for pixel.
    const auto two = greyBitmap(1224, 1584);
    cache().storeImage(token, two, 2.0, cache().generation(), Replace::always);
    SoftDarkPageDrawList list = page->drawSoftDark(letter, 2.004);
    EXPECT_EQ(list.source, Source::cachedImage);
    ASSERT_EQ(list.images.size(), 1u);
    EXPECT_EQ(list.images[0].bitmap, two);
    EXPECT_EQ(list.images[0].rect, letter);
    EXPECT_EQ(list.images[0].filtering, PDFImageFiltering::nearest);
    EXPECT_TRUE(list.placeholders.empty());
    EXPECT_EQ(blitted.size(), 1u);
    // At 2.5 it is not sharp enough: the page is baked at 2.5 and cached.
    list = page->drawSoftDark(letter, 2.5);
    EXPECT_EQ(list.source, Source::bake);
    EXPECT_DOUBLE_EQ(cache().entry(token)->scale, 2.5);
    ASSERT_EQ(list.placeholders.size(), 1u);
    EXPECT_EQ(list.placeholders[0].rect, letter);
    EXPECT_NEAR(list.placeholders[0].color.red, SoftDarkPDF::paperLevel, 1e-9);

    // A screen at 0.5 counts as 1: the page is baked at 1 and stretched.
    auto otherDocument = textDocument();
    auto other = otherDocument->page(0);
    list = other->drawSoftDark(letter, 0.5);
    EXPECT_EQ(list.source, Source::bake);
    ASSERT_EQ(list.images.size(), 1u);
    EXPECT_DOUBLE_EQ(list.images[0].scale, 1);
    EXPECT_EQ(list.images[0].bitmap->width, 612);
    EXPECT_EQ(list.images[0].filtering, PDFImageFiltering::linear);

    struct TileCase {
        double deviceScale;
        Rect visible;
        double tileScale;
        Rect tile;
    };
    const TileCase tiles[] = {
        // 60 counts as 48: past 5 only tiles are drawn, grown by two device pixels.
        {60, Rect(100, 100, 20, 20), 48, Rect(100 - 2.0 / 48, 100 - 2.0 / 48, 20 + 4.0 / 48, 20 + 4.0 / 48)},
        // Letter at 5 needs 3060 × 3960 = 12,117,600 pixels: a tile of the whole page, held to 4,000,000 pixels.
        {5, letter, std::sqrt(4'000'000 / (612.0 * 792.0)), letter},
    };
    for (const TileCase& c : tiles) {
        auto freshDocument = textDocument();
        auto fresh = freshDocument->page(0);
        list = fresh->drawSoftDark(c.visible, c.deviceScale);
        EXPECT_EQ(list.source, Source::tile) << c.deviceScale;
        ASSERT_EQ(list.images.size(), 1u);
        EXPECT_NEAR(list.images[0].scale, c.tileScale, 1e-9) << c.deviceScale;
        EXPECT_NEAR(list.images[0].rect.minX(), c.tile.minX(), 1e-9);
        EXPECT_NEAR(list.images[0].rect.width(), c.tile.width(), 1e-9);
        EXPECT_FALSE(cache().entry(fresh->cacheToken())) << "tiles are never cached";
    }
}

TEST_F(SoftDarkPageDraw, WhileSelectingOrScrollingShowsWhatIsThereAndLeavesFullBakesToTheBackground) {
    auto page = letterPage();
    const std::string token = page->cacheToken();
    cache().storeProxy(greyBitmap(495, 640), token, cache().generation());

    test::SoftDarkTestSurface surface(1);
    SoftDarkPDF::noteSelectionPresence(true, surface);
    SoftDarkPageDrawList list = page->drawSoftDark(letter, 2);
    EXPECT_EQ(list.source, Source::proxy);
    EXPECT_DOUBLE_EQ(list.images[0].scale, 0);
    EXPECT_EQ(list.images[0].filtering, PDFImageFiltering::linear);
    EXPECT_FALSE(SoftDarkPDF::isBakeInFlight(token));
    EXPECT_EQ(background->pendingCount(), 0u);
    SoftDarkPDF::noteSelectionPresence(false, surface);

    // Scrolling: the proxy now, the full page in the background.
    SoftDarkPDF::noteScrolling();
    list = page->drawSoftDark(letter, 2);
    EXPECT_EQ(list.source, Source::proxy);
    EXPECT_EQ(list.placeholders.size(), 1u);
    EXPECT_TRUE(SoftDarkPDF::isBakeInFlight(token));
    EXPECT_EQ(background->runPending(), 1);
    EXPECT_DOUBLE_EQ(cache().entry(token)->scale, 2);
    EXPECT_EQ(refinesOf(page), 1);
    EXPECT_EQ(page->drawSoftDark(letter, 2).source, Source::cachedImage);
}

TEST_F(SoftDarkPageDraw, OnTheMainThreadJustAfterAnInstallOnlyThePaperShowsAndOneBakeIsQueued) {
    auto page = letterPage();
    SoftDarkPDF::noteDocumentInstalled();
    SoftDarkPageDrawList list = page->drawSoftDark(letter, 2);
    EXPECT_TRUE(list.images.empty());
    ASSERT_EQ(list.placeholders.size(), 1u);
    EXPECT_EQ(background->pendingCount(), 1u);
    // A second draw at once finds that bake in flight and looks again later.
    list = page->drawSoftDark(letter, 2);
    EXPECT_TRUE(list.images.empty());
    EXPECT_EQ(background->pendingCount(), 1u);
    EXPECT_EQ(background->pendingTimers(), 1u);
    EXPECT_TRUE(blitted.empty());

    // A page whose background bake failed is baked by the main thread even then.
    auto failedDocument = textDocument();
    auto failed = failedDocument->page(0);
    failed->setOffMainBakeFailed(true);
    EXPECT_EQ(failed->drawSoftDark(letter, 2).source, Source::bake);
}

TEST_F(SoftDarkPageDraw, PaintsTheFilesMarksOverTheImageAndSkipsLargeOnes) {
    test::TestPDFWriter writer;
    const int thin = writer.add("<< /Type /Annot /Subtype /Underline /Rect [100 500 300 502] /C [1 0 0] "
                                "/QuadPoints [100 502 300 502 100 500 300 500] >>");
    const int thick = writer.add("<< /Type /Annot /Subtype /Underline /Rect [100 600 300 612] /C [0 0 1] "
                                 "/QuadPoints [100 612 300 612 100 600 300 600] >>");
    const int line = writer.add("<< /Type /Annot /Subtype /Highlight /Rect [100 700 200 710] /C [1 1 0] "
                                "/QuadPoints [100 710 200 710 100 700 200 700] >>");
    // 300 × 97 points: 6 % of the page, no text line.
    const int large = writer.add("<< /Type /Annot /Subtype /Highlight /Rect [50 100 350 197] /C [0 1 0] "
                                 "/QuadPoints [50 197 350 197 50 100 350 100] >>");
    test::TestPDFWriter::Page p;
    p.extraEntries = "/Annots [" + test::TestPDFWriter::ref(thin) + " " + test::TestPDFWriter::ref(thick) + " " +
                     test::TestPDFWriter::ref(line) + " " + test::TestPDFWriter::ref(large) + "]";
    writer.addPage(p);
    auto marked = SoftDarkPDFDocument::fromBytes(writer.bytes());
    ASSERT_TRUE(marked);
    marked->setCacheIdentity("marked|0|0");
    auto page = marked->page(0);
    cache().storeImage(page->cacheToken(), greyBitmap(1224, 1584), 2, cache().generation(), Replace::always);

    const SoftDarkPageDrawList list = page->drawSoftDark(letter, 2);
    ASSERT_EQ(list.marks.size(), 3u);
    // Underlines: a bar 0.15 of the quad's height above its bottom, 0.25 of its height thick within 0.625 … 2,
    // unsmoothed; shown in display space (y down).
    EXPECT_NEAR(list.marks[0].rect.height(), 0.625, 1e-9);
    EXPECT_NEAR(list.marks[0].rect.minY(), 792 - (500 + 0.3 + 0.625), 1e-9);
    EXPECT_FALSE(list.marks[0].antialiased);
    EXPECT_DOUBLE_EQ(list.marks[0].color.alpha, 1);
    EXPECT_DOUBLE_EQ(list.marks[0].color.red, 1);
    EXPECT_NEAR(list.marks[1].rect.height(), 2, 1e-9);
    EXPECT_DOUBLE_EQ(list.marks[1].color.blue, 1);
    // The highlight of a 10 point line loses 1.8 points top and bottom and is translucent.
    EXPECT_NEAR(list.marks[2].rect.height(), 6.4, 1e-9);
    EXPECT_DOUBLE_EQ(list.marks[2].color.alpha, 0.4);
    EXPECT_TRUE(list.marks[2].antialiased);

    // A tile away from the marks paints none of them.
    const SoftDarkPageDrawList away = page->drawSoftDark(Rect(400, 0, 100, 50), 60);
    EXPECT_TRUE(away.marks.empty());
}

TEST_F(SoftDarkPageDraw, OffHereThePageLayerDrawsTheVisiblePartLight) {
    auto page = letterPage();
    SoftDarkPageDrawList list;
    SoftDarkPDF::withDisabled([&] { list = page->drawSoftDark(Rect(0, 0, 100, 50), 2); });
    EXPECT_EQ(list.source, Source::light);
    ASSERT_EQ(list.images.size(), 1u);
    EXPECT_EQ(list.images[0].bitmap->width, 200);
    EXPECT_TRUE(blitted.empty());
    EXPECT_FALSE(cache().entry(page->cacheToken()));
}

TEST_F(SoftDarkPageDraw, AsThePanesSourceDrawsOnWorkersAndDrawsAgainWhenTheBackgroundBakeLands) {
    auto page = letterPage();
    const std::string token = page->cacheToken();
    SoftDarkPageRenderSource source(document);
    const PDFPageDrawRequest request{1, 0, 0, {612, 792}, letter, 2};

    // Nothing drawn yet: one piece of work for the visible part at the screen's scale.
    PDFPageRenderSource::Plan plan = source.plan(request);
    EXPECT_FALSE(plan.drawing.complete);
    EXPECT_TRUE(plan.drawing.images.empty());
    ASSERT_EQ(plan.work.size(), 1u);
    EXPECT_EQ(plan.work[0].displayRect, letter);
    EXPECT_DOUBLE_EQ(plan.work[0].scale, 2);

    // While scrolling with only the proxy: the proxy shows, and nothing more is asked until the bake lands.
    cache().storeProxy(greyBitmap(495, 640), token, cache().generation());
    SoftDarkPDF::noteScrolling();
    ASSERT_TRUE(source.perform(plan.work[0], document->pdf(), {}));
    plan = source.plan(request);
    EXPECT_FALSE(plan.drawing.complete);
    ASSERT_EQ(plan.drawing.fills.size(), 1u);
    ASSERT_EQ(plan.drawing.images.size(), 1u);
    EXPECT_EQ(plan.drawing.images[0].filtering, PDFImageFiltering::linear);
    EXPECT_TRUE(plan.work.empty());
    background->runPending();
    plan = source.plan(request);
    ASSERT_EQ(plan.work.size(), 1u);
    ASSERT_TRUE(source.perform(plan.work[0], document->pdf(), {}));
    plan = source.plan(request);
    EXPECT_TRUE(plan.drawing.complete);
    EXPECT_TRUE(plan.work.empty());
    ASSERT_EQ(plan.drawing.images.size(), 1u);
    EXPECT_EQ(plan.drawing.images[0].bitmap, cache().entry(token)->image);  // no marks: the cached image itself
    EXPECT_EQ(plan.drawing.images[0].filtering, PDFImageFiltering::nearest);

    // After a switch the list is drawn again (shown meanwhile).
    SoftDarkPDF::applySoftDarkSwitch(true);
    plan = source.plan(request);
    EXPECT_FALSE(plan.drawing.complete);
    EXPECT_EQ(plan.drawing.images.size(), 1u);
    ASSERT_EQ(plan.work.size(), 1u);
    ASSERT_TRUE(source.perform(plan.work[0], document->pdf(), {}));
    EXPECT_TRUE(source.plan(request).drawing.complete);

    // Another scale keeps showing this list until its own is drawn.
    plan = source.plan({1, 0, 0, {612, 792}, letter, 3});
    EXPECT_FALSE(plan.drawing.complete);
    EXPECT_EQ(plan.drawing.images.size(), 1u);
    EXPECT_EQ(plan.work.size(), 1u);
}

TEST(SoftDarkPageRenderSource, PaintsMarksIntoACopyOfTheImagesTheyLieOn) {
    SoftDarkPageDrawList::Image image{greyBitmap(100, 100, 40), Rect(0, 0, 50, 50), 2, PDFImageFiltering::nearest};
    const SoftDarkPageDrawList::Fill bar{Rect(10, 20, 20, 1), {1, 0, 0, 1}, false};
    const SoftDarkPageDrawList::Fill elsewhere{Rect(60, 60, 5, 5), {0, 1, 0, 1}, true};
    EXPECT_EQ(SoftDarkPageRenderSource::withMarks(image, {elsewhere}), image.bitmap);
    const auto painted = SoftDarkPageRenderSource::withMarks(image, {bar, elsewhere});
    ASSERT_NE(painted, image.bitmap);
    const std::uint8_t* inside = painted->row(41) + 4 * 30;   // the bar's pixels: 20 … 59 across, 40 … 41 down
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(inside[1], 0);
    const std::uint8_t* outside = painted->row(45) + 4 * 30;
    EXPECT_EQ(outside[2], 40);
    EXPECT_EQ(image.bitmap->row(41)[4 * 30 + 2], 40);  // the original is left alone
}

TEST(SoftDarkCrop, CutsTheCoveredPartWithItsPixelRectangleRoundedOutwards) {
    const auto proxy = greyBitmap(100, 100);
    const Rect covering(0, 0, 200, 200);  // half a pixel a point
    const auto part = SoftDarkPDF::crop(proxy, covering, Rect(10.3, 20.7, 50, 50));
    ASSERT_TRUE(part);
    // Pixels 5 … 30 across (floor 5.15, ceil 30.15) and 10 … 35 down (floor 10.35, ceil 35.35).
    EXPECT_EQ(part->image->width, 26);
    EXPECT_EQ(part->image->height, 26);
    EXPECT_EQ(part->rect, Rect(10, 20, 52, 52));

    // A target holding the covered rectangle (within half a point) gets the whole image.
    const auto whole = SoftDarkPDF::crop(proxy, covering, Rect(0.4, 0.4, 199.2, 199.2));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->image, proxy);
    EXPECT_EQ(whole->rect, covering);
    // Too little shared, or nothing to cut.
    EXPECT_FALSE(SoftDarkPDF::crop(proxy, covering, Rect(199.6, 0, 10, 10)));
    EXPECT_FALSE(SoftDarkPDF::crop(proxy, Rect(0, 0, 0, 200), Rect(0, 0, 10, 10)));
    EXPECT_FALSE(SoftDarkPDF::crop(nullptr, covering, Rect(0, 0, 10, 10)));
}

}  // namespace
}  // namespace quillar

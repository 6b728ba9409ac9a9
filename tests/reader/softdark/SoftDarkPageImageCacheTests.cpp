#include <gtest/gtest.h>

#include <chrono>

#include "Platform/graphics/BitmapScaling.h"
#include "tests/reader/softdark/SoftDarkCacheTestSupport.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;
using test::greyBitmap;
using Replace = SoftDarkPageImageCache::Replace;

class SoftDarkPageImageCacheTests : public test::SoftDarkCacheTest {};

TEST(SoftDarkPageImageCache, KeepsItsCostLimitByRecentUseAndDropsOtherGenerationsOnRead) {
    // 100 × 100 pixels cost 40,000 bytes; three fit in 120,000.
    SoftDarkPageImageCache cache(120'000);
    const auto image = greyBitmap(100, 100);
    cache.store("a", {image, 1, 0});
    cache.store("b", {image, 1, 0});
    cache.store("c", {image, 1, 0});
    EXPECT_EQ(cache.totalCost(), 120'000u);
    ASSERT_TRUE(cache.entry("a"));  // a is now the most recently used
    cache.store("d", {image, 1, 0});
    EXPECT_FALSE(cache.entry("b"));
    EXPECT_TRUE(cache.entry("a"));
    EXPECT_EQ(cache.count(), 3u);
    cache.store("huge", {greyBitmap(200, 200), 1, 0});  // larger than the whole cache: not kept, nothing pushed out
    EXPECT_FALSE(cache.entry("huge"));
    EXPECT_EQ(cache.count(), 3u);

    // An entry of another generation is removed by the reader that finds it.
    cache.store("old", {image, 1, 7});
    const std::size_t before = cache.count();
    EXPECT_FALSE(cache.entry("old"));
    EXPECT_EQ(cache.count(), before - 1);
    EXPECT_TRUE(cache.storeProxy(image, "a", 0));
    EXPECT_TRUE(cache.proxyImage("a"));
    cache.raiseGeneration();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalCost(), 0u);
    EXPECT_FALSE(cache.storeProxy(image, "a", 0));  // made in the old generation
    EXPECT_FALSE(cache.storeImage("a", image, 2, 0, Replace::always));

    // Sharper images are kept unless the store replaces always.
    EXPECT_TRUE(cache.storeImage("p", image, 2.5, 1, Replace::always));
    EXPECT_FALSE(cache.storeImage("p", image, 2.0, 1, Replace::unlessSharper));
    EXPECT_TRUE(cache.storeImage("p", image, 2.495, 1, Replace::unlessSharper));
    EXPECT_TRUE(cache.storeImage("p", image, 2.0, 1, Replace::always));
    EXPECT_DOUBLE_EQ(cache.entry("p")->scale, 2.0);
}

TEST(SoftDarkProxy, ShrinksToExactlySixHundredFortyOnTheLongestSide) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& c : {Case{1530, 1980, 495, 640}, Case{1980, 1530, 640, 495}, Case{640, 300, 640, 300},
                          Case{20000, 10, 640, 1}}) {
        const auto proxy = SoftDarkPDF::makeProxyImage(greyBitmap(c.width, c.height));
        ASSERT_TRUE(proxy) << c.width;
        EXPECT_EQ(proxy->width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(proxy->height, c.expectedHeight) << c.width << "x" << c.height;
    }
    // One already small enough is the same image.
    const auto small = greyBitmap(100, 50);
    EXPECT_EQ(SoftDarkPDF::makeProxyImage(small), small);
    EXPECT_FALSE(SoftDarkPDF::makeProxyImage(nullptr));
}

TEST_F(SoftDarkPageImageCacheTests, AGenerationRaisedWhileABakeWaitsKeepsItsImageOut) {
    auto document = textDocument();
    auto page = document->page(0);
    page->scheduleFullPageBake(0, 1);
    EXPECT_TRUE(SoftDarkPDF::isBakeInFlight(page->cacheToken()));
    SoftDarkPDF::applySoftDarkSwitch(false);  // the reader switched soft-dark off and on
    SoftDarkPDF::applySoftDarkSwitch(true);
    EXPECT_EQ(background->runPending(), 1);
    EXPECT_FALSE(cache().entry(page->cacheToken()));
    EXPECT_FALSE(cache().proxyImage(page->cacheToken()));
    EXPECT_FALSE(SoftDarkPDF::isBakeInFlight(page->cacheToken()));
    EXPECT_EQ(refinesOf(page), 0);

    // The same bake in the current generation stores the image and its proxy and says so.
    page->scheduleFullPageBake(0, 1);
    background->runPending();
    const auto entry = cache().entry(page->cacheToken());
    ASSERT_TRUE(entry);
    EXPECT_DOUBLE_EQ(entry->scale, 1);
    EXPECT_EQ(entry->image->width, 612);
    ASSERT_TRUE(cache().proxyImage(page->cacheToken()));
    EXPECT_EQ(cache().proxyImage(page->cacheToken())->height, 640);
    EXPECT_EQ(refinesOf(page), 1);
    EXPECT_FALSE(page->offMainBakeFailed());
    EXPECT_EQ(cache().pageState(page->cacheToken()), "bake");
    cache().remove(page->cacheToken());
    EXPECT_EQ(cache().pageState(page->cacheToken()), "proxy");
    SoftDarkPDF::applySoftDarkSwitch(true);
    EXPECT_EQ(cache().pageState(page->cacheToken()), "none");
}

TEST_F(SoftDarkPageImageCacheTests, PrewarmRequestsTakeTheLargestScaleClampedAndHonourExactness) {
    auto document = textDocument();
    auto page = document->page(0);
    const std::string token = page->cacheToken();

    // 2.5 then 3 before the worker runs: one worker, one bake, at 3.
    page->schedulePrewarm(false, 2.5);
    page->schedulePrewarm(false, 3);
    EXPECT_EQ(background->pendingCount(), 1u);
    EXPECT_EQ(background->runPending(), 1);
    ASSERT_TRUE(cache().entry(token));
    EXPECT_DOUBLE_EQ(cache().entry(token)->scale, 3);
    EXPECT_EQ(refinesOf(page), 1);

    // With an image at 2.5: not exact at 2.0 is satisfied by it, nothing queued; exact at 2.0 bakes again and
    // replaces it.
    ASSERT_TRUE(cache().storeImage(token, greyBitmap(1530, 1980), 2.5, cache().generation(), Replace::always));
    page->schedulePrewarm(false, 2.0);
    EXPECT_EQ(background->pendingCount(), 0u);
    page->schedulePrewarm(true, 2.0);
    EXPECT_EQ(background->runPending(), 1);
    EXPECT_DOUBLE_EQ(cache().entry(token)->scale, 2.0);
    EXPECT_EQ(cache().entry(token)->image->width, 1224);
    // Exact at 2.0 again, and at 2.015 (within 1 %), are satisfied.
    page->schedulePrewarm(true, 2.0);
    page->schedulePrewarm(true, 2.015);
    EXPECT_EQ(background->pendingCount(), 0u);

    // 7 counts as 5 (on a page small enough to bake at 5 within the pixel limit).
    auto small = textDocument(1, "0 0 300 400");
    auto smallPage = small->page(0);
    smallPage->schedulePrewarm(false, 7);
    background->runPending();
    ASSERT_TRUE(cache().entry(smallPage->cacheToken()));
    EXPECT_DOUBLE_EQ(cache().entry(smallPage->cacheToken())->scale, 5);
    EXPECT_EQ(cache().entry(smallPage->cacheToken())->image->width, 1500);

    // A Letter page at 5 would take 12,117,600 pixels: the prewarm does nothing and reports success.
    auto letter = textDocument();
    EXPECT_TRUE(letter->page(0)->prewarmNow(false, 5));
    EXPECT_FALSE(cache().entry(letter->page(0)->cacheToken()));
    EXPECT_FALSE(SoftDarkPDF::isBakeInFlight(letter->page(0)->cacheToken()));
}

TEST_F(SoftDarkPageImageCacheTests, APrewarmThatFindsABakeRunningWaitsForItWithTheLargerScale) {
    auto document = textDocument();
    auto page = document->page(0);
    const std::string token = page->cacheToken();
    ASSERT_TRUE(SoftDarkPDF::claimBake(token));  // a bake of the page runs elsewhere
    EXPECT_FALSE(page->prewarmNow(false, 2));
    page->schedulePrewarm(false, 2);
    background->runPending();
    EXPECT_EQ(background->pendingTimers(), 1u);
    page->schedulePrewarm(false, 2.5);  // raises the pending scale; the waiting worker takes it
    EXPECT_EQ(background->pendingCount(), 0u);
    SoftDarkPDF::releaseBake(token);
    background->advance(80ms);
    ASSERT_TRUE(cache().entry(token));
    EXPECT_DOUBLE_EQ(cache().entry(token)->scale, 2.5);
    EXPECT_EQ(background->pendingTimers(), 0u);
}

TEST_F(SoftDarkPageImageCacheTests, ADrawFindingABakeRunningRetriesUntilItsImageIsThereAndGivesUpAfterTwentyFive) {
    auto document = textDocument();
    auto page = document->page(0);
    const std::string token = page->cacheToken();
    ASSERT_TRUE(SoftDarkPDF::claimBake(token));

    page->scheduleFullPageBake(0, 2);
    EXPECT_EQ(background->pendingCount(), 0u);
    EXPECT_EQ(background->pendingTimers(), 1u);
    background->advance(80ms);
    background->advance(80ms);
    // The running bake stores its image and lets the token go; the next look posts didRefine and bakes nothing.
    const auto image = greyBitmap(1224, 1584);
    ASSERT_TRUE(cache().storeImage(token, image, 2, cache().generation(), Replace::always));
    SoftDarkPDF::releaseBake(token);
    background->advance(80ms);
    EXPECT_EQ(refinesOf(page), 1);
    EXPECT_EQ(cache().entry(token)->image, image);
    EXPECT_EQ(background->pendingTimers(), 0u);
    EXPECT_EQ(background->pendingCount(), 0u);

    // A bake that never ends: 25 looks 0.08 s apart, then nothing.
    cache().remove(token);
    ASSERT_TRUE(SoftDarkPDF::claimBake(token));
    page->scheduleFullPageBake(0, 2);
    int looks = 0;
    while (background->pendingTimers() > 0 && looks < 100) {
        ++looks;
        background->advance(80ms);
    }
    EXPECT_EQ(looks, 25);
    EXPECT_EQ(refinesOf(page), 1);
}

TEST_F(SoftDarkPageImageCacheTests, ProxiesAreSixHundredFortyHighForLetterAndFailedBakesMarkThePage) {
    auto document = textDocument();
    auto page = document->page(0);
    page->ensureProxy();
    const auto proxy = cache().proxyImage(page->cacheToken());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->width, 495);
    EXPECT_EQ(proxy->height, 640);
    // Off, nothing is made.
    auto other = textDocument();
    SoftDarkPDF::setEnabled(false);
    other->page(0)->ensureProxy();
    SoftDarkPDF::setEnabled(true);
    EXPECT_FALSE(cache().proxyImage(other->page(0)->cacheToken()));

    // A blank page without text bakes to nothing worth keeping: the page is marked, and didRefine still goes out so
    // that a waiting view redraws.
    test::TestPDFWriter writer;
    writer.addPage({});
    auto blank = SoftDarkPDFDocument::fromBytes(writer.bytes());
    blank->setCacheIdentity("blank|0|0");
    auto blankPage = blank->page(0);
    blankPage->scheduleFullPageBake(0, 1);
    background->runPending();
    EXPECT_TRUE(blankPage->offMainBakeFailed());
    EXPECT_EQ(refinesOf(blankPage), 1);
    EXPECT_FALSE(cache().entry(blankPage->cacheToken()));
}

TEST_F(SoftDarkPageImageCacheTests, TheOpeningPageIsBakedAtTwoAndAHalfOnItsOwnQueue) {
    auto document = textDocument(3);
    SoftDarkPDF::bakeOpeningPage(1, *document);
    SoftDarkPDF::bakeOpeningPage(9, *document);  // past the end: nothing
    EXPECT_EQ(background->pendingCount(), 0u);
    EXPECT_EQ(opening->runPending(), 1);
    const auto entry = cache().entry(document->page(1)->cacheToken());
    ASSERT_TRUE(entry);
    EXPECT_DOUBLE_EQ(entry->scale, 2.5);
    SoftDarkPDF::setEnabled(false);
    SoftDarkPDF::bakeOpeningPage(0, *document);
    EXPECT_EQ(opening->pendingCount(), 0u);
}

}  // namespace
}  // namespace quillar

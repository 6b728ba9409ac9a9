// The pane on screen (offscreen): the first page at fit, scrolling and zooming with their signals, tiles that never
// outlive their document, old tiles shown stretched through a zoom, the cache's cap, a file annotation hidden and
// marks restyled without drawing a tile again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <optional>
#include <vector>

#include "Platform/graphics/Bitmap.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageFallbackImages.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileGrid.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;

namespace {

// Whether the window shows ink (a dark pixel) inside a page rectangle.
bool showsInk(PDFPaneWindow& w, const QImage& image, const Rect& pageRect, int page) {
    const QPointF a = w.at({pageRect.minX(), pageRect.maxY()}, page), b = w.at({pageRect.maxX(), pageRect.minY()}, page);
    for (double y = a.y(); y < b.y(); y += 0.5)
        for (double x = a.x(); x < b.x(); x += 0.5)
            if (pixel(image, {x, y}).lightness() < 100) return true;
    return false;
}

std::set<int> tileScales(const PDFPaneScene& scene) {
    std::set<int> scales;
    for (const auto& page : scene.pages)
        for (const auto* images : {&page.images, &page.pixelImages})
            for (const auto& image : *images)
                if (!PDFPageFallbackImages::isFallbackKey(image.key)) scales.insert(image.key.scaleUnits);
    return scales;
}

}  // namespace

TEST(PDFPaneItemRendering, ShowsTheFirstPageAtFitOverItsBackground) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(3));
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.pane->pageCount(), 3);
    EXPECT_EQ(w.pane->currentPageIndex(), 0);
    EXPECT_TRUE(w.pane->autoScales());
    EXPECT_NEAR(w.pane->scaleFactor(), 800.0 / 620, 1e-9);  // the page and its 4-point margins fill the width
    const QImage image = w.grab();
    EXPECT_FALSE(saveScreenshot(*w.window, QStringLiteral("pdf-pane-first-page")).empty());

    EXPECT_TRUE(showsInk(w, image, Rect(72, 715, 140, 40), 0));  // "Page 1"
    EXPECT_EQ(pixel(image, w.at({580, 760}, 0)), QColor(Qt::white));
    EXPECT_EQ(pixel(image, {1, 300}).rgb(), QColor::fromRgbF(0.96f, 0.94f, 0.90f).rgb());
    // Pages are drawn from tiles at the screen's pixel scale, pixel for pixel; once they cover the page nothing is
    // drawn under them but paper.
    ASSERT_EQ(w.pane->scene().pages.size(), 1u);
    const auto& page = w.pane->scene().pages[0];
    EXPECT_EQ(tileScales(w.pane->scene()), (std::set<int>{PDFTileKey::scaleKey(w.pane->pixelScale())}));
    EXPECT_TRUE(page.images.empty());
    ASSERT_FALSE(page.pixelImages.empty());
    for (const auto& image : page.pixelImages) {
        EXPECT_TRUE(image.nearest);
        EXPECT_EQ(image.target.size(), QSizeF(image.bitmap->width, image.bitmap->height));  // at device ratio 1
        EXPECT_EQ(image.target.x(), std::round(image.target.x()));
    }
}

TEST(PDFPaneItemRendering, TheWheelScrollsToTheSecondPageAndSaysSoOnce) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(3));
    std::vector<int> pages;
    int offsets = 0, visible = 0;
    QObject::connect(w.pane.get(), &PDFPaneItem::currentPageChanged, [&](int page) { pages.push_back(page); });
    QObject::connect(w.pane.get(), &PDFPaneItem::contentOffsetChanged, [&] { ++offsets; });
    QObject::connect(w.pane.get(), &PDFPaneItem::visiblePagesChanged, [&] { ++visible; });
    for (int step = 0; step < 100 && w.pane->currentPageIndex() != 1; ++step) w.wheel({400, 300}, {0, -120});
    EXPECT_EQ(w.pane->currentPageIndex(), 1);
    EXPECT_EQ(pages, std::vector<int>{1});
    EXPECT_GT(offsets, 1);
    EXPECT_GE(visible, 1);
    ASSERT_TRUE(w.settle());
    EXPECT_TRUE(showsInk(w, w.grab(), Rect(72, 500, 300, 160), 1));
}

TEST(PDFPaneItemRendering, CtrlWheelZoomsAboutThePointer) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    int scaleChanges = 0;
    QObject::connect(w.pane.get(), &PDFPaneItem::scaleChanged, [&] { ++scaleChanges; });
    const double fit = w.pane->scaleFactor();
    const QPointF pointer(300, 200);
    const auto before = w.pane->convertToPage(pointer, 0);
    w.wheel(pointer, {0, 120}, Qt::ControlModifier);
    EXPECT_GE(scaleChanges, 1);
    EXPECT_NEAR(w.pane->scaleFactor(), fit * 1.1, 1e-9);
    EXPECT_FALSE(w.pane->autoScales());
    const auto after = w.pane->convertToPage(pointer, 0);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->x, before->x, 1e-6);
    EXPECT_NEAR(after->y, before->y, 1e-6);
}

TEST(PDFPaneItemRendering, AZoomShowsTheOldTilesStretchedUntilTheNewOnesCome) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    ASSERT_TRUE(w.settle());
    const int fitKey = PDFTileKey::scaleKey(w.pane->pixelScale());
    w.pane->setScaleFactor(w.pane->scaleFactor() * 2);
    const int zoomedKey = PDFTileKey::scaleKey(w.pane->pixelScale());
    ASSERT_NE(fitKey, zoomedKey);
    w.grab();  // the first frame after the zoom: nothing of the new scale is drawn yet
    EXPECT_EQ(tileScales(w.pane->scene()), (std::set<int>{fitKey}));
    EXPECT_TRUE(w.pane->scene().pages[0].pixelImages.empty());
    for (const auto& image : w.pane->scene().pages[0].images) EXPECT_FALSE(image.nearest);
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(tileScales(w.pane->scene()), (std::set<int>{zoomedKey}));
}

TEST(PDFPaneItemRendering, ANewDocumentNeverShowsTheOldOnesTiles) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    ASSERT_TRUE(w.settle());
    const std::uint64_t before = w.pane->generation();
    int changes = 0;
    QObject::connect(w.pane.get(), &PDFPaneItem::documentChanged, [&] { ++changes; });
    w.pane->setDocument(platform::PDFDocument::fromBytes(PDFPaneTestDocuments::annotatedPage()));
    EXPECT_EQ(changes, 1);
    EXPECT_GT(w.pane->generation(), before);
    EXPECT_EQ(w.pane->pageCount(), 1);
    w.grab();
    for (const auto& page : w.pane->scene().pages)
        for (const auto* images : {&page.images, &page.pixelImages})
            for (const auto& image : *images) EXPECT_EQ(image.key.generation, w.pane->generation());
    ASSERT_TRUE(w.settle());
    ASSERT_FALSE(w.pane->scene().pages.empty());
    EXPECT_FALSE(w.pane->scene().pages[0].pixelImages.empty());
    // No document shows the background alone.
    w.pane->setDocument(std::nullopt);
    w.grab();
    EXPECT_TRUE(w.pane->scene().pages.empty());
    EXPECT_EQ(w.pane->pageCount(), 0);
}

TEST(PDFPaneItemRendering, TheTileCacheKeepsItsCapZoomingTo16Times) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2), 1200, 900);
    ASSERT_TRUE(w.settle());
    const std::size_t cap = w.pane->tileCache()->capacity();
    for (double scale = w.pane->scaleFactor(); scale < 16; scale *= 1.6) {
        w.pane->setScaleFactor(std::min(scale * 1.6, 16.0));
        ASSERT_TRUE(w.settle());
        EXPECT_LE(w.pane->tileCache()->cost(), cap);
    }
    EXPECT_EQ(w.pane->scaleFactor(), 16);
    // Across the page at 16 times, every screen complete in turn.
    for (int step = 0; step < 10; ++step) {
        w.pane->setContentOffset(w.pane->contentOffset() + QPointF(0, 1500));
        ASSERT_TRUE(w.settle());
    }
    const auto stats = w.pane->renderStats();
    EXPECT_LE(stats.peakCacheCost, cap);
    EXPECT_GT(stats.tilesDrawn * PDFTileGrid::tileSide * PDFTileGrid::tileSide * 4, cap);  // more than it can hold
}

TEST(PDFPaneItemRendering, HidingAFileAnnotationRedrawsItsPage) {
    PDFPaneWindow w(PDFPaneTestDocuments::annotatedPage());
    ASSERT_TRUE(w.settle());
    const QPointF inside = w.at({450, 400}, 0);  // in the square, clear of the text
    const QColor shown = pixel(w.grab(), inside);
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green(), 80);
    ASSERT_TRUE(w.pane->setFileAnnotationHidden(0, 0, true));
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(pixel(w.grab(), inside), QColor(Qt::white));
}

TEST(PDFPaneItemRendering, MarksAreDrawnOverThePagesAndRestyledWithoutNewTiles) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    ASSERT_TRUE(w.settle());
    const auto tiles = w.pane->renderStats().tilesDrawn;
    w.pane->markLayer()->setMarks({{"lexomir.annotationId:a", 0, Rect(400, 600, 100, 50), {0, 0, 1, 1}}});
    const QPointF centre = w.at({450, 625}, 0);
    EXPECT_EQ(pixel(w.grab(), centre), QColor(Qt::blue));

    // A look set later, for dark pages only, restyles the mark there is.
    w.pane->markLayer()->setLook([](const PDFMark& mark, PDFPageAppearance pages) {
        if (pages == PDFPageAppearance::light) return PDFMarkAppearance{mark.fill, mark.border};
        return PDFMarkAppearance{{1, 0, 0, 1}, std::nullopt};
    });
    EXPECT_EQ(pixel(w.grab(), centre), QColor(Qt::blue));
    w.pane->setDarkPages(true);
    EXPECT_EQ(pixel(w.grab(), centre), QColor(Qt::red));
    w.pane->markLayer()->setHiddenMarkNames({"lexomir.annotationId:a"});
    EXPECT_EQ(pixel(w.grab(), centre), QColor(Qt::white));
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.pane->renderStats().tilesDrawn, tiles);
}

TEST(PDFPaneItemRendering, ALongDocumentAsksOnlyForThePicturesItsCacheHolds) {
    // 150 pages of pictures would not fit the 16 MiB kept for them: those past what fits are not drawn, rather than
    // drawn again and again as they push each other out.
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(150));
    EXPECT_TRUE(w.settle());
    w.pane->goToPage(149);
    EXPECT_TRUE(w.settle());
    EXPECT_FALSE(w.pane->scene().pages.empty());
    EXPECT_LE(w.pane->renderStats().peakCacheCost, w.pane->tileCache()->capacity());
}

namespace {

// A source that never draws its pages and names a look of its own for their pictures, which turns them red.
struct RedPictureSource final : PDFPageRenderSource {
    Plan plan(const PDFPageDrawRequest&) override { return {}; }
    bool perform(const PDFRenderWork&, const platform::PDFDocument&, std::stop_token) override { return false; }
    std::uint32_t pictureLook() const override { return 7; }
    void finishPicture(platform::Bitmap& picture, std::uint32_t look) const override {
        if (look != 7 || picture.format != platform::Bitmap::Format::bgrx8) return;
        for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
            picture.pixels[i] = 0;
            picture.pixels[i + 1] = 0;
            picture.pixels[i + 2] = 255;
        }
    }
};

}  // namespace

TEST(PDFPaneItemRendering, APagesPictureTakesTheLookOfItsSource) {
    // A dark source would otherwise show each page light until its dark drawing came.
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    ASSERT_TRUE(w.settle());
    w.pane->setRenderSource(std::make_shared<RedPictureSource>());
    std::optional<PDFTileKey> picture;
    for (int round = 0; round < 100 && !picture; ++round) {
        w.grab();
        w.pane->waitForRenderWork(std::chrono::seconds(1));
        for (const auto& page : w.pane->scene().pages)
            for (const auto& image : page.images)
                if (page.index == 0 && PDFPageFallbackImages::isFallbackKey(image.key)) picture = image.key;
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(PDFPageFallbackImages::lookOf(*picture), 7u);
    EXPECT_EQ(pixel(w.grab(), w.at({300, 400}, 0)), QColor(Qt::red));
    w.pane->setRenderSource(nullptr);
}


// The page overlay host and its ink canvas: the canvas layout as geometry (windows, scale, the fast path), the
// layout applied to the canvas item, hit testing that passes through without a canvas that takes input, the layers,
// and grabs of ink over a page at zoom 1 and 5, light and dark.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <map>
#include <memory>

#include "Quillar/reader/overlays/PageCanvasLayout.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/views/PDFPageOverlayProvider.h"
#include "Quillar/reader/softdark/rendering/SoftDarkPaneRenderSource.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::platform::ink;
using namespace quillar::test;

namespace {

const Rect letter(0, 0, 612, 792);

}  // namespace

TEST(PageCanvasLayout, theVisiblePartOffsetAndTransformFollowScaleAndWindow) {
    struct Case {
        const char* name;
        InkRendering rendering;
        Rect visible;
        Point offset;
        double transformScale;
    };
    const Case cases[] = {
        {"scale 1, no window", {1, std::nullopt}, letter, {0, 0}, 1},
        {"scale 2.5, whole page", {2.5, std::nullopt}, letter, {0, 0}, 0.4},
        {"a window inside", {5, Rect(100, 200, 300, 100)}, Rect(100, 200, 300, 100), {500, 1000}, 0.2},
        {"a window over an edge is cut", {2, Rect(500, -50, 300, 100)}, Rect(500, 0, 112, 50), {1000, 0}, 0.5},
        {"a window outside: whole page", {5, Rect(700, 900, 50, 50)}, letter, {0, 0}, 0.2},
        {"an empty window: whole page", {5, Rect(10, 10, 0, 50)}, letter, {0, 0}, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageCanvasLayout l = PageCanvasLayout::plan(letter, c.rendering, std::nullopt);
        EXPECT_TRUE(l.fullLayout);
        EXPECT_EQ(l.visible, c.visible);
        EXPECT_EQ(l.offset, c.offset);
        EXPECT_DOUBLE_EQ(l.transformScale, c.transformScale);
        const double s = c.rendering.scale;
        EXPECT_EQ(l.contentSize, (Size{s * 612, s * 792}));
        EXPECT_EQ(l.frameSize, (Size{s * c.visible.width(), s * c.visible.height()}));
        EXPECT_EQ(l.center, (Point{c.visible.midX(), c.visible.midY()}));
    }
}

TEST(PageCanvasLayout, anUnchangedLayoutTakesTheFastPathAndAnyChangeTheFullOne) {
    const InkRendering windowed{5, Rect(100, 100, 200, 200)};
    const PageCanvasLayout first = PageCanvasLayout::plan(letter, windowed, std::nullopt);
    ASSERT_TRUE(first.record);
    const PageCanvasLayout again = PageCanvasLayout::plan(letter, windowed, first.record);
    EXPECT_FALSE(again.fullLayout);
    EXPECT_EQ(again.offset, first.offset);
    EXPECT_EQ(again.record, first.record);
    EXPECT_TRUE(PageCanvasLayout::plan(Rect(0, 0, 612, 800), windowed, first.record).fullLayout);
    EXPECT_TRUE(PageCanvasLayout::plan(letter, {4, windowed.window}, first.record).fullLayout);
    EXPECT_TRUE(PageCanvasLayout::plan(letter, {5, std::nullopt}, first.record).fullLayout);
    EXPECT_TRUE(PageCanvasLayout::plan(letter, {5, Rect(100, 100, 200, 201)}, first.record).fullLayout);
}

TEST(InkRendering, equalWhenScalesAreEqualAndWindowsBothAbsentOrEqual) {
    EXPECT_EQ((InkRendering{2, std::nullopt}), (InkRendering{2, std::nullopt}));
    EXPECT_EQ((InkRendering{2, Rect(1, 2, 3, 4)}), (InkRendering{2, Rect(1, 2, 3, 4)}));
    EXPECT_NE((InkRendering{2, std::nullopt}), (InkRendering{2.5, std::nullopt}));
    EXPECT_NE((InkRendering{2, Rect(1, 2, 3, 4)}), (InkRendering{2, std::nullopt}));
    EXPECT_NE((InkRendering{2, Rect(1, 2, 3, 4)}), (InkRendering{2, Rect(1, 2, 3, 5)}));
}

TEST(PageOverlayHost, theLayoutIsAppliedToTheCanvasAndAnUnchangedSecondLayoutTouchesNothing) {
    PageOverlayHost host;
    host.setSize({612, 792});
    PageInkCanvasView& canvas = host.canvas();
    EXPECT_DOUBLE_EQ(canvas.scale(), 1) << "scale 1: identity transform";
    EXPECT_EQ(canvas.size(), QSizeF(612, 792));
    EXPECT_EQ(canvas.position(), QPointF(0, 0));

    host.setInkRendering({5, Rect(100, 200, 300, 100)});
    host.layoutSubviews();
    EXPECT_EQ(canvas.size(), QSizeF(1500, 500));
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.2);
    EXPECT_DOUBLE_EQ(canvas.zoomScale(), 5);
    EXPECT_DOUBLE_EQ(canvas.minimumZoomScale(), 5);
    EXPECT_DOUBLE_EQ(canvas.maximumZoomScale(), 5);
    EXPECT_FALSE(canvas.isPinchEnabled());
    EXPECT_EQ(canvas.contentSize(), QSizeF(3060, 3960));
    EXPECT_EQ(canvas.contentOffset(), QPointF(500, 1000));
    // The canvas, shrunk about its centre, covers the window exactly; its points map to page points.
    EXPECT_EQ(canvas.mapRectToItem(&host, QRectF(0, 0, 1500, 500)), QRectF(100, 200, 300, 100));
    EXPECT_EQ(canvas.pagePoint({0, 0}), QPointF(100, 200));
    EXPECT_EQ(canvas.renderWindow(), QRectF(100, 200, 300, 100));

    // The fast path leaves frame, transform and zoom alone (what the host set stays as someone else left it).
    canvas.setSize({1, 1});
    canvas.setScale(3);
    host.layoutSubviews();
    EXPECT_EQ(canvas.size(), QSizeF(1, 1));
    EXPECT_DOUBLE_EQ(canvas.scale(), 3);
    // …but puts content size and offset back.
    canvas.setContentOffset({0, 0});
    host.layoutSubviews();
    EXPECT_EQ(canvas.contentOffset(), QPointF(500, 1000));
}

TEST(PageOverlayHost, hitsPassThroughUnlessTheCanvasTakesThem) {
    PageOverlayHost host;
    host.setSize({612, 792});
    EXPECT_EQ(host.hitTest({100, 100}), nullptr) << "no canvas";
    EXPECT_FALSE(host.contains({100, 100}));
    PageInkCanvasView& canvas = host.canvas();
    EXPECT_FALSE(canvas.allowsHitTesting());
    EXPECT_FALSE(canvas.hasScrollPriority());
    EXPECT_EQ(host.hitTest({100, 100}), nullptr) << "a canvas that takes nothing";
    EXPECT_FALSE(canvas.contains({100, 100}));
    canvas.setAllowsHitTesting(true);
    EXPECT_EQ(host.hitTest({100, 100}), &canvas);
    EXPECT_EQ(host.hitTest({700, 100}), nullptr) << "off the page";
    canvas.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(canvas.layoutDirection(), Qt::LeftToRight);
}

TEST(PageOverlayHost, theCanvasGoesBelowTheStickyLayerOrOnTopWithoutIt) {
    PageOverlayHost host;
    host.setSize({612, 792});
    QQuickItem* sticky = host.stickyLayer();
    ASSERT_EQ(sticky->parentItem(), &host);
    EXPECT_EQ(sticky->acceptedMouseButtons(), Qt::NoButton);
    host.canvas();
    auto children = host.childItems();
    ASSERT_EQ(children.size(), 2);
    EXPECT_LT(children.indexOf(host.canvasIfLoaded()), children.indexOf(sticky));
    EXPECT_LE(host.canvasIfLoaded()->z(), sticky->z());

    PageOverlayHost bare;
    bare.stickyLayer()->setParentItem(nullptr);
    auto* other = new QQuickItem(&bare);
    other->setZ(1);
    bare.canvas();
    EXPECT_GT(bare.canvasIfLoaded()->z(), other->z());
    bare.stickyLayer()->setParentItem(&bare);  // so the host deletes it
}

TEST(PageOverlayHost, theTranslationSummaryAndLayersFollowTheHost) {
    PageOverlayHost host;
    host.setSize({612, 792});
    EXPECT_EQ(host.translationLayerSummary(), QString());
    auto* layer = new QQuickItem;
    layer->setParent(&host);
    layer->setProperty("itemCount", 12);
    layer->setProperty("renderScale", 2.46);
    host.setTranslationLayer(layer);
    EXPECT_EQ(host.translationLayerSummary(), QStringLiteral("/tr12@2.5"));
    host.setSize({300, 400});
    host.layoutSubviews();
    EXPECT_EQ(layer->size(), QSizeF(300, 400));
    EXPECT_EQ(host.stickyLayer()->size(), QSizeF(300, 400));
}

// Ink over a page in a PDF pane ------------------------------------------------------------------------------------

namespace {

struct InkHosts : PDFPageOverlayProvider {
    std::map<int, std::unique_ptr<PageOverlayHost>> hosts;
    InkRendering rendering;

    QQuickItem* overlayForPage(int page) override {
        auto& host = hosts[page];
        if (!host) {
            host = std::make_unique<PageOverlayHost>();
            host->setInkRendering(rendering);
            host->setSize({612, 792});
            PageInkCanvasView& canvas = host->canvas();
            canvas.setDrawing(sampleInk());
        }
        return host.get();
    }
    void willEndDisplaying(QQuickItem*, int) override {}

    // A blue pen line and a yellow marker band over the first text line (page points, top left).
    static Drawing sampleInk() {
        std::vector<StrokePoint> pen, marker;
        for (int i = 0; i <= 40; ++i) {
            StrokePoint p;
            p.location = {80 + i * 5.0, 200 + 20 * std::sin(i / 4.0)};
            p.size = {3, 3};
            pen.push_back(p);
            StrokePoint m;
            m.location = {70 + i * 6.5, 792 - 665};
            m.size = {20, 20};
            marker.push_back(m);
        }
        return Drawing({Stroke(Ink{InkType::pen, {0.1f, 0.3f, 0.9f, 1}}, StrokePath(pen)),
                        Stroke(Ink{InkType::marker, {1, 0.85f, 0, 0.35f}}, StrokePath(marker))});
    }
};

void grabInk(double zoom, const QString& name) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1), 700, 500);
    InkHosts hosts;
    // The coordinator's rule: above 3 only a window of the page is backed by canvas pixels.
    if (zoom > 3) hosts.rendering = {zoom, Rect(40, 80, 320, 260)};
    else hosts.rendering = {zoom, std::nullopt};
    w.pane->setAutoScales(false);
    w.pane->setScaleFactor(zoom);
    w.pane->goTo(Rect(60, 560, 300, 100), 0);
    w.pane->setOverlayProvider(&hosts);
    ASSERT_TRUE(w.settle());
    ASSERT_EQ(hosts.hosts.count(0), 1u);
    PageOverlayHost& host = *hosts.hosts[0];
    host.layoutSubviews();
    ASSERT_TRUE(host.canvasIfLoaded());
    const QImage light = w.grab();
    saveScreenshot(*w.window, name);
    // The pen line's colour where it crosses x = 100 (page points, top left).
    const QPointF onPen = host.mapToScene(QPointF(100, 200 + 20 * std::sin(4 / 4.0)));
    const QColor pen = pixel(light, onPen);
    EXPECT_LT(pen.red(), 80) << name.toStdString();
    EXPECT_GT(pen.blue(), 180) << name.toStdString();

    // Dark: the pane's dark chrome over the soft-dark paper (its baked pictures are not part of this).
    SoftDarkPDF::setEnabled(true);
    w.pane->setRenderSource(std::make_shared<SoftDarkPaneRenderSource>(nullptr));
    w.pane->setDarkPages(true);
    w.pane->setBackgroundColor(QColor(20, 20, 20));
    const bool settled = w.settle();
    const QImage dark = w.grab();
    saveScreenshot(*w.window, name + QStringLiteral("-dark"));
    SoftDarkPDF::setEnabled(false);
    w.pane->setRenderSource(nullptr);
    EXPECT_TRUE(settled);
    const QColor paper = pixel(dark, host.mapToScene(QPointF(66, 180)));  // the left margin, on show at 1 and 5
    ASSERT_TRUE(paper.isValid());
    EXPECT_LT(paper.lightness(), 80) << "dark paper";
    EXPECT_GT(pixel(dark, onPen).blue(), 180) << "ink keeps its colour on a dark page";
    w.pane->setOverlayProvider(nullptr);
}

}  // namespace

TEST(PageOverlayHostGrabs, inkOverAPageAtZoomOneAndFiveLightAndDark) {
    grabInk(1, QStringLiteral("page-ink-zoom1"));
    grabInk(5, QStringLiteral("page-ink-zoom5"));
}

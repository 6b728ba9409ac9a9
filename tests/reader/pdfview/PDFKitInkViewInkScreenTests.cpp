// Page ink through the whole PDF view, for a reviewer to look at: a paper with a pen line and a marker band on its
// first page, shown light and dark, at the fit zoom and at 5×, where the page's canvas renders only a window around
// what is on show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/pdfview/views/PageInkDocumentPaneSource.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;
using namespace quillar::platform::ink;
using namespace std::chrono_literals;

namespace {

constexpr double pageHeight = 792;

Stroke line(InkType type, Color color, double width, double y, double fromX, double toX) {
    std::vector<StrokePoint> points;
    for (double x = fromX; x <= toX; x += 5) {
        StrokePoint p;
        p.location = {x, y};
        p.size = {float(width), float(width)};
        points.push_back(p);
    }
    return Stroke({type, color}, StrokePath(std::move(points), 1714560000));
}

// A blue pen line over the first text line's words and a yellow marker band over the second (page points, top left).
Drawing pageInk() {
    return Drawing({line(InkType::pen, {0.1f, 0.3f, 0.9f, 1}, 3, 125, 80, 280),
                    line(InkType::marker, {1, 0.85f, 0, 0.35f}, 16, 146, 72, 330)});
}

void settle(QQuickWindow& window, PDFKitInkView& view, ManualMainQueue& queue) {
    for (int round = 0; round < 80; ++round) {
        SoftDarkPDF::openingPageQueue()->sync([] {});
        SoftDarkPDF::backgroundRenderQueue()->sync([] {});
        if (view.pdfView()) view.pdfView()->waitForRenderWork(std::chrono::seconds(20));
        window.grabWindow();
        queue.runPending();
        QCoreApplication::processEvents();
        queue.advance(50ms);
        if (round > 30 && view.pdfView() && view.pdfView()->isRenderingSettled()) break;
    }
}

}  // namespace

TEST(PDFKitInkViewInkScreens, inkOnThePageLightAndDarkAtZoomOneAndFive) {
    IsolatedAppFolders folders;
    auto clock = std::make_shared<ManualClock>();
    auto queue = std::make_shared<ManualMainQueue>(clock);
    MainQueue::setShared(queue);
    Clock::setShared(clock);
    const std::string paper = PDFPaneTestDocuments::textPages(2);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SoftDarkPDF::resetForTesting();
        SoftDarkPageImageCache::shared().raiseGeneration();
        PageInkDocument ink("F", std::nullopt, "D", InkStore::Variant::pdf,
                            PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                                      .executor = [](std::function<void()>) {},
                                                      .clock = clock});
        ink.changePage(0, pageInk());
        queue->runPending();
        {
            PDFKitInkView view;
            view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
            view.setDocumentIdentity("ink-paper");
            view.setInkDocument(std::make_shared<PageInkDocumentPaneSource>(&ink));
            view.setDarkenPages(dark);
            auto window = hostInWindow(view, 700, 900);
            settle(*window, view, *queue);
            PDFPaneItem* pane = view.pdfView();
            ASSERT_TRUE(pane);
            auto& c = *view.coordinator();
            ASSERT_TRUE(c.canvasByPageIndex.count(0));
            PageInkCanvasView& canvas = *c.canvasByPageIndex.at(0);
            EXPECT_EQ(canvas.strokeCount(), 2);
            EXPECT_TRUE(canvas.isVisible());
            EXPECT_FALSE(canvas.allowsHitTesting());
            EXPECT_TRUE(pane->pageInteractionEnabled()) << "the text stays selectable under ink";

            const auto pixel = [&](Point canvasPoint) {
                const QImage image = window->grabWindow();
                const Point pagePoint{canvasPoint.x, pageHeight - canvasPoint.y};
                const QPointF at = pane->mapToScene(*pane->convertFromPage(pagePoint, 0)) *
                                   window->effectiveDevicePixelRatio();
                return image.pixelColor(at.toPoint());
            };
            const auto expectInk = [&] {
                const QColor pen = pixel({150, 125});
                EXPECT_GT(pen.blue(), pen.red() + 80) << pen.name().toStdString();
                const QColor marker = pixel({310, 146});  // beyond the line's words: marker over paper
                EXPECT_GT(marker.red(), marker.blue() + (dark ? 20 : 60)) << marker.name().toStdString();
            };
            expectInk();
            const QString name1 = dark ? "pdf-kit-ink-view-ink-dark-zoom1" : "pdf-kit-ink-view-ink-zoom1";
            EXPECT_FALSE(saveScreenshot(*window, name1).empty());

            pane->setScaleFactor(5);
            pane->goTo(Rect(120, pageHeight - 160, 60, 60), 0);
            settle(*window, view, *queue);
            PageOverlayHost& host = *c.overlayHostByPageIndex.at(0);
            EXPECT_EQ(host.inkRendering().scale, 5);
            ASSERT_TRUE(host.inkRendering().window) << "only a window of the page is rendered at 5×";
            EXPECT_TRUE(host.inkRendering().window->contains(Point{150, 125}));
            const QColor pen = pixel({150, 125});
            EXPECT_GT(pen.blue(), pen.red() + 80) << pen.name().toStdString();
            const QString name5 = dark ? "pdf-kit-ink-view-ink-dark-zoom5" : "pdf-kit-ink-view-ink-zoom5";
            EXPECT_FALSE(saveScreenshot(*window, name5).empty());
        }
        queue->runPending();
    }
    SoftDarkPDF::resetForTesting();
    Clock::setShared(nullptr);
    MainQueue::setShared(nullptr);
}

// The same paper through the view in ink mode: the reader's inputs reach the canvases, and a mouse stroke over the
// page becomes page ink of the paper's ink document.
TEST(PDFKitInkViewInkScreens, inInkModeAMouseStrokeOverThePageBecomesPageInk) {
    IsolatedAppFolders folders;
    auto clock = std::make_shared<ManualClock>();
    auto queue = std::make_shared<ManualMainQueue>(clock);
    MainQueue::setShared(queue);
    Clock::setShared(clock);
    SoftDarkPDF::resetForTesting();
    const std::string paper = PDFPaneTestDocuments::textPages(2);
    PageInkDocument ink("F", std::nullopt, "D", InkStore::Variant::pdf,
                        PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                                  .executor = [](std::function<void()>) {},
                                                  .clock = clock});
    {
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("ink-paper");
        view.setInkDocument(std::make_shared<PageInkDocumentPaneSource>(&ink));
        auto window = hostInWindow(view, 700, 900);
        settle(*window, view, *queue);
        EXPECT_EQ(view.pdfView()->overlayProvider(), nullptr) << "no ink, no ink mode: no overlays";

        view.setInkEnabled(true);
        view.setAcceptsInkInput(true);
        view.setPenColor(QuillarPenColor::blue);
        settle(*window, view, *queue);
        PDFPaneItem* pane = view.pdfView();
        auto& c = *view.coordinator();
        ASSERT_TRUE(c.canvasByPageIndex.count(0));
        EXPECT_TRUE(c.canvasByPageIndex.at(0)->allowsHitTesting());

        const auto send = [&](QEvent::Type type, double x) {
            const QPointF at = pane->mapToScene(*pane->convertFromPage(Point{x, pageHeight - 300}, 0));
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &event);
        };
        const QPointF offset = pane->contentOffset();
        send(QEvent::MouseButtonPress, 100);
        for (double x = 110; x <= 300; x += 10) send(QEvent::MouseMove, x);
        EXPECT_EQ(pane->contentOffset(), offset) << "the drag draws; it does not scroll";
        send(QEvent::MouseButtonRelease, 300);
        settle(*window, view, *queue);
        ASSERT_EQ(ink.drawing(0).strokes().size(), 1u);
        EXPECT_EQ(ink.drawing(0).strokes()[0].ink().type, InkType::pen);
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-ink-stroke").empty());
    }
    queue->runPending();
    SoftDarkPDF::resetForTesting();
    Clock::setShared(nullptr);
    MainQueue::setShared(nullptr);
}

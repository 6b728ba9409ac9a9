// A dark pane in a window, for a reviewer to look at: the transition cover while the paper opens, then the page drawn
// dark from the soft-dark pipeline with its colour figure kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <chrono>
#include <regex>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/models/PDFZoomSnapshotOverlay.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkCoverItem.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestPDFWriter.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

// A Letter page of black text with a red-orange photograph (a 2 × 2 image stretched over 300 × 150 points).
std::string paperWithFigure() {
    TestPDFWriter writer;
    std::string pixels;
    for (int i = 0; i < 4; ++i) pixels += std::string("\xC8\x3C\x28", 3);  // 200, 60, 40
    const int image = writer.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", pixels);
    const int font = writer.simpleFont("Helvetica");
    TestPDFWriter::Page page;
    std::string content = "BT /F1 14 Tf 72 720 Td (Figure 1 keeps its colours on a dark page.) Tj ET ";
    for (int line = 0; line < 12; ++line)
        content += "BT /F1 11 Tf 72 " + std::to_string(420 - 16 * line) +
                   " Td (Lines of body text are drawn as light ink on the dark paper.) Tj ET ";
    content += "q 300 0 0 150 156 500 cm /Ph Do Q";
    page.content = content;
    page.resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >> /XObject << /Ph " + TestPDFWriter::ref(image) + " >>";
    writer.addPage(page);
    writer.addPage(page);
    return writer.bytes();
}

}  // namespace

TEST(PDFKitInkViewDarkScreens, TheCoverWhileOpeningThenTheDarkPageWithItsFigureKept) {
    auto clock = std::make_shared<ManualClock>();
    auto queue = std::make_shared<ManualMainQueue>(clock);
    MainQueue::setShared(queue);
    Clock::setShared(clock);
    SoftDarkPDF::resetForTesting();
    SoftDarkPageImageCache::shared().raiseGeneration();
    const std::string paper = paperWithFigure();
    {
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("figure-paper");
        view.setDarkenPages(true);
        auto window = hostInWindow(view, 700, 900);
        window->grabWindow();
        PDFPaneItem* pane = view.pdfView();
        ASSERT_TRUE(pane);
        SoftDarkTransitionCover& cover = view.coordinator()->softDarkTransitionCover();
        ASSERT_TRUE(cover.isShown());
        EXPECT_TRUE(cover.useOpeningSettle);
        // The cover hides the pane whole: the dark paper's grey everywhere.
        QImage image = window->grabWindow();
        for (QPoint at : {QPoint(10, 10), QPoint(350, 450), QPoint(690, 890)}) {
            EXPECT_NEAR(image.pixelColor(at).red(), 31, 2);
            EXPECT_NEAR(image.pixelColor(at).green(), 31, 2);
        }
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-dark-cover").empty());

        // The opening page bakes on its queue; the draws find it, the cover sees the first dark paint and fades.
        for (int round = 0; round < 60 && (cover.isShown() || !pane->isRenderingSettled()); ++round) {
            SoftDarkPDF::openingPageQueue()->sync([] {});
            SoftDarkPDF::backgroundRenderQueue()->sync([] {});
            pane->waitForRenderWork(std::chrono::seconds(20));
            window->grabWindow();
            queue->runPending();
            QCoreApplication::processEvents();
            queue->advance(50ms);
        }
        queue->advance(500ms);  // the fade
        EXPECT_FALSE(cover.isShown());
        int covers = 0;
        for (QQuickItem* child : pane->childItems()) covers += qobject_cast<SoftDarkCoverItem*>(child) != nullptr;
        EXPECT_EQ(covers, 0);
        for (int round = 0; round < 40 && !pane->isRenderingSettled(); ++round) {
            pane->waitForRenderWork(std::chrono::seconds(20));
            window->grabWindow();
            queue->runPending();
            QCoreApplication::processEvents();
        }

        image = window->grabWindow();
        const qreal ratio = window->effectiveDevicePixelRatio();
        const auto pixel = [&](Point pagePoint) {
            const QPointF at = pane->mapToScene(*pane->convertFromPage(pagePoint, 0)) * ratio;
            return image.pixelColor(at.toPoint());
        };
        // The photograph keeps its colours at 85 %; the paper around it is the dark grey.
        const QColor figure = pixel(Point{306, 575});
        EXPECT_NEAR(figure.red(), 170, 4);
        EXPECT_NEAR(figure.green(), 51, 4);
        EXPECT_NEAR(figure.blue(), 34, 4);
        const QColor paperColour = pixel(Point{560, 60});
        EXPECT_NEAR(paperColour.red(), 31, 2);
        EXPECT_NEAR(paperColour.blue(), 31, 2);
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-dark-figure").empty());

        // A pinch lays the frozen picture of the pages over the pane: the figure still shows through it, tagged so
        // that repaints leave it alone; the snapshot fades at the time-out after the pinch.
        PDFZoomSnapshotOverlay& overlay = view.coordinator()->zoomOverlay();
        EXPECT_TRUE(overlay.isActive);
        overlay.handlePinch(GestureState::began);
        QQuickItem* snapshot = overlay.snapshot();
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->parentItem(), pane->parentItem());
        image = window->grabWindow();
        EXPECT_NEAR(pixel(Point{306, 575}).red(), 170, 4);
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-dark-zoom-snapshot").empty());
        overlay.handlePinch(GestureState::ended);
        queue->advance(1500ms);
        EXPECT_FALSE(overlay.snapshot());
        EXPECT_FALSE(overlay.fading());

        // The diagnostics snapshot names the visible pages' images.
        const auto lines = view.coordinator()->installSnapshotLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(std::regex_search(lines[1], std::regex(R"(softDark=true \[p0=bake( p1=(bake|proxy|none))?\])")))
            << lines[1];
    }
    queue->runPending();
    SoftDarkPDF::resetForTesting();
    Clock::setShared(nullptr);
    MainQueue::setShared(nullptr);
}

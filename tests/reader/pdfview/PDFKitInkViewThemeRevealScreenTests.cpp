// A theme's passage revealed in the PDF view, tinted in the find colour on light pages and on dark ones.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

TEST(PDFKitInkViewThemeRevealScreens, TheRevealedPassageIsTintedOnLightAndDarkPages) {
    for (const bool dark : {false, true}) {
        auto clock = std::make_shared<ManualClock>();
        auto queue = std::make_shared<ManualMainQueue>(clock);
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        SoftDarkPageImageCache::shared().raiseGeneration();
        {
            const std::string paper = PDFPaneTestDocuments::textPages(2);
            PDFKitInkView view;
            view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
            view.setDocumentIdentity("reveal-paper");
            view.setDarkenPages(dark);
            auto window = hostInWindow(view, 700, 900);
            window->grabWindow();
            PDFPaneItem* pane = view.pdfView();
            ASSERT_TRUE(pane);
            const auto settle = [&] {
                SoftDarkTransitionCover& cover = view.coordinator()->softDarkTransitionCover();
                for (int round = 0; round < 60 && (cover.isShown() || !pane->isRenderingSettled()); ++round) {
                    SoftDarkPDF::openingPageQueue()->sync([] {});
                    SoftDarkPDF::backgroundRenderQueue()->sync([] {});
                    pane->waitForRenderWork(std::chrono::seconds(20));
                    window->grabWindow();
                    queue->runPending();
                    QCoreApplication::processEvents();
                    queue->advance(50ms);
                }
                queue->advance(500ms);
            };
            settle();

            NoteSource::Target target;
            target.page = 0;
            target.quote = "golf hotel india juliett";
            view.setRevealTarget(target);
            view.setRevealToken(1);
            view.updateNow();
            queue->runPending();
            const auto& tint = view.coordinator()->revealTintQuads;
            ASSERT_EQ(tint.size(), 1u) << dark;
            queue->advance(160ms);  // the first phase of the blink ends with the tint on
            for (int round = 0; round < 10 && !pane->isRenderingSettled(); ++round) {
                pane->waitForRenderWork(std::chrono::seconds(20));
                window->grabWindow();
                QCoreApplication::processEvents();
            }

            const QImage image = window->grabWindow();
            const qreal ratio = window->effectiveDevicePixelRatio();
            const auto pixel = [&](Point pagePoint) {
                const QPointF at = pane->mapToScene(*pane->convertFromPage(pagePoint, 0)) * ratio;
                return image.pixelColor(at.toPoint());
            };
            // Between the words of the tinted line (just above its baseline) against the same place a line below.
            const QColor tinted = pixel(Point{tint[0].rect.midX(), tint[0].rect.minY() + 2});
            const QColor plain = pixel(Point{tint[0].rect.midX(), tint[0].rect.minY() - 18});
            EXPECT_GT(tinted.red() - tinted.blue(), plain.red() - plain.blue() + 20) << dark;
            EXPECT_FALSE(saveScreenshot(*window, dark ? "pdf-theme-reveal-dark" : "pdf-theme-reveal-light").empty());
        }
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }
}

// A page with the paper's highlight, underline and image area, on a light and on a dark pane, for a reviewer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/SettlePDFKitInkView.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

TextAnnotation markup(std::string id, AnnotationKind kind, Rect rect, TextAnnotationRGBColor color) {
    TextAnnotation made;
    made.id = std::move(id);
    made.kind = kind;
    made.color = color;
    made.positions = {AnnotationPosition::fromRect(rect, 1)};
    return made;
}

}  // namespace

TEST(PDFKitInkViewAnnotationScreens, MarkupOnLightAndDarkPages) {
    auto clock = std::make_shared<ManualClock>();
    auto queue = std::make_shared<ManualMainQueue>(clock);
    MainQueue::setShared(queue);
    Clock::setShared(clock);
    auto annotations = std::make_shared<PaneAnnotationsFake>();
    annotations->annotations = {markup("h", AnnotationKind::highlight, Rect(72, 690, 300, 14), {255, 230, 0}),
                                markup("u", AnnotationKind::underline, Rect(72, 650, 300, 14), {100, 181, 246}),
                                markup("i", AnnotationKind::image, Rect(72, 420, 240, 160), {191, 228, 187})};
    const std::string paper = PDFPaneTestDocuments::textPages(1);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("paper-marks");
        view.setDarkenPages(dark);
        view.setAnnotationDocument(annotations);
        auto window = hostInWindow(view, 700, 900);
        const auto settle = [&] { test::settlePDFKitInkView(*window, view, *queue); };
        settle();
        PDFPaneItem* pane = view.pdfView();
        ASSERT_TRUE(pane);
        queue->advance(300ms);  // the install's first pass
        settle();
        EXPECT_EQ(pane->markLayer()->snapshot()->marks().size(), 3u);
        // A dark opening keeps its transition cover over the pane until the clock passes its minimum; take it away
        // to look at the page and its marks under it.
        EXPECT_EQ(view.coordinator()->softDarkTransitionCover().isShown(), dark);
        view.coordinator()->hideTransitionCover(false);

        const QImage image = window->grabWindow();
        const auto pixel = [&](Point point) {
            return image.pixelColor(pane->mapToScene(*pane->convertFromPage(point, 0)).toPoint());
        };
        const QColor page = pixel({500, 300});
        const QColor highlight = pixel({360, 697});
        const QColor area = pixel({200, 500});
        EXPECT_GT(highlight.red() - highlight.blue(), 40) << highlight.name().toStdString();
        EXPECT_NE(area.rgb(), page.rgb()) << area.name().toStdString();
        EXPECT_FALSE(saveScreenshot(*window, dark ? "pdf-pane-annotations-dark" : "pdf-pane-annotations-light").empty());
    }
    queue->runPending();
    SoftDarkPDF::resetForTesting();
    Clock::setShared(nullptr);
    MainQueue::setShared(nullptr);
}

// The pane in a window: a paper on light and on dark panes, for a reviewer to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QPointingDevice>
#include <QQuickWindow>
#include <qtestsupport_gui.h>
#include <chrono>
#include <regex>

#include "Platform/desktop/ReduceMotion.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/SettlePDFKitInkView.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;

namespace {

// Touches delivered through the window system, as a touch screen sends them; committed when it goes.
struct TouchSequence : QTest::QTouchEventSequence {
    TouchSequence(QWindow* window, QPointingDevice* device) : QTouchEventSequence(window, device, true) {}
};

}  // namespace

TEST(PDFKitInkViewScreens, LightAndDarkPanes) {
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    const std::string paper = PDFPaneTestDocuments::textPages(2);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("paper-1");
        view.setDarkenPages(dark);
        auto window = hostInWindow(view, 900, 600);
        test::settlePDFKitInkView(*window, view, *queue);
        PDFPaneItem* pane = view.pdfView();
        ASSERT_TRUE(pane);
        // The transition cover of the opening (its timeout never comes on this queue) is taken away to look under it.
        EXPECT_EQ(view.coordinator()->softDarkTransitionCover().isShown(), dark);
        view.coordinator()->hideTransitionCover(false);
        EXPECT_EQ(pane->pageCount(), 2);
        EXPECT_TRUE(pane->isRenderingSettled());
        const QImage image = window->grabWindow();
        const QColor background = image.pixelColor(image.width() - 2, image.height() / 2);
        const QColor expected = dark ? QColor::fromRgbF(0.072f, 0.072f, 0.072f) : QColor::fromRgbF(0.96f, 0.94f, 0.90f);
        EXPECT_NEAR(background.red(), expected.red(), 2);
        EXPECT_NEAR(background.blue(), expected.blue(), 2);
        // The diagnostics snapshot describes the page views on show.
        const auto lines = view.coordinator()->installSnapshotLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(t\+2s bounds=900x600 pages=2 page=0 docView=\d+x\d+ )"
                                                          R"(scale=\d+\.\d\d hidden=false window=true)")))
            << lines[0];
        EXPECT_TRUE(std::regex_match(lines[1], std::regex(std::string(R"(t\+2s pageViews=\d softDark=)") +
                                                          (dark ? "true" : "false") +
                                                          R"(( \[p\d=(bake|proxy|none)( p\d=\w+)*\])? \d+x\d+@-?\d+\[\]( · .*)?)")))
            << lines[1];
        if (dark) {
            // The dark paper where the page has no ink.
            const QPointF inPage = pane->mapToScene(*pane->convertFromPage(Point{300, 700}, 0));
            const QColor paper = image.pixelColor(inPage.toPoint());
            EXPECT_NEAR(paper.red(), 31, 2);
            EXPECT_NEAR(paper.blue(), 31, 2);
        }
        EXPECT_FALSE(saveScreenshot(*window, dark ? "pdf-kit-ink-view-dark" : "pdf-kit-ink-view-light").empty());
    }
    queue->runPending();
    SoftDarkPDF::resetForTesting();
    MainQueue::setShared(nullptr);
}

TEST(PDFKitInkViewScreens, QmlSetsItsInputsAndHearsItsCallbacks) {
    QmlTestEngine engine;
    QQmlComponent component(&engine.engine());
    component.setData(R"(
        import QtQuick
        import Quillar.Reader
        PDFKitInkView {
            property int taps: 0
            documentIdentity: "paper-q"
            highlightCaptureToken: tokens.length  // a binding: QML has no literals of this type
            property var tokens: [1, 2, 3, 4]
            debugPaneLabel: "left"
            onStickyTap: (annotationID) => taps += 1
            Item { objectName: "child" }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto* view = qobject_cast<PDFKitInkView*>(object.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->documentIdentity(), "paper-q");
    EXPECT_EQ(view->highlightCaptureToken(), 4u);
    EXPECT_EQ(view->childItems().size(), 1);  // children still go in as usual
    view->updateNow();
    ASSERT_TRUE(view->coordinator()->onStickyTap);
    view->coordinator()->onStickyTap("n-1");
    EXPECT_EQ(object->property("taps").toInt(), 1);
    EXPECT_EQ(view->coordinator()->debugPaneLabel, "left");
}

TEST(PDFKitInkViewScreens, TwoUpSpreadTurnsWithAPush) {
    auto clock = std::make_shared<ManualClock>();
    auto queue = std::make_shared<ManualMainQueue>(clock);
    MainQueue::setShared(queue);
    Clock::setShared(clock);
    platform::ReduceMotion::setOverrideForTesting(false);
    const std::string paper = PDFPaneTestDocuments::textPages(6);
    {
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("paper-2up");
        view.setScrollDirection(PDFScrollDirection::horizontal);
        view.setHorizontalPagesPerScreen(2);
        auto window = hostInWindow(view, 1000, 700);
        const auto settle = [&] { test::settlePDFKitInkView(*window, view, *queue); };
        settle();
        PDFPaneItem* pane = view.pdfView();
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->displayMode(), PDFPaneItem::DisplayMode::TwoUp);
        EXPECT_EQ(pane->visiblePages(), (QList<int>{0, 1}));
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-two-up").empty());

        // A forward turn pushes the next spread in from the right over 0.32 s.
        ASSERT_TRUE(view.coordinator()->turnPage(PDFPageTurnDirection::forward));
        EXPECT_EQ(pane->currentPageIndex(), 2);
        EXPECT_DOUBLE_EQ(pane->pushShift(), pane->width());
        clock->advance(std::chrono::milliseconds(100));
        window->grabWindow();
        EXPECT_GT(pane->pushShift(), 0);
        EXPECT_LT(pane->pushShift(), pane->width() / 2);  // the curve starts fast
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-two-up-push").empty());
        clock->advance(std::chrono::milliseconds(250));
        settle();
        EXPECT_EQ(pane->pushShift(), 0);
        EXPECT_EQ(pane->visiblePages(), (QList<int>{2, 3}));
        EXPECT_FALSE(saveScreenshot(*window, "pdf-kit-ink-view-two-up-turned").empty());
        queue->advance(std::chrono::seconds(1));
    }
    queue->runPending();
    platform::ReduceMotion::setOverrideForTesting(std::nullopt);
    Clock::setShared(nullptr);
    MainQueue::setShared(nullptr);
}

TEST(PDFKitInkViewScreens, ASwipeTurnsAPagedPane) {
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    platform::ReduceMotion::setOverrideForTesting(true);
    const std::string paper = PDFPaneTestDocuments::textPages(4);
    {
        PDFKitInkView view;
        view.setData(QByteArray(paper.data(), qsizetype(paper.size())));
        view.setDocumentIdentity("paper-paged");
        view.setScrollDirection(PDFScrollDirection::paged);
        view.setHorizontalPagesPerScreen(1);
        int reported = -1;
        QObject::connect(&view, &PDFKitInkView::userPageChange, [&](int page) { reported = page; });
        auto window = hostInWindow(view, 700, 800);
        window->grabWindow();
        queue->runPending();
        PDFPaneItem* pane = view.pdfView();
        ASSERT_TRUE(pane);
        ASSERT_TRUE(view.coordinator()->isAtFitScale());
        // A one-finger swipe to the left, 200 points.
        static QPointingDevice* finger = QTest::createTouchDevice();
        TouchSequence(window.get(), finger).press(1, {600, 400}, window.get());
        for (int i = 1; i <= 8; ++i) TouchSequence(window.get(), finger).move(1, {600 - 25 * i, 400}, window.get());
        TouchSequence(window.get(), finger).release(1, {400, 400}, window.get());
        QCoreApplication::processEvents();
        queue->runPending();
        EXPECT_EQ(pane->currentPageIndex(), 1);
        EXPECT_EQ(reported, 1);
        queue->advance(std::chrono::seconds(1));
    }
    queue->runPending();
    platform::ReduceMotion::setOverrideForTesting(std::nullopt);
    MainQueue::setShared(nullptr);
}

// Input on the pane (offscreen): a drag selects and Ctrl+C copies, a double click takes a word, the secondary click
// takes a word or asks for the context menu, links lead only where they may, keys scroll, and two taps of a finger
// toggle between fit and twice fit.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <qtestsupport_gui.h>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"

using namespace quillar;
using namespace quillar::test;

namespace {

// Points on the first text line (baseline 660, 14 pt Helvetica): before its first word and inside "bravo".
constexpr Point lineStart{68, 665};
constexpr Point inBravo{126, 665};

Point centre(const Rect& r) { return {r.midX(), r.midY()}; }

// Touches delivered through the window system, as a touch screen sends them; committed when it goes.
struct TouchSequence : QTest::QTouchEventSequence {
    TouchSequence(QWindow* window, QPointingDevice* device) : QTouchEventSequence(window, device, true) {}
};

}  // namespace

TEST(PDFPaneItemInput, ADragSelectsTextAndCtrlCCopiesIt) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    int changes = 0;
    QObject::connect(w.pane.get(), &PDFPaneItem::selectionChanged, [&] { ++changes; });
    const QPointF offset = w.pane->contentOffset();
    w.drag(w.at(lineStart, 0), w.at({200, 665}, 0));
    EXPECT_GT(changes, 0);
    ASSERT_TRUE(w.pane->hasSelection());
    EXPECT_TRUE(w.pane->selectedText().startsWith(QStringLiteral("alpha bravo charlie")))
        << w.pane->selectedText().toStdString();
    EXPECT_FALSE(w.pane->selectedText().contains(QLatin1Char('\n')));
    EXPECT_EQ(w.pane->contentOffset(), offset);  // a mouse drag selects; it does not scroll

    QGuiApplication::clipboard()->clear();
    w.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.pane->selectedText());

    // Over two lines, and a click elsewhere puts the selection away.
    w.drag(w.at(lineStart, 0), w.at({120, 645}, 0));
    EXPECT_TRUE(w.pane->selectedText().startsWith(QStringLiteral("alpha bravo charlie delta echo foxtrot\ngolf")))
        << w.pane->selectedText().toStdString();
    w.click(w.at({500, 700}, 0));
    EXPECT_FALSE(w.pane->hasSelection());
}

TEST(PDFPaneItemInput, ADoubleClickSelectsAWord) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    w.doubleClick(w.at(inBravo, 0));
    EXPECT_EQ(w.pane->selectedText(), QStringLiteral("bravo"));
    // The selection is drawn over the page, in the palette's highlight at 30 %.
    w.grab();
    ASSERT_FALSE(w.pane->scene().pages.empty());
    const auto& overlays = w.pane->scene().pages[0].overlays;
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_NEAR(overlays[0].color.alphaF(), 0.3, 0.01);
}

TEST(PDFPaneItemInput, TheSecondaryClickSelectsAWordUntilAContextMenuIsAttached) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    std::vector<QPointF> requests;
    QObject::connect(w.pane.get(), &PDFPaneItem::contextMenuRequested, [&](QPointF p) { requests.push_back(p); });
    const QPointF bravo = w.at(inBravo, 0);
    w.click(bravo, Qt::RightButton);
    EXPECT_EQ(w.pane->selectedText(), QStringLiteral("bravo"));
    EXPECT_TRUE(requests.empty());

    w.pane->clearSelection();
    w.pane->setContextMenuAttached(true);
    w.click(bravo, Qt::RightButton);
    EXPECT_FALSE(w.pane->hasSelection());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_LT((w.pane->mapToScene(requests[0]) - bravo).manhattanLength(), 1);
}

TEST(PDFPaneItemInput, LinksLeadToTheirPageOrToTheOpenerOnlyWhereTheyMay) {
    std::vector<QString> opened;
    setDesktopOpenerForTesting([&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    });
    PDFPaneWindow w(PDFPaneTestDocuments::linkPages());
    std::vector<int> pages;
    QObject::connect(w.pane.get(), &PDFPaneItem::currentPageChanged, [&](int page) { pages.push_back(page); });

    // The pointer turns to a hand over a link.
    const QPointF internal = w.at(centre(PDFPaneTestDocuments::linkRect(0)), 0);
    w.move(internal, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pane->cursor().shape(), Qt::PointingHandCursor);
    w.move(w.at({400, 700}, 0), Qt::NoButton);
    EXPECT_NE(w.pane->cursor().shape(), Qt::PointingHandCursor);

    for (int link = 1; link <= 3; ++link) w.click(w.at(centre(PDFPaneTestDocuments::linkRect(link)), 0));
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.org/paper")});

    w.click(internal);
    EXPECT_EQ(pages, std::vector<int>{2});
    EXPECT_EQ(w.pane->currentPageIndex(), 2);
    // The destination's point (72, 400) is at the top of the visible area.
    const auto top = w.pane->convertToPage(QPointF(100, 0), 2);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 400, 0.5);
    EXPECT_EQ(opened.size(), 1u);
    setDesktopOpenerForTesting(nullptr);
}

TEST(PDFPaneItemInput, KeysScrollByLinesScreensAndToTheEnds) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(4));
    w.key(Qt::Key_Down);
    EXPECT_EQ(w.pane->contentOffset().y(), 48);
    w.key(Qt::Key_PageDown);
    EXPECT_NEAR(w.pane->contentOffset().y(), 48 + 0.9 * 600, 1e-6);
    w.key(Qt::Key_End);
    EXPECT_EQ(w.pane->currentPageIndex(), 3);
    w.key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(w.pane->currentPageIndex(), 3);
    w.key(Qt::Key_Home);
    EXPECT_EQ(w.pane->currentPageIndex(), 0);
    EXPECT_EQ(w.pane->contentOffset().y(), 0);
}

TEST(PDFPaneItemInput, TwoTapsOfAFingerToggleFitAndTwiceFit) {
    static QPointingDevice* finger = QTest::createTouchDevice();
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    const auto tap = [&](QPoint at) {
        TouchSequence(w.window.get(), finger).press(1, at, w.window.get());
        TouchSequence(w.window.get(), finger).release(1, at, w.window.get());
        QCoreApplication::processEvents();
    };
    const double fit = w.pane->scaleFactor();
    tap({300, 200});
    EXPECT_EQ(w.pane->scaleFactor(), fit);
    tap({300, 200});
    EXPECT_NEAR(w.pane->scaleFactor(), 2 * fit, 1e-9);
    tap({300, 200});
    tap({300, 200});
    EXPECT_NEAR(w.pane->scaleFactor(), fit, 1e-9);
    EXPECT_TRUE(w.pane->autoScales());

    // A finger's drag scrolls (and selects nothing).
    const QPointF offset = w.pane->contentOffset();
    TouchSequence(w.window.get(), finger).press(2, {300, 400}, w.window.get());
    for (int y = 380; y >= 200; y -= 20) TouchSequence(w.window.get(), finger).move(2, {300, y}, w.window.get());
    TouchSequence(w.window.get(), finger).release(2, {300, 200}, w.window.get());
    QCoreApplication::processEvents();
    EXPECT_GT(w.pane->contentOffset().y(), offset.y() + 150);
    EXPECT_FALSE(w.pane->hasSelection());
}

TEST(PDFPaneItemInput, ADragHeldPastTheBottomEdgeScrollsAndSelectsOn) {
    auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    {
        PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
        w.press(w.at(lineStart, 0));
        w.move(w.at({200, 665}, 0));
        w.move({300, 595});  // 5 points from the window's bottom
        w.grab();
        const double before = w.pane->contentOffset().y();
        const QString selected = w.pane->selectedText();
        clock->advance(std::chrono::milliseconds(100));
        w.grab();
        // 19 points past the line where scrolling starts (24 from the edge), at 25 points a second for each: 47.5
        // points in 0.1 s.
        EXPECT_NEAR(w.pane->contentOffset().y() - before, 47.5, 1e-6);
        EXPECT_GT(w.pane->selectedText().size(), selected.size());
        w.release({300, 595});
        clock->advance(std::chrono::milliseconds(100));
        w.grab();
        EXPECT_NEAR(w.pane->contentOffset().y() - before, 47.5, 1e-6);  // and stops with the drag
    }
    Clock::setShared(nullptr);
}

TEST(PDFPaneItemInput, ATouchpadPinchAndTwoFingersZoomAboutWhereTheyAre) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(2));
    const double fit = w.pane->scaleFactor();
    const QPointF at(300, 200);
    const auto before = w.pane->convertToPage(at, 0);
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, w.window->mapToGlobal(at),
                                  value, QPointF());
        QCoreApplication::sendEvent(w.window.get(), &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.25);
    gesture(Qt::ZoomNativeGesture, 0.2);
    gesture(Qt::EndNativeGesture, 0);
    QCoreApplication::processEvents();
    EXPECT_NEAR(w.pane->scaleFactor(), fit * 1.25 * 1.2, 1e-9);
    const auto after = w.pane->convertToPage(at, 0);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->x, before->x, 1e-6);
    EXPECT_NEAR(after->y, before->y, 1e-6);

    // Two fingers moving apart from 100 to 200 points double the scale about their middle.
    static QPointingDevice* fingers = QTest::createTouchDevice();
    const double start = w.pane->scaleFactor();
    TouchSequence(w.window.get(), fingers).press(1, {250, 300}, w.window.get()).press(2, {350, 300}, w.window.get());
    for (int spread = 60; spread <= 100; spread += 10)
        TouchSequence(w.window.get(), fingers)
            .move(1, {300 - spread, 300}, w.window.get())
            .move(2, {300 + spread, 300}, w.window.get());
    TouchSequence(w.window.get(), fingers).release(1, {200, 300}, w.window.get()).release(2, {400, 300}, w.window.get());
    QCoreApplication::processEvents();
    EXPECT_NEAR(w.pane->scaleFactor(), 2 * start, 1e-6);
    EXPECT_FALSE(w.pane->autoScales());
}

TEST(PDFPaneItemInput, HighlightedSelectionsAreDrawnInTheirColoursUnderTheSelection) {
    PDFPaneWindow w(PDFPaneTestDocuments::textPages(1));
    const auto page = w.pane->document()->page(0);
    const auto word = page.wordSelection({126, 665});
    ASSERT_TRUE(word);
    w.pane->setHighlightedSelections({{*word, QColor(255, 0, 0, 87)}});
    w.pane->setCurrentSelection(word);
    w.pane->setCurrentSelectionColor(QColor(255, 0, 0, 184));
    w.grab();
    const auto& overlays = w.pane->scene().pages[0].overlays;
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0].color, QColor(255, 0, 0, 87));
    EXPECT_EQ(overlays[1].color, QColor(255, 0, 0, 184));
    EXPECT_EQ(overlays[0].rect, overlays[1].rect);
    // Putting the selection away leaves the highlight.
    w.pane->clearSelection();
    w.grab();
    EXPECT_EQ(w.pane->scene().pages[0].overlays.size(), 1u);
    EXPECT_EQ(w.pane->selectedText(), QString());
}

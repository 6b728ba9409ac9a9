// The edge strips' swipe test and the strip in a window: one report per gesture, at the first moment it passes;
// nothing with two fingers down; presses taken or passed through to the page; a zoomed page keeps its sideways pan;
// nothing over the tool rail or a sidebar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointingDevice>
#include <qtestsupport_gui.h>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/screen/ReaderToolRailFrame.h"
#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"
#include "Quillar/reader/workspace/ReaderEdgeSwipeDetector.h"
#include "Quillar/reader/workspace/views/ReaderEdgeSwipeStrip.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar::test {
namespace {

using Direction = ReaderEdgeSwipeDirection;

// Touches delivered through the window system, as a touch screen sends them; committed when it goes.
struct Touches : QTest::QTouchEventSequence {
    Touches(QWindow* window, QPointingDevice* device) : QTouchEventSequence(window, device, true) {}
};

TEST(ReaderEdgeSwipeDetector, SwipesAndFlingsPassOnlyStrictlyPastTheirThresholds) {
    const ReaderEdgeSwipeDetector::Settings settings;  // 64, 500, 1.6
    struct Case {
        double tx, ty, vx, vy;
        int fingers;
        std::optional<Direction> direction;
    };
    const Case cases[] = {
        {65, 40, 0, 0, 1, Direction::right},  {-65, 40, 0, 0, 1, Direction::left}, {65, 41, 0, 0, 1, std::nullopt},
        {64, 0, 0, 0, 1, std::nullopt},       {11, 0, 600, 0, 1, Direction::right}, {10, 0, 600, 0, 1, std::nullopt},
        {-11, 0, -600, 0, 1, Direction::left}, {11, 0, 500, 0, 1, std::nullopt},   {11, 0, 600, 375, 1, std::nullopt},
        {11, 0, 600, 374, 1, Direction::right}, {200, 0, 900, 0, 2, std::nullopt},  {-0.0, 0, 0, 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty << " v " << c.vx << "," << c.vy << " ×" << c.fingers);
        EXPECT_EQ(ReaderEdgeSwipeDetector::swipeDirection(c.tx, c.ty, c.vx, c.vy, c.fingers, settings), c.direction);
    }
}

TEST(ReaderEdgeSwipeDetector, AGestureReportsOnceAndASecondFingerOrAYieldSilencesIt) {
    ReaderEdgeSwipeDetector detector;
    detector.begin(1, false);
    EXPECT_EQ(detector.update(30, 0, 0, 0), std::nullopt);
    EXPECT_EQ(detector.update(65, 40, 0, 0), Direction::right);
    EXPECT_EQ(detector.update(200, 0, 0, 0), std::nullopt);
    EXPECT_TRUE(detector.hasFired());

    detector.begin(1, false);  // a new gesture reports afresh
    EXPECT_FALSE(detector.hasFired());
    detector.noteFingersDown(2);
    detector.noteFingersDown(1);  // one lifted: the gesture stays silenced
    EXPECT_EQ(detector.update(-200, 0, 0, 0), std::nullopt);
    EXPECT_EQ(detector.mostFingersDown(), 2);

    detector.begin(1, true);
    EXPECT_EQ(detector.update(-200, 0, 0, 0), std::nullopt);
    detector.end();
    EXPECT_EQ(detector.update(-200, 0, 0, 0), std::nullopt);
}

struct StripWindow {
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    std::unique_ptr<QObject> root;
    std::unique_ptr<QQuickWindow> window;
    ReaderEdgeSwipeStrip* strip = nullptr;
    quint64 time = 1000;

    StripWindow() {
        root = engine.create(QUrl::fromLocalFile(QUILLAR_SOURCE_ROOT "/tests/reader/workspace/EdgeSwipeHost.qml"), {},
                             problems);
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) return;
        window = hostInWindow(*item, 600, 400);
        showAndSettle(*window);
        strip = qobject_cast<ReaderEdgeSwipeStrip*>(findObject(root.get(), "strip"));
    }
    ~StripWindow() {
        root.reset();
        window.reset();
    }

    // Mouse events `elapsed` milliseconds after the previous one.
    void mouse(QEvent::Type type, QPointF at, int elapsed, Qt::MouseButtons held) {
        time += elapsed;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at, 300, Qt::LeftButton); }
    void move(QPointF at, int elapsed = 300) { mouse(QEvent::MouseMove, at, elapsed, Qt::LeftButton); }
    void release(QPointF at, int elapsed = 300) {
        mouse(QEvent::MouseButtonRelease, at, elapsed, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    QStringList swipes() const { return root->property("swipes").toStringList(); }
    int pagePresses() const { return root->property("pagePresses").toInt(); }
    void set(const char* name, const QVariant& value) {
        root->setProperty(name, value);
        QCoreApplication::processEvents();
    }
};

TEST(ReaderEdgeSwipeStrip, ASlowDragReportsOnceAsSoonAsItPassesAndTheStripTakesItsPresses) {
    StripWindow w;
    ASSERT_TRUE(w.strip) << w.problems.join('\n').toStdString();
    EXPECT_EQ(w.strip->minimumDistance(), 64);
    EXPECT_EQ(w.strip->minimumVelocity(), 500);
    EXPECT_EQ(w.strip->directionRatio(), 1.6);

    const QPointF start(10, 100);
    w.press(start);
    w.move(start + QPointF(40, 20));
    w.move(start + QPointF(65, 40));
    EXPECT_EQ(w.swipes(), QStringList{"right"});  // before the release
    w.move(start + QPointF(200, 40));
    w.release(start + QPointF(200, 40));
    EXPECT_EQ(w.swipes(), QStringList{"right"});
    EXPECT_EQ(w.pagePresses(), 0);

    for (QPointF end : {start + QPointF(65, 41), start + QPointF(64, 0)}) {
        w.press(start);
        w.move(end);
        w.release(end);
    }
    EXPECT_EQ(w.swipes(), QStringList{"right"});

    // Presses beside the strip are the page's, and a swipe from there is not the strip's.
    clickAt(*w.window, {300, 100});
    w.press({300, 100});
    w.move({100, 100});
    w.release({100, 100});
    EXPECT_EQ(w.pagePresses(), 2);
    EXPECT_EQ(w.swipes(), QStringList{"right"});
    EXPECT_TRUE(w.capture.messages().isEmpty()) << w.capture.messages().join('\n').toStdString();
}

TEST(ReaderEdgeSwipeStrip, AFlingReportsOnceItHasTravelledMoreThan10Points) {
    StripWindow w;
    ASSERT_TRUE(w.strip) << w.problems.join('\n').toStdString();
    const QPointF start(20, 100);
    w.press(start);
    w.move(start - QPointF(5, 0), 5);
    w.move(start - QPointF(10, 0), 5);  // 1000 points a second, 10 points
    EXPECT_TRUE(w.swipes().isEmpty());
    w.move(start - QPointF(11, 0), 1);
    EXPECT_EQ(w.swipes(), QStringList{"left"});
    w.release(start - QPointF(11, 0), 1);
}

TEST(ReaderEdgeSwipeStrip, TwoTouchesDownAtAnyTimeSilenceTheGesture) {
    static QPointingDevice* fingers = QTest::createTouchDevice();
    StripWindow w;
    ASSERT_TRUE(w.strip) << w.problems.join('\n').toStdString();
    QWindow* window = w.window.get();
    // One finger swipes.
    Touches(window, fingers).press(1, {10, 100}, window);
    Touches(window, fingers).move(1, {50, 100}, window);
    Touches(window, fingers).move(1, {100, 100}, window);
    Touches(window, fingers).release(1, {100, 100}, window);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.swipes(), QStringList{"right"});

    // A second finger anywhere in the window, even lifted again before the swipe passes.
    Touches(window, fingers).press(1, {10, 100}, window);
    Touches(window, fingers).stationary(1).press(2, {400, 300}, window);
    Touches(window, fingers).move(1, {30, 100}, window).release(2, {400, 300}, window);
    Touches(window, fingers).move(1, {150, 100}, window);
    Touches(window, fingers).release(1, {150, 100}, window);
    // Two fingers landing together.
    Touches(window, fingers).press(1, {10, 100}, window).press(2, {12, 200}, window);
    Touches(window, fingers).move(1, {150, 100}, window).move(2, {152, 200}, window);
    Touches(window, fingers).release(1, {150, 100}, window).release(2, {152, 200}, window);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.swipes(), QStringList{"right"});
}

TEST(ReaderEdgeSwipeStrip, PassingThroughTheClickReachesThePageAndASwipeStillReportsUnlessThePageScrollsSideways) {
    StripWindow w;
    ASSERT_TRUE(w.strip) << w.problems.join('\n').toStdString();
    w.set("passes", true);
    clickAt(*w.window, {10, 100});
    EXPECT_EQ(w.pagePresses(), 1);
    w.press({10, 100});
    w.move({90, 100});
    w.release({90, 100});
    EXPECT_EQ(w.swipes(), QStringList{"right"});

    // Over a PDF page: at the fit it does not scroll sideways and the swipe reports; zoomed in, the page keeps it.
    auto* pane = qobject_cast<PDFPaneItem*>(findObject(w.root.get(), "pane"));
    ASSERT_TRUE(pane);
    pane->setDocument(platform::PDFDocument::fromBytes(PDFPaneTestDocuments::textPages(2)));
    w.set("withPane", true);
    w.window->grabWindow();
    EXPECT_FALSE(w.strip->isOverHorizontallyScrollablePDF({10, 100}));
    w.press({10, 100});
    w.move({90, 100});
    w.release({90, 100});
    EXPECT_EQ(w.swipes(), (QStringList{"right", "right"}));

    pane->setScaleFactor(pane->scaleFactor() * 3);
    w.window->grabWindow();
    EXPECT_TRUE(w.strip->isOverHorizontallyScrollablePDF({10, 100}));
    w.press({10, 100});
    w.move({90, 100});
    w.release({90, 100});
    EXPECT_EQ(w.swipes(), (QStringList{"right", "right"}));

    // Without passing through, the strip does not ask the page.
    w.set("passes", false);
    EXPECT_FALSE(w.strip->isOverHorizontallyScrollablePDF({10, 100}));
}

TEST(ReaderEdgeSwipeStrip, NothingIsTakenOrWatchedWhileOffOrOverTheToolRailOrASidebar) {
    StripWindow w;
    ASSERT_TRUE(w.strip) << w.problems.join('\n').toStdString();
    const auto swipeAndClick = [&] {
        w.press({10, 100});
        w.move({90, 100});
        w.release({90, 100});
        clickAt(*w.window, {10, 100});
    };
    w.set("swipesOn", false);
    swipeAndClick();
    EXPECT_TRUE(w.swipes().isEmpty());
    EXPECT_EQ(w.pagePresses(), 2);
    w.set("swipesOn", true);

    ReaderToolRailFrame::set(Rect(0, 50, 60, 200));
    swipeAndClick();
    EXPECT_TRUE(w.swipes().isEmpty());
    EXPECT_EQ(w.pagePresses(), 4);
    ReaderToolRailFrame::set(Rect::null());

    ReaderSectionWindowFrames::set(ReaderSection::sidebar, Rect(0, 0, 300, 400));
    swipeAndClick();
    EXPECT_TRUE(w.swipes().isEmpty());
    EXPECT_EQ(w.pagePresses(), 6);
    ReaderSectionWindowFrames::clear();

    // Off the rail again, the strip takes its presses and watches them.
    swipeAndClick();
    EXPECT_EQ(w.swipes(), QStringList{"right"});
    EXPECT_EQ(w.pagePresses(), 6);
}

}  // namespace
}  // namespace quillar::test

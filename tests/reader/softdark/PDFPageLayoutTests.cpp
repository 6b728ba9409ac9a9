#include <gtest/gtest.h>

#include <chrono>

#include "Platform/desktop/ReduceMotion.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"
#include "Quillar/reader/screen/ReaderToolRailFrame.h"
#include "Quillar/reader/softdark/layout/PDFPageLayout.h"
#include "Quillar/reader/softdark/layout/PDFPageLayoutSettings.h"
#include "Quillar/reader/softdark/layout/PDFPageTextMargin.h"
#include "Quillar/reader/softdark/layout/PDFPageTurns.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;
using Turn = PDFPageTurnDirection;

TEST(PDFPageLayout, SettingsStepsAndTurnTargets) {
    struct Case {
        PDFScrollDirection direction;
        int pagesPerScreen;
        PDFDisplayMode mode;
        int step;
        int columns;
    };
    const Case cases[] = {
        {PDFScrollDirection::horizontal, 2, PDFDisplayMode::twoUp, 2, 2},
        {PDFScrollDirection::horizontal, 1, PDFDisplayMode::singlePage, 1, 1},
        {PDFScrollDirection::paged, 2, PDFDisplayMode::singlePage, 1, 1},
        {PDFScrollDirection::vertical, 2, PDFDisplayMode::singlePageContinuous, 2, 1},
    };
    for (const Case& c : cases) {
        const auto settings = PDFPageLayoutSettings::forLayout(c.direction, c.pagesPerScreen);
        EXPECT_EQ(settings.displayMode, c.mode);
        EXPECT_EQ(settings.maxScaleFactor, 16);
        EXPECT_TRUE(settings.autoScales);
        const PDFPageLayout layout{c.direction, c.pagesPerScreen};
        EXPECT_EQ(layout.step(), c.step);
        EXPECT_EQ(layout.visibleColumns(), c.columns);
    }
    EXPECT_EQ(PDFPageLayoutSettings::forLayout(PDFScrollDirection::vertical, 1).pageBreakMargins,
              (PDFPageBreakMargins{4.75, 4, 4.75, 4}));
    EXPECT_EQ(PDFPageLayoutSettings::forLayout(PDFScrollDirection::paged, 1).pageBreakMargins,
              (PDFPageBreakMargins{0, 6, 0, 6}));

    const PDFPageLayout twoUp{PDFScrollDirection::horizontal, 2};
    EXPECT_EQ(twoUp.spreadStart(3), 2);
    EXPECT_EQ(twoUp.turnTarget(3, Turn::forward, 10), 4);
    EXPECT_EQ(twoUp.turnTarget(3, Turn::backward, 10), 0);
    EXPECT_EQ(twoUp.turnTarget(1, Turn::backward, 10), std::nullopt);
    EXPECT_EQ(twoUp.turnTarget(8, Turn::forward, 10), std::nullopt);  // the last spread
    EXPECT_EQ(twoUp.turnTarget(7, Turn::forward, 9), 8);               // a last spread of one page
    EXPECT_EQ((PDFPageLayout{PDFScrollDirection::paged, 2}).turnTarget(3, Turn::forward, 10), 4);

    const PDFPageTextMargin margin{0.1, 1.3};
    EXPECT_EQ((PDFPageLayout{PDFScrollDirection::horizontal, 5}).railGeometry(margin),
              (PDFPageRailGeometry{2, true, 6, 0, 0.1, 1.3}));
    EXPECT_EQ((PDFPageLayout{PDFScrollDirection::vertical, 2}).railGeometry(margin),
              (PDFPageRailGeometry{1, false, 4, 9.5, 0.1, 1.3}));
}

PDFPaneViewport letterViewport(int pages) {
    PDFPaneViewport viewport;
    viewport.setLayout(PDFPaneLayout(std::vector<Size>(std::size_t(pages), Size{612, 792}),
                                     PDFDisplayMode::singlePageContinuous, PDFDisplayDirection::vertical, {}));
    viewport.setViewSize({800, 600});
    return viewport;
}

TEST(PDFPageLayout, AppliesOntoThePaneViewportAndKnowsTheFitScale) {
    PDFPaneViewport viewport = letterViewport(6);
    viewport.goTo(3);
    applyPDFPageLayout(viewport, PDFScrollDirection::horizontal, 2);
    EXPECT_EQ(viewport.layout().displayMode(), PDFDisplayMode::twoUp);
    EXPECT_EQ(viewport.layout().displayDirection(), PDFDisplayDirection::horizontal);
    EXPECT_EQ(viewport.layout().pageBreakMargins(), (PDFPageBreakMargins{0, 6, 0, 6}));
    EXPECT_EQ(viewport.layout().shownSpread(), 1);  // pages 2 and 3: page 3 stays on show
    EXPECT_EQ(viewport.maxScaleFactor(), 16);
    EXPECT_TRUE(viewport.autoScales());
    EXPECT_TRUE(PDFPageTurns::isAtFitScale(PDFScrollDirection::horizontal, viewport));
    EXPECT_FALSE(PDFPageTurns::isAtFitScale(PDFScrollDirection::vertical, viewport));
    viewport.setScaleFactor(viewport.scaleFactorForSizeToFit() * 2);
    EXPECT_FALSE(PDFPageTurns::isAtFitScale(PDFScrollDirection::horizontal, viewport));

    applyPDFPageLayout(viewport, PDFScrollDirection::vertical, 2);
    EXPECT_EQ(viewport.layout().displayMode(), PDFDisplayMode::singlePageContinuous);
    EXPECT_EQ(viewport.layout().pageBreakMargins().top, 4.75);

    // The smallest scale follows the fit, autoScales kept on at the fit.
    PDFPaneViewport paged = letterViewport(2);
    applyPDFPageLayout(paged, PDFScrollDirection::paged, 1);
    const double fit = paged.scaleFactorForSizeToFit();
    ASSERT_GT(fit, 0.25);
    clampMinimumScale(paged);
    EXPECT_NEAR(paged.minScaleFactor(), fit, 1e-9);
    EXPECT_NEAR(paged.scaleFactor(), fit, 1e-9);
    EXPECT_TRUE(paged.autoScales());
}

class FakeTurnHost : public PDFPageTurnHost {
public:
    PDFPageLayout installedLayout() const override { return layout; }
    bool isAtFitScale() const override { return atFit; }
    double viewWidth() const override { return 500; }
    std::optional<Rect> viewFrameInWindow() const override { return frame; }
    std::optional<int> currentPageIndex() const override { return current; }
    int pageCount() const override { return 10; }
    int desiredPageIndex() const override { return desired; }
    void clearSelection() override { ++selectionClears; }
    void goToPage(int page) override { moves.push_back({page, false}); }
    void pushToPage(int page, PDFPageTurnDirection, Duration duration, CubicBezierTiming) override {
        moves.push_back({page, true});
        pushDuration = duration;
    }
    void reportUserPageChange(int page) override { reported.push_back(page); }
    void refreshVisiblePageOverlays() override { ++overlayRefreshes; }

    PDFPageLayout layout{PDFScrollDirection::paged, 1};
    bool atFit = true;
    std::optional<Rect> frame = Rect(0, 0, 500, 800);
    std::optional<int> current = 3;
    int desired = 3;
    int selectionClears = 0, overlayRefreshes = 0;
    std::vector<std::pair<int, bool>> moves;  // page, animated
    std::vector<int> reported;
    Duration pushDuration{};
};

class PDFPageTurnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        SystemUptime::setShared(uptime);
        platform::ReduceMotion::setOverrideForTesting(false);
    }
    void TearDown() override {
        platform::ReduceMotion::setOverrideForTesting(std::nullopt);
        ReaderToolRailFrame::set(Rect::null());
        SystemUptime::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<ManualUptime> uptime = std::make_shared<ManualUptime>();
    FakeTurnHost host;
};

TEST_F(PDFPageTurnsTest, ATurnPushesSetsThePendingTurnAndReportsOnTheNextMainTurn) {
    PDFPageTurns turns(host);
    host.desired = 2;
    ASSERT_TRUE(turns.turnPage(Turn::forward));
    EXPECT_EQ(host.moves, (std::vector<std::pair<int, bool>>{{4, true}}));
    EXPECT_EQ(host.pushDuration, std::chrono::duration_cast<Duration>(320ms));
    EXPECT_EQ(turns.pendingTurn(), (PendingPageTurn{4, 2}));
    EXPECT_EQ(host.selectionClears, 1);
    EXPECT_EQ(host.overlayRefreshes, 1);
    EXPECT_TRUE(host.reported.empty());
    queue->runPending();
    EXPECT_EQ(host.reported, std::vector<int>{4});
    queue->advance(499ms);
    EXPECT_TRUE(turns.pendingTurn());
    queue->advance(2ms);
    EXPECT_FALSE(turns.pendingTurn());

    // Less motion, or no window: straight there.
    platform::ReduceMotion::setOverrideForTesting(true);
    ASSERT_TRUE(turns.turnPage(Turn::backward));
    EXPECT_EQ(host.moves.back(), (std::pair{2, false}));

    // Nothing past the ends, and nothing at all once the turner is gone.
    host.current = 9;
    EXPECT_FALSE(turns.turnPage(Turn::forward));
    host.current.reset();
    EXPECT_FALSE(turns.turnPage(Turn::backward));
    EXPECT_EQ(host.selectionClears, 2);
    host.current = 3;
    {
        PDFPageTurns gone(host);
        gone.turnPage(Turn::forward);
    }
    queue->advance(1s);
    EXPECT_EQ(host.reported.size(), 2u);
}

TEST_F(PDFPageTurnsTest, SwipesTurnPastSixtyPointsOrThreeHundredPointsASecondAtTheFitScaleOutsideVertical) {
    EXPECT_EQ(PDFPageTurns::swipeTurn(-59, -299), std::nullopt);
    EXPECT_EQ(PDFPageTurns::swipeTurn(-59, -300), Turn::forward);
    EXPECT_EQ(PDFPageTurns::swipeTurn(59, 300), Turn::backward);
    EXPECT_EQ(PDFPageTurns::swipeTurn(60, -5000), Turn::backward);  // a long swipe goes by its distance

    PDFPageTurns turns(host);
    turns.handleSpreadPan(GestureState::changed, -200, -900);
    turns.handleSpreadPan(GestureState::ended, -59, -299);
    EXPECT_TRUE(host.moves.empty());
    host.atFit = false;  // zoomed in, or the vertical layout
    turns.handleSpreadPan(GestureState::ended, -200, -900);
    EXPECT_TRUE(host.moves.empty());
    host.atFit = true;
    turns.handleSpreadPan(GestureState::ended, -59, -300);
    EXPECT_EQ(host.moves.back().first, 4);

    // Installed once in the pane's arena as a one-touch pan: a 100-point drag to the left turns forward.
    PDFGestureArena arena;
    PDFPanRecognizer& pan = turns.installSpreadPan(arena);
    EXPECT_EQ(&turns.installSpreadPan(arena), &pan);
    EXPECT_EQ(pan.maximumNumberOfTouches(), 1);
    host.moves.clear();
    host.current = 5;
    const TimePoint t0 = TimePoint(std::chrono::seconds(100));
    arena.handle({.id = 1, .phase = PDFPointerPhase::pressed, .viewPoint = {300, 300}, .time = t0});
    arena.handle({.id = 1, .phase = PDFPointerPhase::moved, .viewPoint = {250, 300}, .time = t0 + 40ms});
    arena.handle({.id = 1, .phase = PDFPointerPhase::moved, .viewPoint = {200, 300}, .time = t0 + 80ms});
    arena.handle({.id = 1, .phase = PDFPointerPhase::released, .viewPoint = {200, 300}, .time = t0 + 90ms});
    EXPECT_EQ(host.moves, (std::vector<std::pair<int, bool>>{{6, true}}));
}

TEST_F(PDFPageTurnsTest, EdgeTapsTurnInThePagedLayoutBesideTheRailAndSwallowQuickRepeats) {
    PDFPageTurns turns(host);
    ReaderToolRailFrame::set(Rect(-20, 100, 100, 300));  // covers the view's left 80 points
    EXPECT_FALSE(turns.handleEdgeTap(151));               // the zone is 80 + 0.14 × 500 = 150
    EXPECT_TRUE(turns.handleEdgeTap(150));
    EXPECT_EQ(host.moves.back().first, 2);

    uptime->advance(0.3);
    host.current = 2;
    EXPECT_TRUE(turns.handleEdgeTap(490));  // taken, without a turn
    EXPECT_EQ(host.moves.size(), 1u);
    uptime->advance(0.1);
    EXPECT_TRUE(turns.handleEdgeTap(430));  // 500 − 0 − 70
    EXPECT_EQ(host.moves.back().first, 3);

    uptime->advance(1);
    host.current = 9;
    EXPECT_FALSE(turns.handleEdgeTap(490));  // the last page: nothing to turn to

    uptime->advance(1);
    host.layout = {PDFScrollDirection::horizontal, 1};
    EXPECT_FALSE(turns.handleEdgeTap(10));
    host.layout = {PDFScrollDirection::paged, 1};
    host.atFit = false;
    EXPECT_FALSE(turns.handleEdgeTap(10));

    EXPECT_EQ(PDFPageTurns::toolRailInsets(Rect(0, 0, 500, 800), Rect(450, 0, 60, 800)),
              (PDFPageTurns::RailInsets{0, 50}));
    EXPECT_EQ(PDFPageTurns::toolRailInsets(std::nullopt, Rect(0, 0, 60, 800)), (PDFPageTurns::RailInsets{}));
    EXPECT_EQ(PDFPageTurns::toolRailInsets(Rect(0, 0, 500, 800), Rect(600, 0, 60, 800)),
              (PDFPageTurns::RailInsets{}));
}

// One page of text lines starting at x, with an optional crop box and rotation.
std::string linesAt(double x, const std::string& cropBox = "", int rotate = 0) {
    test::TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    std::string content = "BT /F1 12 Tf " + std::to_string(x) + " 700 Td 16 TL\n";
    for (int i = 0; i < 20; ++i) content += "(a line of text that is wide) Tj T*\n";
    content += "ET\n";
    writer.addPage({.content = content,
                    .resources = "/Font << /F1 " + test::TestPDFWriter::ref(font) + " >>",
                    .cropBox = cropBox,
                    .rotate = rotate});
    return writer.bytes();
}

TEST(PDFPageTextMargin, MeasuresTheNarrowerTextMarginAndTheFirstPageAspect) {
    const auto measure = [](const std::string& bytes) {
        return PDFPageTextMargin::measure(platform::PDFDocument::fromBytes(bytes));
    };
    const PDFPageTextMargin atThirty = measure(linesAt(30));
    EXPECT_NEAR(atThirty.fraction, 30.0 / 612, 0.002);
    EXPECT_DOUBLE_EQ(atThirty.aspect, 792.0 / 612);
    EXPECT_NEAR(measure(linesAt(0)).fraction, 0, 0.002);
    // Text left of the crop box gives negative samples: clamped to 0.
    EXPECT_NEAR(measure(linesAt(50, "100 0 612 792")).fraction, 0, 0.02);

    // A page turned by 90 degrees: aspect width over height, and no samples from it.
    const PDFPageTextMargin turned = measure(linesAt(30, "", 90));
    EXPECT_DOUBLE_EQ(turned.aspect, 612.0 / 792);
    EXPECT_DOUBLE_EQ(turned.fraction, PDFPageTextMargin::defaultFraction);
}

TEST(PDFPageTextMargin, ResolvesOnAWorkerAndRemembersAtMost256Papers) {
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    PDFPageTextMargin::clearMemoForTesting();
    const auto inline_ = [](std::function<void()> work) { work(); };

    std::optional<PDFPageTextMargin> answer;
    PDFPageTextMargin::resolve(linesAt(30), "paper", [&](PDFPageTextMargin m) { answer = m; }, inline_);
    EXPECT_FALSE(answer);  // answered on the main queue
    queue->runPending();
    ASSERT_TRUE(answer);
    EXPECT_NEAR(answer->fraction, 30.0 / 612, 0.002);

    answer.reset();
    PDFPageTextMargin::resolve("not a pdf", "paper", [&](PDFPageTextMargin m) { answer = m; }, inline_);
    ASSERT_TRUE(answer);  // remembered: at once
    EXPECT_NEAR(answer->fraction, 30.0 / 612, 0.002);

    // Bytes that do not open give the defaults; an empty identity is never remembered.
    PDFPageTextMargin::resolve("not a pdf", "", [&](PDFPageTextMargin m) { answer = m; }, inline_);
    queue->runPending();
    EXPECT_EQ(*answer, PDFPageTextMargin{});
    EXPECT_EQ(PDFPageTextMargin::memoCount(), 1u);

    for (int i = 1; i < 256; ++i) PDFPageTextMargin::resolve("x", "paper " + std::to_string(i), {}, inline_);
    queue->runPending();
    EXPECT_EQ(PDFPageTextMargin::memoCount(), 256u);
    PDFPageTextMargin::resolve("x", "one more", {}, inline_);
    queue->runPending();
    EXPECT_EQ(PDFPageTextMargin::memoCount(), 1u);  // emptied when full

    PDFPageTextMargin::clearMemoForTesting();
    MainQueue::setShared(nullptr);
}

TEST(ReduceMotion, AnswersTheTestsValueElseAsksTheDesktopWithoutFailing) {
    platform::ReduceMotion::setOverrideForTesting(true);
    EXPECT_TRUE(platform::ReduceMotion::isEnabled());
    platform::ReduceMotion::setOverrideForTesting(std::nullopt);
    // Whatever this machine's desktop says (nothing without the schema); it must not abort.
    (void)platform::ReduceMotion::isEnabled();
}

TEST(ReaderToolRailFrame, IsNullUntilTheReaderSetsIt) {
    EXPECT_TRUE(ReaderToolRailFrame::current().isNull());
    ReaderToolRailFrame::set(Rect(0, 0, 80, 600));
    EXPECT_EQ(ReaderToolRailFrame::current(), Rect(0, 0, 80, 600));
    ReaderToolRailFrame::set(Rect::null());
}

}  // namespace
}  // namespace quillar

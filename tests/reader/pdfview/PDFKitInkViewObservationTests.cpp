// The coordinator over a real pane (no window): page navigation, the reports to the reader, the debounced work after
// a zoom, the scroll observation, and page layouts and turns as the pane shows them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Platform/desktop/ReduceMotion.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/layout/PDFPageTurns.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

// Counts the calls that reach features of later parts.
class CountingCoordinator final : public PDFKitInkView::Coordinator {
public:
    int translationRefreshes = 0;
    int rewindows = 0;
    void refreshTranslationLayers() override { ++translationRefreshes; }
    void rewindowZoomedInkRenderings() override { ++rewindows; }
};

struct Translation final : PDFPaneTranslationOverlay {
    std::uint64_t generation() const override { return 1; }
};

class PDFKitInkViewObservation : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SystemUptime::setShared(uptime);
        platform::ReduceMotion::setOverrideForTesting(false);
        SoftDarkPDF::resetForTesting();
        SoftDarkPDFPage::setPrewarmScheduler([this](SoftDarkPDFPage&, bool, double) { ++prewarms; });
    }
    void TearDown() override {
        coordinator.reset();
        view.reset();
        queue->runPending();
        SoftDarkPDFPage::setPrewarmScheduler({});
        SoftDarkPDF::resetForTesting();
        platform::ReduceMotion::setOverrideForTesting(std::nullopt);
        SystemUptime::setShared(nullptr);
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }

    // A pane of `pages` text pages in the layout, observed by a coordinator that takes page-index writes.
    void show(int pages, PDFPageLayout layout = {PDFScrollDirection::vertical, 1}, QSizeF size = {600, 800}) {
        view = std::make_unique<SoftDarkAwarePDFView>();
        view->setSize(size);
        view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(pages)));
        coordinator = std::make_shared<CountingCoordinator>();
        coordinator->pdfView = view.get();
        coordinator->installedLayout = layout;
        coordinator->applyPDFPageLayout(*view, layout);
        coordinator->acceptsPageIndexWrites = true;
        coordinator->onUserPageChange = [this](int page) { userPages.push_back(page); };
        coordinator->onScrollActivity = [this] { ++scrollReports; };
        coordinator->observePDFView();
        coordinator->observeScrollViewSoon();
        queue->runPending();
        userPages.clear();
        scrollReports = 0;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<ManualUptime> uptime = std::make_shared<ManualUptime>();
    std::unique_ptr<SoftDarkAwarePDFView> view;
    std::shared_ptr<CountingCoordinator> coordinator;
    std::vector<int> userPages;
    int scrollReports = 0;
    int prewarms = 0;
};

}  // namespace

TEST_F(PDFKitInkViewObservation, GoToPageClampsIntoTheDocument) {
    show(6);
    for (const auto& [asked, shown] : std::vector<std::pair<int, int>>{{-5, 0}, {99, 5}, {3, 3}}) {
        coordinator->goToPage(asked, true);
        EXPECT_EQ(view->currentPageIndex(), shown) << asked;
        EXPECT_EQ(coordinator->desiredPageIndex, shown) << asked;
    }
    view->setSoftDarkDocument(nullptr);  // without a document nothing moves
    coordinator->goToPage(2, false);
    EXPECT_EQ(coordinator->desiredPageIndex, 3);
}

TEST_F(PDFKitInkViewObservation, ProgrammaticTurnsAreNotReportedAsTheUsers) {
    show(6);
    coordinator->goToPage(3, true);
    queue->advance(100ms);  // the page change arrives while the move counts as programmatic
    EXPECT_TRUE(userPages.empty());
    EXPECT_EQ(scrollReports, 0);
    queue->advance(200ms);  // 0.3 s on, the user scrolls to another page
    view->goToPage(5);
    queue->runPending();
    EXPECT_EQ(userPages, std::vector<int>{5});
    EXPECT_EQ(scrollReports, 1);

    // During an install, page changes are not reported.
    coordinator->acceptsPageIndexWrites = false;
    view->goToPage(1);
    queue->runPending();
    EXPECT_EQ(userPages, std::vector<int>{5});
}

TEST_F(PDFKitInkViewObservation, ScrollReportsAreThrottledNotDeferred) {
    show(6);
    EXPECT_FALSE(view->bouncesZoom());  // switched off by the scroll observation
    view->setContentOffset({0, 100});
    queue->advance(50ms);
    view->setContentOffset({0, 200});  // 0.05 s after the first: dropped
    queue->advance(50ms);
    EXPECT_EQ(scrollReports, 1);
    view->setContentOffset({0, 300});  // 0.1 s after the first
    queue->runPending();
    EXPECT_EQ(scrollReports, 2);
    queue->advance(1s);
    EXPECT_EQ(scrollReports, 2);

    // A second observation of the same view adds none: one offset change, one pass.
    coordinator->observeScrollViewSoon();
    coordinator->observeScrollViewSoon();
    queue->runPending();
    const int before = coordinator->rewindows;
    view->setContentOffset({0, 400});
    EXPECT_EQ(coordinator->rewindows, before + 1);
    EXPECT_TRUE(SoftDarkPDF::scrollingRecently());
}

TEST_F(PDFKitInkViewObservation, AZoomBurstPrebakesOnceAndRefinesOnce) {
    show(6);
    SoftDarkPDF::setEnabled(true);
    for (int i = 0; i < 10; ++i) {
        view->setScaleFactor(1.0 + 0.05 * (i + 1));
        queue->advance(5ms);  // ten changes within 0.05 s
    }
    const int visible = std::min<int>(int(view->visibleSoftDarkPages().size()), 2);
    ASSERT_GT(visible, 0);
    queue->advance(50ms);  // 0.055 s after the last
    EXPECT_EQ(prewarms, 0);
    queue->advance(10ms);  // 0.065 s: the pre-bake ran
    EXPECT_EQ(prewarms, visible);
    queue->advance(80ms);  // 0.145 s: no refine yet
    EXPECT_EQ(prewarms, visible);
    queue->advance(10ms);  // 0.155 s: the refine prewarms again and repaints
    EXPECT_EQ(prewarms, 2 * visible);
    queue->advance(1s);
    EXPECT_EQ(prewarms, 2 * visible);
    EXPECT_EQ(coordinator->translationRefreshes, 0);  // no translation overlay: no repaint scheduled
    EXPECT_FALSE(coordinator->translationScaleWork);
}

TEST_F(PDFKitInkViewObservation, WithSoftDarkOffAZoomSchedulesNoBakes) {
    show(6);
    coordinator->translationOverlay = std::make_shared<Translation>();
    for (int i = 0; i < 3; ++i) {
        view->setScaleFactor(1.2 + 0.1 * i);
        queue->advance(10ms);
    }
    queue->advance(1s);
    EXPECT_EQ(prewarms, 0);
    EXPECT_FALSE(coordinator->zoomPrebakeWork);
    EXPECT_FALSE(coordinator->zoomRefineWork);
    EXPECT_EQ(coordinator->translationRefreshes, 1);  // one translation repaint after the burst
}

TEST_F(PDFKitInkViewObservation, LayoutsSetTheirDisplayModes) {
    show(6);
    struct Case {
        PDFScrollDirection direction;
        int perScreen;
        PDFPaneItem::DisplayMode mode;
        PDFPaneItem::DisplayDirection axis;
    };
    for (const Case& k : {Case{PDFScrollDirection::horizontal, 2, PDFPaneItem::DisplayMode::TwoUp,
                               PDFPaneItem::DisplayDirection::Horizontal},
                          Case{PDFScrollDirection::paged, 2, PDFPaneItem::DisplayMode::SinglePage,
                               PDFPaneItem::DisplayDirection::Horizontal},
                          Case{PDFScrollDirection::horizontal, 1, PDFPaneItem::DisplayMode::SinglePage,
                               PDFPaneItem::DisplayDirection::Horizontal},
                          Case{PDFScrollDirection::vertical, 2, PDFPaneItem::DisplayMode::SinglePageContinuous,
                               PDFPaneItem::DisplayDirection::Vertical}}) {
        coordinator->applyLayoutIfChanged(k.direction, k.perScreen, 3);
        EXPECT_EQ(view->displayMode(), k.mode);
        EXPECT_EQ(view->displayDirection(), k.axis);
        EXPECT_EQ(view->maxScaleFactor(), 16);
        EXPECT_EQ(coordinator->desiredPageIndex, 3);
        queue->advance(1s);
    }
    EXPECT_TRUE(userPages.empty());  // layout moves are programmatic
}

TEST_F(PDFKitInkViewObservation, EdgeTapsTurnPagedSpreadsAndSwallowQuickSecondTaps) {
    show(5, {PDFScrollDirection::paged, 1});
    ASSERT_TRUE(coordinator->isAtFitScale());
    EXPECT_FALSE(coordinator->handleEdgeTap(300));  // the middle is no zone
    EXPECT_TRUE(coordinator->handleEdgeTap(590));
    EXPECT_EQ(view->currentPageIndex(), 1);
    ASSERT_TRUE(coordinator->pendingTurn());
    EXPECT_EQ(coordinator->pendingTurn()->target, 1);
    queue->runPending();
    EXPECT_EQ(userPages, std::vector<int>{1});  // reported as the user's on the next turn

    uptime->advance(0.3);
    EXPECT_TRUE(coordinator->handleEdgeTap(590));  // taken, but no turn
    EXPECT_EQ(view->currentPageIndex(), 1);
    uptime->advance(0.1);
    EXPECT_TRUE(coordinator->handleEdgeTap(5));
    EXPECT_EQ(view->currentPageIndex(), 0);
    uptime->advance(1);
    EXPECT_FALSE(coordinator->handleEdgeTap(5));  // nothing before the first page
    queue->advance(1s);
    EXPECT_FALSE(coordinator->pendingTurn());

    // Zoomed in beyond the fit, neither taps nor swipes turn.
    view->setScaleFactor(view->scaleFactorForSizeToFit() * 2);
    EXPECT_FALSE(coordinator->isAtFitScale());
    uptime->advance(1);
    EXPECT_FALSE(coordinator->handleEdgeTap(590));
    coordinator->pageTurns().handleSpreadPan(GestureState::ended, -200, -1000);
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST_F(PDFKitInkViewObservation, NoTurnsInTheVerticalLayoutNorEdgeTapsAcross) {
    show(5, {PDFScrollDirection::vertical, 1});
    EXPECT_FALSE(coordinator->isAtFitScale());
    EXPECT_FALSE(coordinator->handleEdgeTap(590));
    coordinator->pageTurns().handleSpreadPan(GestureState::ended, -200, -1000);
    EXPECT_EQ(view->currentPageIndex(), 0);

    coordinator->applyLayoutIfChanged(PDFScrollDirection::horizontal, 2, 0);
    ASSERT_TRUE(coordinator->isAtFitScale());
    uptime->advance(1);
    EXPECT_FALSE(coordinator->handleEdgeTap(590));  // edge taps are the paged layout's only
    coordinator->pageTurns().handleSpreadPan(GestureState::ended, -200, 0);  // a swipe turns the spread
    EXPECT_EQ(view->currentPageIndex(), 2);
}

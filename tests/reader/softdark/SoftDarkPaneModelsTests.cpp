// The models that keep a dark pane looking right around its draws: the layout probe, the refine refresher, the
// transition cover and the zoom snapshot overlay, on a manual main queue and clock.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <chrono>
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPinchRecognizer.h"
#include "Quillar/reader/pdfview/models/PDFZoomSnapshotOverlay.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/models/SoftDarkLayoutProbe.h"
#include "Quillar/reader/softdark/models/SoftDarkPrewarmer.h"
#include "Quillar/reader/softdark/models/SoftDarkRefineRefresher.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/softdark/views/SoftDarkCoverItem.h"
#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/RecordingOpenTrace.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

class SoftDarkPaneModels : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        ReaderOpenTrace::setShared(trace);
        SoftDarkPDF::resetForTesting();
        SoftDarkPDF::setEnabled(true);
        view = std::make_unique<SoftDarkAwarePDFView>();
        view->setSize({600, 800});
        document = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(3));
        document->setCacheIdentity("paper-1");
        view->setSoftDarkDocument(document);
    }
    void TearDown() override {
        view.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        ReaderOpenTrace::setShared(nullptr);
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }

    static void post(const char* name, const std::shared_ptr<SoftDarkPDFPage>& page) {
        NotificationCenter::defaultCenter().post(name, std::any(page));
    }
    std::shared_ptr<SoftDarkPDFDocument> otherPaper(const std::string& identity) {
        auto other = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1));
        other->setCacheIdentity(identity);
        return other;
    }
    double now() const { return std::chrono::duration<double>(clock->now().time_since_epoch()).count(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<RecordingOpenTrace> trace = std::make_shared<RecordingOpenTrace>();
    std::unique_ptr<SoftDarkAwarePDFView> view;
    std::shared_ptr<SoftDarkPDFDocument> document;
};

int coversOn(const QQuickItem& pane) {
    int count = 0;
    for (QQuickItem* child : pane.childItems()) count += qobject_cast<SoftDarkCoverItem*>(child) != nullptr;
    return count;
}

}  // namespace

// ---- layout probe

TEST_F(SoftDarkPaneModels, TheProbeReportsRealResizesOnlyAndOnlyWithDarkPages) {
    SoftDarkLayoutProbe probe;
    int churns = 0;
    probe.onLayoutChurn = [&] { ++churns; };
    probe.observe(*view);

    view->setPosition({40, 30});  // the pane moves in its window: no layout change
    view->setContentOffset({0, 300});  // scrolling
    EXPECT_EQ(churns, 0);
    view->setSize({820, 800});
    EXPECT_EQ(churns, 1);
    view->setSize({1, 800});  // collapsing
    EXPECT_EQ(churns, 1);
    view->setSize({600, 800});
    EXPECT_EQ(churns, 2);

    struct Case {
        Size before;
        Size after;
        int churns;
    };
    for (const Case& c : {Case{{800, 600}, {820, 600}, 1}, Case{{800, 600}, {800, 600}, 0},
                          Case{{800, 600}, {800, 1}, 0}, Case{{0, 0}, {2, 2}, 1}}) {
        churns = 0;
        probe.boundsDidChange(c.before, c.after);
        EXPECT_EQ(churns, c.churns) << c.after.width << "x" << c.after.height;
    }
    SoftDarkPDF::setEnabled(false);
    churns = 0;
    view->setSize({700, 800});
    EXPECT_EQ(churns, 0);
}

// ---- refine refresher

TEST_F(SoftDarkPaneModels, RefinesOfTheShownPaperFoldIntoOneRedrawAndOthersAreIgnored) {
    int redraws = 0;
    const auto refresher = std::make_shared<SoftDarkRefineRefresher>(0.035, [&](PDFPaneItem&) { ++redraws; });
    refresher->attach(*view);
    EXPECT_EQ(refresher->coalesceInterval(), 0.035);

    for (int i = 0; i < 10; ++i) {
        post(SoftDarkPDF::didRefineNotification, document->page(i % 3));
        queue->runPending();
        queue->advance(1ms);
    }
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(refresher->refreshPending());
    queue->advance(25ms);  // 35 ms after the first
    EXPECT_EQ(redraws, 1);
    queue->advance(100ms);
    EXPECT_EQ(redraws, 1);

    // Another file: nothing. A pooled document of the same file (same cache identity): counts.
    post(SoftDarkPDF::didRefineNotification, otherPaper("paper-2")->page(0));
    queue->runPending();
    queue->advance(100ms);
    EXPECT_EQ(redraws, 1);
    const auto pooled = otherPaper("paper-1");
    post(SoftDarkPDF::didRefineNotification, pooled->page(0));
    queue->runPending();
    queue->advance(100ms);
    EXPECT_EQ(redraws, 2);

    // Switched off before the folded redraw fires: skipped.
    post(SoftDarkPDF::didRefineNotification, document->page(0));
    queue->runPending();
    SoftDarkPDF::setEnabled(false);
    queue->advance(100ms);
    EXPECT_EQ(redraws, 2);
    EXPECT_FALSE(refresher->refreshPending());
}

TEST_F(SoftDarkPaneModels, RightAfterAnInstallEveryRefineRedrawsAtOnce) {
    int redraws = 0;
    const auto refresher = std::make_shared<SoftDarkRefineRefresher>(0.035, [&](PDFPaneItem&) { ++redraws; });
    refresher->attach(*view);
    SoftDarkPDF::noteDocumentInstalled();
    for (int i = 0; i < 3; ++i) {
        post(SoftDarkPDF::didRefineNotification, document->page(i));
        queue->runPending();
    }
    EXPECT_EQ(redraws, 3);
    EXPECT_FALSE(refresher->refreshPending());
    EXPECT_EQ(queue->pendingTimers(), 1u);  // only the install signal's own clearing
}

// ---- transition cover

TEST_F(SoftDarkPaneModels, AnOpeningCoverGoesAboutAThirdOfASecondAfterShowingWhenTheFirstPageIsCached) {
    trace->begin("open");
    const auto cover = std::make_shared<SoftDarkTransitionCover>();
    cover->pdfView = view.get();
    int hidden = 0;
    cover->useOpeningSettle = true;
    cover->onDidHide = [&] { ++hidden; };
    cover->show();
    ASSERT_TRUE(cover->isShown());
    SoftDarkCoverItem* item = cover->coverView();
    EXPECT_EQ(item->parentItem(), view.get());
    EXPECT_EQ(item->z(), 100000);
    EXPECT_EQ(item->size(), view->size());
    EXPECT_EQ(item->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_NEAR(item->color().redF(), 0.12, 0.005);

    // A pooled document's blit of the same file is not this pane's paint.
    post(SoftDarkPDF::didBlitNotification, otherPaper("paper-1")->page(0));
    queue->advance(10ms);
    EXPECT_FALSE(cover->didSeeRender());
    post(SoftDarkPDF::didBlitNotification, document->page(0));
    queue->runPending();
    EXPECT_TRUE(cover->didSeeRender());
    queue->advance(320ms);  // 0.33 s after the show
    EXPECT_TRUE(cover->isShown());
    queue->advance(11ms);  // 0.34 s: 0.32 minimum + 0.02 settle (and a rounding)
    EXPECT_FALSE(cover->isShown());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(coversOn(*view), 1);  // fading
    queue->advance(180ms);
    EXPECT_EQ(coversOn(*view), 0);
    EXPECT_EQ(trace->steps, (std::vector<std::string>{"first dark page painted", "finish cover removed — page visible"}));
    EXPECT_FALSE(cover->useOpeningSettle);
}

TEST_F(SoftDarkPaneModels, TheCoverTimesOutAndASecondShowRestartsOnlyTheWaits) {
    const auto cover = std::make_shared<SoftDarkTransitionCover>();
    cover->pdfView = view.get();
    cover->show();
    const double firstShow = cover->shownAt();
    queue->advance(1000ms);
    cover->show();  // a layout churn while waiting: minimum and timeout start again, no second cover
    EXPECT_GT(cover->shownAt(), firstShow);
    EXPECT_EQ(coversOn(*view), 1);
    queue->advance(1100ms);
    EXPECT_TRUE(cover->isShown());
    queue->advance(100ms);  // 1.2 s after the second show
    EXPECT_FALSE(cover->isShown());
    queue->advance(180ms);
    EXPECT_EQ(coversOn(*view), 0);

    // While opening, a second show keeps the minimum's start.
    cover->useOpeningSettle = true;
    cover->show();
    const double opened = cover->shownAt();
    queue->advance(100ms);
    cover->show();
    EXPECT_EQ(cover->shownAt(), opened);

    // An unanimated hide takes it at once; with nothing shown, a pending onDidHide still runs, once.
    cover->hide(false);
    EXPECT_EQ(coversOn(*view), 0);
    int hidden = 0;
    cover->onDidHide = [&] { ++hidden; };
    cover->hide(false);
    cover->hide(false);
    EXPECT_EQ(hidden, 1);

    SoftDarkPDF::setEnabled(false);
    cover->show();
    EXPECT_FALSE(cover->isShown());
}

TEST_F(SoftDarkPaneModels, AfterALayoutChurnTheCoverStaysForTheMinimumAndSettleDelay) {
    const auto cover = std::make_shared<SoftDarkTransitionCover>();
    cover->pdfView = view.get();
    cover->show();
    post(SoftDarkPDF::didBlitNotification, document->page(1));
    queue->runPending();
    queue->advance(169ms);
    EXPECT_TRUE(cover->isShown());
    queue->advance(1ms);  // 0.05 + 0.12
    EXPECT_FALSE(cover->isShown());
    // A churn after the paint shows a new cover, since the old one is gone.
    queue->advance(500ms);
    cover->show();
    EXPECT_TRUE(cover->isShown());
    EXPECT_FALSE(cover->didSeeRender());
}

// ---- zoom snapshot overlay

class ZoomSnapshot : public SoftDarkPaneModels {
protected:
    void SetUp() override {
        SoftDarkPaneModels::SetUp();
        overlay->setSnapshotMaker([this](PDFPaneItem& pane) -> QQuickItem* {
            ++made;
            return new QQuickItem(&pane);
        });
        overlay->attach(*view);
    }
    void TearDown() override {
        overlay.reset();
        SoftDarkPaneModels::TearDown();
    }
    std::shared_ptr<PDFZoomSnapshotOverlay> overlay = std::make_shared<PDFZoomSnapshotOverlay>();
    int made = 0;
};

TEST_F(ZoomSnapshot, InactiveOrZeroSizedPinchesTakeNoSnapshot) {
    overlay->isActive = false;
    overlay->handlePinch(GestureState::began);
    EXPECT_FALSE(SoftDarkPDF::zoomActive());
    EXPECT_EQ(made, 0);

    overlay->isActive = true;
    view->setSize({0, 800});
    overlay->handlePinch(GestureState::began);
    EXPECT_TRUE(SoftDarkPDF::zoomActive());
    EXPECT_FALSE(overlay->snapshot());
    overlay->handlePinch(GestureState::ended);
    queue->advance(99ms);
    EXPECT_TRUE(SoftDarkPDF::zoomActive());
    queue->advance(1ms);
    EXPECT_FALSE(SoftDarkPDF::zoomActive());
}

TEST_F(ZoomSnapshot, TheSnapshotFollowsTheZoomAndFadesAfterItsOwnDocumentsBlit) {
    view->setScaleFactor(1);
    view->setContentOffset({0, 100});
    overlay->handlePinch(GestureState::began);
    QQuickItem* snapshot = overlay->snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(SoftDarkPaneViewTree::tagOf(*snapshot), SoftDarkViewNode::zoomSnapshotTag);
    EXPECT_EQ(snapshot->z(), 90000);
    EXPECT_EQ(snapshot->size(), view->size());
    EXPECT_FALSE(view->bouncesZoom());
    EXPECT_TRUE(overlay->isDisplayLinkRunning());

    const double widthBefore = view->viewport().contentSize().width;
    view->setScaleFactor(2);
    overlay->handlePinch(GestureState::changed);
    const double factor = view->viewport().contentSize().width / widthBefore;
    EXPECT_NEAR(snapshot->scale(), factor, 1e-9);
    EXPECT_NEAR(snapshot->y(), factor * 100 - view->contentOffset().y(), 1e-6);
    view->setContentOffset({10, 400});
    overlay->displayLinkFired();
    EXPECT_NEAR(snapshot->x(), -10, 1e-6);
    EXPECT_NEAR(snapshot->y(), factor * 100 - 400, 1e-6);

    overlay->handlePinch(GestureState::ended);
    post(SoftDarkPDF::didBlitNotification, otherPaper("paper-1")->page(0));  // another document's paint
    queue->advance(500ms);
    EXPECT_EQ(overlay->snapshot(), snapshot);
    post(SoftDarkPDF::didBlitNotification, document->page(0));
    queue->runPending();
    queue->advance(29ms);
    EXPECT_EQ(overlay->snapshot(), snapshot);
    queue->advance(1ms);
    EXPECT_FALSE(overlay->snapshot());
    EXPECT_EQ(overlay->fading(), snapshot);
    queue->advance(120ms);
    EXPECT_FALSE(overlay->fading());
    EXPECT_FALSE(overlay->isDisplayLinkRunning());
}

TEST_F(ZoomSnapshot, WithoutABlitItFadesAtTheTimeoutCountedFromTheLastPinchEnd) {
    overlay->handlePinch(GestureState::began);
    QQuickItem* first = overlay->snapshot();
    overlay->handlePinch(GestureState::ended);
    queue->advance(1000ms);
    // A pinch while settling keeps the snapshot.
    overlay->handlePinch(GestureState::began);
    EXPECT_EQ(overlay->snapshot(), first);
    EXPECT_EQ(made, 1);
    post(SoftDarkPDF::didBlitNotification, document->page(0));  // a paint mid-pinch does not fade it either
    queue->runPending();
    queue->advance(500ms);
    EXPECT_EQ(overlay->snapshot(), first);  // the last pinch's time-out does not run out mid-pinch
    overlay->handlePinch(GestureState::ended);
    queue->advance(1199ms);
    EXPECT_EQ(overlay->snapshot(), first);
    queue->advance(1ms);
    EXPECT_EQ(overlay->fading(), first);

    // A pinch while fading takes a new snapshot and drops the fading one at once.
    overlay->handlePinch(GestureState::began);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(overlay->fading());
    EXPECT_NE(overlay->snapshot(), nullptr);
    queue->advance(200ms);  // the old fade's end does not stop the new snapshot's frames
    EXPECT_TRUE(overlay->isDisplayLinkRunning());
}

// The real picture holds the pane's window while it lives; once it is gone, faded or dropped with its overlay, taking
// the pane out of the window leaves it without one (a pane still tied to a destroyed window corrupts memory when it
// goes).
TEST_F(SoftDarkPaneModels, ATextureSnapshotLetsGoOfThePanesWindowWhenItGoes) {
    for (const bool fadeFirst : {true, false}) {
        SCOPED_TRACE(fadeFirst ? "faded" : "overlay gone");
        QQuickItem host;
        view->setParentItem(&host);
        auto window = hostInWindow(host, 600, 800);
        view->setSize({600, 800});
        auto overlay = std::make_shared<PDFZoomSnapshotOverlay>();
        overlay->attach(*view);
        overlay->handlePinch(GestureState::began);
        ASSERT_TRUE(overlay->snapshot());
        EXPECT_EQ(overlay->snapshot()->property("sourceItem").value<QQuickItem*>(), view.get());
        overlay->handlePinch(GestureState::ended);
        if (fadeFirst) {
            queue->advance(1500ms);
            EXPECT_FALSE(overlay->snapshot());
            EXPECT_FALSE(overlay->fading());
        }
        overlay.reset();
        EXPECT_TRUE(host.childItems().size() == 1);  // the pane alone
        host.setParentItem(nullptr);
        EXPECT_EQ(view->window(), nullptr);
        view->setParentItem(nullptr);
        queue->runPending();
    }
}

TEST_F(ZoomSnapshot, ItsPinchRecognisesWithThePanesOwnZoom) {
    ASSERT_TRUE(overlay->pinch());
    EXPECT_TRUE(overlay->shouldRecognizeSimultaneously(*overlay->pinch(), view->pinchRecognizer()));
    EXPECT_TRUE(overlay->shouldRecognizeSimultaneously(view->pinchRecognizer(), *overlay->pinch()));
    EXPECT_FALSE(overlay->shouldRecognizeSimultaneously(view->pinchRecognizer(), view->scrollRecognizer()));
    EXPECT_FALSE(overlay->pinch()->cancelsTouchesInView());
}

// ---- prewarmer

namespace {

class Prewarmer : public SoftDarkPaneModels {
protected:
    void SetUp() override {
        SoftDarkPaneModels::SetUp();
        prewarmer->setPageWork(
            [this](SoftDarkPDFPage& page) {
                baked.push_back(int(*page.document()->indexOf(page)));
                return true;
            },
            [this](SoftDarkPDFPage& page) {
                proxied.push_back(int(*page.document()->indexOf(page)));
                if (proxied.size() == switchOffAfter) SoftDarkPDF::setEnabled(false);
                return true;
            });
    }
    void TearDown() override {
        prewarmer.reset();
        SoftDarkPaneModels::TearDown();
    }
    void showPages(int pages) {
        auto paper = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(pages));
        paper->setCacheIdentity("paper-" + std::to_string(pages));
        view->setSoftDarkDocument(paper);
        prewarmer->attach(*view);
    }

    std::shared_ptr<ManualSerialQueue> prewarmQueue =
        std::make_shared<ManualSerialQueue>(SoftDarkPrewarmer::queueLabel, clock, SerialQueue::Priority::utility);
    std::shared_ptr<SoftDarkPrewarmer> prewarmer = std::make_shared<SoftDarkPrewarmer>(prewarmQueue);
    std::vector<int> baked;
    std::vector<int> proxied;
    std::size_t switchOffAfter = 0;
};

}  // namespace

TEST(SoftDarkPrewarmerOrder, PagesGoNearestFirstAndTheLowerOfTwoFirst) {
    EXPECT_EQ(SoftDarkPrewarmer::pageIndicesByDistance(0, 3, 0), (std::vector<int>{0, 1, 2, 3}));
    const auto order = SoftDarkPrewarmer::pageIndicesByDistance(0, 34, 10);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{10, 9, 11, 8, 12}));
    EXPECT_EQ(order.size(), 35u);
    EXPECT_TRUE(SoftDarkPrewarmer::pageIndicesByDistance(4, 3, 3).empty());
}

TEST_F(Prewarmer, AFullBakePassTakesThePagesAroundTheCurrentOneOnceEach) {
    showPages(5);
    ASSERT_EQ(view->currentPageIndex(), 0);
    prewarmer->visiblePagesChanged();
    prewarmer->visiblePagesChanged();  // a second change while the jobs wait queues nothing again
    EXPECT_EQ(prewarmer->inFlight(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(prewarmQueue->pendingCount(), 4u);
    prewarmQueue->runPending();
    EXPECT_EQ(baked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(prewarmer->inFlight().empty());

    // Jobs that outlive their prewarmer only finish.
    prewarmer->visiblePagesChanged();
    prewarmer.reset();
    prewarmQueue->runPending();
    EXPECT_EQ(baked.size(), 4u);
}

TEST_F(Prewarmer, TheKickBakesThenQueuesProxiesThatStopWhenSoftDarkGoesOff) {
    showPages(40);
    view->goToPage(10);
    ASSERT_EQ(view->currentPageIndex(), 10);
    prewarmQueue->runPending();  // the pass of the page change
    baked.clear();
    prewarmer->scheduleKick(450ms);
    queue->advance(449ms);
    EXPECT_EQ(prewarmQueue->pendingCount(), 0u);
    queue->advance(1ms);
    prewarmQueue->runPending();
    EXPECT_EQ(baked, (std::vector<int>{10, 9, 11, 8, 12, 7, 13}));
    EXPECT_TRUE(proxied.empty());
    prewarmQueue->advance(100ms);  // the proxy pass, 0.1 s after the kick
    ASSERT_EQ(proxied.size(), 35u);  // pages 0 … 34
    EXPECT_EQ(std::vector<int>(proxied.begin(), proxied.begin() + 5), (std::vector<int>{10, 9, 11, 8, 12}));

    proxied.clear();
    switchOffAfter = 3;
    prewarmer->scheduleProxyPass(0ms);
    prewarmQueue->runDue();
    EXPECT_EQ(proxied, (std::vector<int>{10, 9, 11}));

    // With soft-dark off no pass starts.
    prewarmer->visiblePagesChanged();
    EXPECT_EQ(prewarmQueue->pendingCount(), 0u);
}

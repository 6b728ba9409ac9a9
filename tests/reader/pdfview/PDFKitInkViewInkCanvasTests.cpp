// Page ink on a real pane with the coordinator as its overlay provider and a page ink document behind it: hosts and
// canvases as the ink state asks, the scale and window canvases render at, drawings the coordinator puts in (never
// taken for strokes), the canvases' input state, strokes and erases committed into the ink document, and drawings the
// ink document pushes back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/overlays/views/PageTranslationLayers.h"
#include "Quillar/ink/pencil/views/PencilHoverPreview.h"
#include "Quillar/ink/pencil/views/PencilHoverRingItem.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/pdfview/views/PageInkDocumentPaneSource.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "Quillar/telemetry/QuillarMilestones.h"
#include "Quillar/telemetry/QuillarUsageMeter.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ManualTime.h"

using namespace quillar;
using namespace quillar::test;
using namespace quillar::sidecarfixture;
using namespace std::chrono_literals;
using Coordinator = PDFKitInkView::Coordinator;

namespace {

// A coordinator that counts what goes to features built elsewhere.
class InkCoordinator : public Coordinator {
public:
    int overlayInstallRequests = 0;
    int highlightPenHandOvers = 0;
    bool countInstallRequests = false;
    void scheduleOverlayInstall() override {
        ++overlayInstallRequests;
        if (!countInstallRequests) Coordinator::scheduleOverlayInstall();
    }
    void handleHighlightPenStrokes(PageInkCanvasView&) override { ++highlightPenHandOvers; }
};

class RecordingTrace final : public PencilTraceHook {
public:
    int strokes = 0;
    std::vector<int> erases;
    void recordStroke(const platform::ink::Stroke&, PencilTraceSurface, std::optional<int>, std::optional<double>,
                      std::optional<double>) override {
        ++strokes;
    }
    void recordErase(PencilTraceSurface, std::optional<int>, int count) override { erases.push_back(count); }
};

constexpr double pageHeight = 792;  // Letter

class PageInkCanvasesTest : public ::testing::Test {
protected:
    PageInkCanvasesTest() {
        c->pdfView = w.pane.get();
        c->inkDocument = std::make_shared<PageInkDocumentPaneSource>(document.get());
        c->bindInkSink();
    }
    ~PageInkCanvasesTest() override {
        w.pane->setOverlayProvider(nullptr);
        time.queue->runPending();
    }

    void inkMode(bool on = true) { c->inkEnabled = c->acceptsInkInput = on; }
    // The pane asks the coordinator for the hosts of the pages it shows.
    void showOverlays() {
        c->installPageOverlays();
        settle();
    }
    // Small enough for every page to show.
    void showAllPages() {
        w.pane->setMinScaleFactor(0.1);
        w.pane->setScaleFactor(0.25);
        settle();
    }
    void settle() {
        w.settle();
        time.queue->runPending();
    }
    PageOverlayHost* host(int page) const {
        const auto found = c->overlayHostByPageIndex.find(page);
        return found == c->overlayHostByPageIndex.end() ? nullptr : found->second.data();
    }
    PageInkCanvasView* canvas(int page) const { return host(page) ? host(page)->canvasIfLoaded() : nullptr; }
    // Where a canvas point (page points, top left) of a page lies in the window.
    QPointF at(int page, QPointF p) const { return w.at(Point{p.x(), pageHeight - p.y()}, page); }
    void press(int page, QPointF p) { w.press(at(page, p)); }
    void moveTo(int page, QPointF p) { w.move(at(page, p)); }
    void release(int page, QPointF p) { w.release(at(page, p)); }
    // A stroke on the page through the window, from `from` to `to` in a few steps.
    void stroke(int page, QPointF from, QPointF to) {
        press(page, from);
        for (int i = 1; i <= 6; ++i) moveTo(page, from + (to - from) * (i / 6.0));
        release(page, to);
    }
    std::size_t strokes(int page) const { return document->drawing(page).strokes().size(); }
    // Puts ink on a page of the document, as a change of its own.
    void inkOn(int page, const Drawing& drawing) {
        document->changePage(page, drawing);
        time.queue->runPending();
    }
    std::size_t cachedPages() const {
        return std::size_t(
            document->caches()->withLock([](const PageInkCaches::Locked& s) { return s.pageCountCache; }));
    }

    IsolatedAppFolders folders;
    ManualTime time;  // before the pane and the document
    PDFPaneWindow w{PDFPaneTestDocuments::textPages(3), 800, 600};
    std::unique_ptr<PageInkDocument> document = std::make_unique<PageInkDocument>(
        "F", std::nullopt, "D", InkStore::Variant::pdf,
        PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                  .executor = [](std::function<void()>) {},  // saves never run
                                  .clock = time.clock});
    std::shared_ptr<InkCoordinator> c = std::make_shared<InkCoordinator>();
};

}  // namespace

// ---- hosts, canvases and renderings

TEST_F(PageInkCanvasesTest, noInkNoInputNoTranslationInstallsNoProviderAndMakesNoHost) {
    c->installPageOverlaysIfNeeded();
    c->applyInkInputState();
    settle();
    EXPECT_EQ(w.pane->overlayProvider(), nullptr);
    EXPECT_TRUE(c->overlayHostByPageIndex.empty());
    EXPECT_EQ(c->overlayInstallRequests, 0);
}

TEST_F(PageInkCanvasesTest, inkOnAPageGivesEveryShownPageAHostWithAShownCanvasThatTakesNoInput) {
    inkOn(1, drawingOf({strokeAt(100)}));
    c->installPageOverlaysIfNeeded();
    showAllPages();
    EXPECT_EQ(w.pane->overlayProvider(), c.get());
    ASSERT_EQ(c->overlayHostByPageIndex.size(), 3u);
    ASSERT_TRUE(canvas(1));
    EXPECT_EQ(canvas(1)->drawing(), document->drawing(1));
    EXPECT_EQ(canvas(0)->strokeCount(), 0);
    EXPECT_EQ(canvas(1)->tag(), 1);
    EXPECT_TRUE(canvas(1)->isVisible());
    EXPECT_FALSE(canvas(1)->allowsHitTesting());
    EXPECT_FALSE(canvas(1)->drawingGestureRecognizer().isEnabled());
    EXPECT_FALSE(canvas(1)->canUndo());
    // The page item under a host takes no input while ink input is off; the pane's own text selection goes on.
    ASSERT_TRUE(host(1)->parentItem());
    EXPECT_FALSE(host(1)->parentItem()->isEnabled());
    EXPECT_TRUE(w.pane->textSelectionRecognizer().isEnabled());
    // The pane asks again as a page comes back: the same host.
    PageOverlayHost* first = host(0);
    w.pane->reloadOverlays();
    settle();
    EXPECT_EQ(host(0), first);
    EXPECT_EQ(c->overlayHostByPageIndex.size(), 3u);
    // A second install is not needed while hosts exist; the teardown forgets them.
    c->installPageOverlaysIfNeeded();
    c->uninstallPageOverlays();
    EXPECT_EQ(w.pane->overlayProvider(), nullptr);
    EXPECT_TRUE(c->overlayHostByPageIndex.empty());
    EXPECT_TRUE(c->canvasByPageIndex.empty());
}

TEST_F(PageInkCanvasesTest, aHoveringStylusShowsTheRingOfTheCurrentToolOnlyWhileInkInputIsOn) {
    inkMode();
    showOverlays();
    PageInkCanvasView& page = *canvas(0);
    auto* preview = page.findChild<PencilHoverPreview*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(preview);
    EXPECT_EQ(host(0)->hoverPreview(), preview->ring());
    emit page.hoverMoved(QPointF(100, 100), 0);
    EXPECT_TRUE(preview->isRingVisible());
    emit page.hoverEnded();
    EXPECT_FALSE(preview->isRingVisible());

    // The lasso, or ink input off, shows no ring; an eraser a grey one.
    c->lassoEnabled = true;
    EXPECT_EQ(c->hoverPreviewStyle(), std::nullopt);
    emit page.hoverMoved(QPointF(100, 100), 0);
    EXPECT_FALSE(preview->isRingVisible());
    c->lassoEnabled = false;
    c->eraserEnabled = true;
    ASSERT_TRUE(c->hoverPreviewStyle());
    EXPECT_TRUE(c->hoverPreviewStyle()->isEraser);
    c->acceptsInkInput = false;
    EXPECT_EQ(c->hoverPreviewStyle(), std::nullopt);

    // The canvas keeps its one preview when its host is installed again.
    c->acceptsInkInput = true;
    w.pane->reloadOverlays();
    settle();
    EXPECT_EQ(canvas(0)->findChildren<PencilHoverPreview*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(PageInkCanvasesTest, renderingsFollowTheZoomWithAWindowAboveThreeKeptWhileTheViewStaysInsideIt) {
    inkMode();
    showOverlays();
    PageOverlayHost& page = *host(0);

    w.pane->setScaleFactor(2.5);
    settle();
    EXPECT_EQ(c->inkRendering(page), (InkRendering{2.5, std::nullopt}));

    w.pane->setScaleFactor(5);
    w.pane->setContentOffset(w.pane->contentOffset() + QPointF(800, 1200));
    settle();
    c->refreshInkRenderings();
    const InkRendering zoomed = page.inkRendering();
    ASSERT_TRUE(zoomed.window);
    EXPECT_EQ(zoomed.scale, 5);
    // The view (800 × 600 at 5×: 160 × 120 page points) grown by 30 % on every side.
    EXPECT_NEAR(zoomed.window->width(), 160 * 1.6, 0.5);
    EXPECT_NEAR(zoomed.window->height(), 120 * 1.6, 0.5);

    w.pane->setContentOffset(w.pane->contentOffset() + QPointF(20, 20));  // 4 page points: inside the 8 % margin
    settle();
    c->rewindowZoomedInkRenderings();
    EXPECT_EQ(page.inkRendering(), zoomed);

    w.pane->setContentOffset(w.pane->contentOffset() + QPointF(300, 0));  // 60 page points on
    settle();
    c->rewindowZoomedInkRenderings();
    ASSERT_TRUE(page.inkRendering().window);
    EXPECT_NEAR(page.inkRendering().window->minX(), zoomed.window->minX() + 64, 0.5);

    // A zoom to another scale drops the stale window for the whole page at 3 until the refresh runs.
    w.pane->setScaleFactor(8);
    c->scheduleInkRenderingRefresh();
    EXPECT_EQ(page.inkRendering(), (InkRendering{3, std::nullopt}));
    settle();
    time.queue->advance(250ms);
    EXPECT_EQ(page.inkRendering().scale, 8);

    // A page leaving the view renders at 1 over the whole page.
    c->willEndDisplaying(&page, 0);
    EXPECT_EQ(page.inkRendering(), InkRendering{});
}

TEST_F(PageInkCanvasesTest, aZoomMidStrokeLeavesThatHostAndRetriesAfterThreeTenths) {
    inkMode();
    showOverlays();
    c->applyInkInputState();
    PageOverlayHost& page = *host(0);
    const InkRendering before = page.inkRendering();
    press(0, {200, 200});
    moveTo(0, {220, 210});
    ASSERT_TRUE(canvas(0)->isStroking());

    w.pane->setScaleFactor(2);
    c->refreshInkRenderings();
    EXPECT_EQ(page.inkRendering(), before);
    time.queue->advance(300ms);
    EXPECT_EQ(page.inkRendering(), before) << "still drawing: retried again";
    release(0, {230, 215});
    time.queue->advance(300ms);
    EXPECT_EQ(page.inkRendering().scale, 2);
}

// ---- drawings the coordinator puts in

TEST_F(PageInkCanvasesTest, turningTheLassoOffReassignsEveryIdleCanvasButOneMidStroke) {
    inkOn(0, drawingOf({strokeAt(100)}));
    inkOn(1, drawingOf({strokeAt(300)}));
    inkMode();
    showOverlays();
    showAllPages();
    c->applyInkInputState();
    ASSERT_TRUE(canvas(0) && canvas(1));
    // Both canvases out of step with the document, as lasso moves would have left them.
    canvas(0)->setDrawing({});
    canvas(1)->setDrawing({});
    time.queue->runPending();
    press(0, {50, 50});
    moveTo(0, {60, 60});
    c->refreshIdleCanvasDrawings();
    EXPECT_EQ(canvas(1)->drawing(), document->drawing(1));
    EXPECT_EQ(canvas(0)->strokeCount(), 0) << "a canvas mid-stroke is left alone";
    EXPECT_TRUE(canvas(0)->isStroking());
    release(0, {70, 70});
}

TEST_F(PageInkCanvasesTest, aChangeReportedWhileAssignmentsAreInForceIsNoStrokeEvenForTwoInOneTurn) {
    inkMode();
    showOverlays();
    PageInkCanvasView& page = *canvas(0);
    c->assignPageDrawing(page);
    c->assignPageDrawing(page);
    page.setDrawing(drawingOf({strokeAt(5)}));
    c->handleCanvasDrawingChange(page);
    EXPECT_EQ(document->writeEpoch(0), 0u);
    time.queue->runPending();
    EXPECT_FALSE(c->isApplyingProgrammatically);
    c->handleCanvasDrawingChange(page);
    EXPECT_EQ(strokes(0), 1u) << "once the assignments have ended, a change is the user's";
}

// ---- the input-state pass

TEST_F(PageInkCanvasesTest, theInputStatePassFollowsInkModeInkAndTheHideOptions) {
    struct Case {
        const char* name;
        bool inkMode;
        bool accepts;
        bool hasInk;
        bool hidden;
        unsigned options;
        bool canvas;
        bool shown;
        bool input;
    };
    const Case cases[] = {
        {"ink mode in a pane that takes no input, ink on a page", true, false, true, false, 7, true, true, false},
        {"ink mode off, no ink: no canvas", false, true, false, false, 7, false, false, false},
        {"ink mode off, ink on a page: shown, not interactive", false, true, true, false, 7, true, true, false},
        {"hidden markup and sticky notes only", true, true, false, true, 3, true, true, true},
        {"hidden ink", true, true, true, true, 7, true, false, true},
        {"hidden ink only", false, false, true, true, 4, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->uninstallPageOverlays();
        inkOn(2, k.hasInk ? drawingOf({strokeAt(1)}) : Drawing());
        c->inkEnabled = k.inkMode;
        c->acceptsInkInput = k.accepts;
        c->annotationsHidden = k.hidden;
        c->annotationHideOptions = AnnotationHideOptions{k.options};
        c->overlayForPage(0);
        c->applyInkInputState();
        PageInkCanvasView* made = canvas(0);
        ASSERT_EQ(made != nullptr, k.canvas);
        EXPECT_EQ(host(0)->pageInteractionEnabled(), k.inkMode && k.accepts);
        if (!made) continue;
        EXPECT_EQ(made->isVisible(), k.shown);
        EXPECT_EQ(made->allowsHitTesting(), k.input);
        EXPECT_EQ(made->drawingGestureRecognizer().isEnabled(), k.input);
    }
}

TEST_F(PageInkCanvasesTest, withoutHostsInkModeAsksForTheOverlaysOncePerDocument) {
    c->countInstallRequests = true;
    inkMode();
    c->applyInkInputState();
    c->applyInkInputState();
    EXPECT_EQ(c->overlayInstallRequests, 1);
    c->forgetPageOverlays();  // a new document
    c->applyInkInputState();
    EXPECT_EQ(c->overlayInstallRequests, 2);
}

TEST_F(PageInkCanvasesTest, scrollingWaitsForTheCanvasDrawingAndTheDependencyIsAddedOnce) {
    inkMode();
    showOverlays();
    c->applyInkInputState();
    c->applyInkInputState();
    PageInkCanvasView& page = *canvas(0);
    EXPECT_TRUE(page.hasScrollPriority());
    const auto& waits = w.pane->scrollRecognizer().failureRequirements();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), &page.drawingGestureRecognizer()), 1);
}

// ---- strokes and erases

class PageInkCommitsTest : public PageInkCanvasesTest {
protected:
    PageInkCommitsTest() {
        QuillarUsageMeter::setSharedForTesting(meter);
        QuillarMilestones::setSharedForTesting(std::make_shared<QuillarMilestones>(QuillarMilestones::Dependencies{
            &defaults, [] { return TimePoint(); }, [] { return true; },
            [this](QuillarMilestones::Step step, const std::string&) { milestones.push_back(step); }}));
        PencilTraceHook::install(trace);
        ReadingBehavior::shared().resetForTesting();
        ReadingBehavior::shared().startSession("F");
        inkMode();
        showOverlays();
        c->applyInkInputState();
    }
    ~PageInkCommitsTest() override {
        ReadingBehavior::shared().resetForTesting();
        PencilTraceHook::install(nullptr);
        QuillarMilestones::setSharedForTesting(nullptr);
        QuillarUsageMeter::setSharedForTesting(nullptr);
    }
    std::int64_t sessionStrokes() const { return ReadingBehavior::shared().currentSession("F")->inkStrokes; }

    std::shared_ptr<QuillarUsageMeter> meter = std::make_shared<QuillarUsageMeter>();
    platform::Defaults defaults;
    std::vector<QuillarMilestones::Step> milestones;
    std::shared_ptr<RecordingTrace> trace = std::make_shared<RecordingTrace>();
};

TEST_F(PageInkCommitsTest, aStrokeBecomesPageInkAndIsCounted) {
    stroke(0, {100, 100}, {200, 140});
    EXPECT_EQ(strokes(0), 1u) << "in the ink document at once";
    EXPECT_EQ(document->writeEpoch(0), 1u);
    const std::uint64_t version = document->contentVersion(0);
    EXPECT_GT(version, 0u);
    time.queue->runPending();
    EXPECT_EQ(meter->pdfStrokes(), 1);
    EXPECT_EQ(sessionStrokes(), 1);
    EXPECT_EQ(milestones, std::vector{QuillarMilestones::Step::firstInk});
    EXPECT_EQ(trace->strokes, 1);

    stroke(0, {100, 300}, {200, 340});
    time.queue->runPending();
    EXPECT_EQ(strokes(0), 2u);
    EXPECT_EQ(document->writeEpoch(0), 2u);
    EXPECT_GT(document->contentVersion(0), version);
    EXPECT_EQ(meter->pdfStrokes(), 2);
    EXPECT_EQ(sessionStrokes(), 2);
    EXPECT_EQ(milestones.size(), 1u) << "the first stroke ever only";
}

TEST_F(PageInkCommitsTest, erasingCountsNothingIsTracedAndTheLastStrokeTakesThePageOutOfTheCache) {
    stroke(0, {100, 100}, {200, 100});
    time.queue->runPending();
    ASSERT_EQ(cachedPages(), 1u);
    c->eraserEnabled = true;
    c->applyInkInputState();
    stroke(0, {150, 60}, {150, 140});
    time.queue->runPending();
    EXPECT_EQ(strokes(0), 0u);
    EXPECT_EQ(document->writeEpoch(0), 2u);
    EXPECT_EQ(cachedPages(), 0u);
    document->caches()->withLock([](const PageInkCaches::Locked& s) { EXPECT_FALSE(s.drawingCache.count(0)); });
    EXPECT_EQ(meter->pdfStrokes(), 1);
    EXPECT_EQ(sessionStrokes(), 1);
    EXPECT_EQ(trace->erases, std::vector<int>{1});
}

TEST_F(PageInkCommitsTest, withTheHighlightPenArmedStrokesAreHandedOverAndTheInkIsUnchanged) {
    c->highlightPenArmed = true;
    c->applyInkInputState();
    stroke(0, {100, 100}, {300, 100});
    time.queue->runPending();
    EXPECT_EQ(c->highlightPenHandOvers, 1);
    EXPECT_EQ(strokes(0), 0u);
    EXPECT_EQ(document->writeEpoch(0), 0u);
    EXPECT_EQ(meter->pdfStrokes(), 0);
}

// ---- drawings the ink document pushes

TEST_F(PageInkCommitsTest, pushesAndReloadsReachTheCanvasesAndAreNoStrokes) {
    // Two updates with the same document: one sink, so one push reaches the canvas once.
    c->bindInkSink();
    int programmatic = 0;
    QObject::connect(canvas(0), &InkCanvasItem::drawingChanged, [&](bool user) { programmatic += !user; });
    document->pushDrawingToCanvases(drawingOf({strokeAt(40)}), 0);
    EXPECT_EQ(programmatic, 1);
    EXPECT_EQ(canvas(0)->drawing(), drawingOf({strokeAt(40)}));
    EXPECT_TRUE(c->isApplyingProgrammatically);
    // A page without a canvas is left alone.
    document->pushDrawingToCanvases(drawingOf({strokeAt(50)}), 2);
    EXPECT_EQ(programmatic, 1);
    // A reload shows what the cache holds: nothing for this page.
    c->applyCachedInkDrawings();
    EXPECT_EQ(canvas(0)->strokeCount(), 0);
    time.queue->runPending();
    EXPECT_FALSE(c->isApplyingProgrammatically);
    EXPECT_EQ(document->writeEpoch(0), 0u);
    EXPECT_EQ(meter->pdfStrokes(), 0);
}

TEST_F(PageInkCommitsTest, aDrawingPushedMidStrokeKeepsTheStroke) {
    press(0, {100, 100});
    for (int x = 110; x <= 160; x += 10) moveTo(0, {double(x), 100});
    document->pushDrawingToCanvases(drawingOf({strokeAt(400)}), 0);  // undo in the other pane, say
    time.queue->runPending();
    release(0, {170, 100});
    time.queue->runPending();
    ASSERT_EQ(canvas(0)->strokeCount(), 2);
    EXPECT_EQ(canvas(0)->drawing().strokes()[0], strokeAt(400));
    EXPECT_EQ(strokes(0), 2u) << "the stroke is committed with the pushed drawing";
}

TEST_F(PageInkCommitsTest, anotherInkDocumentMovesTheSink) {
    IsolatedAppFolders other;
    auto second = std::make_unique<PageInkDocument>(
        "G", std::nullopt, "E", InkStore::Variant::pdf,
        PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                  .executor = [](std::function<void()>) {}, .clock = time.clock});
    c->inkDocument = std::make_shared<PageInkDocumentPaneSource>(second.get());
    c->bindInkSink();
    document->pushDrawingToCanvases(drawingOf({strokeAt(40)}), 0);
    EXPECT_EQ(canvas(0)->strokeCount(), 0) << "the first document reaches it no more";
    second->pushDrawingToCanvases(drawingOf({strokeAt(40)}), 0);
    EXPECT_EQ(canvas(0)->strokeCount(), 1);
    c->inkDocument = std::make_shared<PageInkDocumentPaneSource>(document.get());
    c->bindInkSink();
}

// ---- translation layers

namespace {

struct OneGeneration final : PDFPaneTranslationOverlay {
    std::uint64_t generation() const override { return 1; }
};

// Translated items on the listed pages; layers record their inputs.
class FakeTranslationLayers final : public PageTranslationLayers {
public:
    std::set<int> pagesWithItems;
    int cropsMade = 0;
    bool hasItems(const PDFPaneTranslationOverlay&, int page) const override { return pagesWithItems.count(page); }
    QQuickItem* makeLayer() override { return new QQuickItem; }
    void update(QQuickItem& layer, const PDFPaneTranslationOverlay&, int, const LayerInputs& inputs) override {
        layer.setProperty("itemCount", 3);
        layer.setProperty("renderScale", inputs.renderScale);
    }
    std::shared_ptr<Crops> makeCrops(const QByteArray&, std::function<void()>) override {
        ++cropsMade;
        return std::make_shared<Crops>();
    }
    void relayout(QQuickItem&) override {}
};

}  // namespace

TEST_F(PageInkCanvasesTest, translatedPagesNearTheVisibleOnesGetALayerOfAtMostFourMillionPixels) {
    auto layers = std::make_shared<FakeTranslationLayers>();
    layers->pagesWithItems = {0, 2};
    PageTranslationLayers::install(layers);
    c->translationOverlay = std::make_shared<OneGeneration>();
    c->installPageOverlaysIfNeeded();
    settle();
    ASSERT_TRUE(host(0));
    EXPECT_EQ(canvas(0), nullptr) << "translation alone makes no canvas";
    w.pane->setScaleFactor(5);
    settle();
    c->refreshTranslationLayers();
    ASSERT_TRUE(host(0)->translationLayerIfLoaded());
    // 5 pixels per point would make a Letter page 12 million pixels: √(4 000 000 / (612 × 792)) instead.
    EXPECT_EQ(host(0)->translationLayerSummary(), QStringLiteral("/tr3@2.9"));
    EXPECT_EQ(layers->cropsMade, 1);
    EXPECT_EQ(c->lastTranslationPaintPages, (std::set<int>{0, 1}));

    c->translationOverlay.reset();
    c->refreshTranslationLayersIfPagesChanged();
    EXPECT_EQ(host(0)->translationLayerIfLoaded(), nullptr);
    EXPECT_FALSE(c->lastTranslationPaintPages);
    PageTranslationLayers::install(nullptr);
}

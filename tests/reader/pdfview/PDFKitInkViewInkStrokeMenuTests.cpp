// Ink already on the pages: the long press (or, with the ink tool, the secondary click) that opens the ink stroke
// menu for the strokes under it, the menu's two commands, and the outline of handwriting a find hit lands on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ocr/StrokeRecognizerBackend.h"
#include "Quillar/reader/overlays/views/InkSearchOutline.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/pdfview/views/PageInkDocumentPaneSource.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;
using namespace quillar::sidecarfixture;
using namespace std::chrono_literals;
using Coordinator = PDFKitInkView::Coordinator;

namespace {

// A recogniser that answers every query with the given rectangles, at once or when the test says.
struct FakeRecognizer final : StrokeRecognizerBackend::Recognizer {
    std::vector<Rect> answer{Rect(10, 20, 60, 30)};
    bool deferred = false;
    int searches = 0;
    std::vector<std::function<void()>> pending;
    std::optional<std::string> signature() const override { return "fake-1"; }
    void searchRects(const Drawing&, const std::string&, const std::string&,
                     std::function<void(StrokeRecognizerBackend::Rects)> done) override {
        ++searches;
        if (deferred) pending.push_back([done, rects = answer] { done(rects); });
        else done(answer);
    }
};

struct SharedTime {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    SharedTime() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
    }
    ~SharedTime() {
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }
};

class InkStrokeMenuTest : public ::testing::Test {
protected:
    InkStrokeMenuTest() {
        c->pdfView = w.pane.get();
        c->inkDocument = std::make_shared<PageInkDocumentPaneSource>(document.get());
        c->bindInkSink();
        c->installPageGestures();
    }
    ~InkStrokeMenuTest() override {
        StrokeRecognizerBackend::install(nullptr);
        w.pane->setOverlayProvider(nullptr);
        time.queue->runPending();
        SoftDarkPDF::resetForTesting();
    }
    SoftDarkAwarePDFView& view() const { return static_cast<SoftDarkAwarePDFView&>(*w.pane); }
    void settle() {
        w.settle();
        time.queue->runPending();
    }
    void inkOn(int page, const Drawing& drawing) {
        document->changePage(page, drawing);
        time.queue->runPending();
    }
    void showOverlays() {
        c->installPageOverlaysIfNeeded();
        w.pane->setMinScaleFactor(0.1);
        w.pane->setScaleFactor(0.25);
        settle();
    }
    PageOverlayHost* host(int page) const {
        const auto found = c->overlayHostByPageIndex.find(page);
        return found == c->overlayHostByPageIndex.end() ? nullptr : found->second.data();
    }
    // A host point (page points, top left) of a page in the view.
    QPointF at(int page, QPointF p) const { return host(page)->mapToItem(w.pane.get(), p); }
    void longPress(QPointF p, PDFPointerDevice device) {
        PDFPointerEvent e;
        e.id = ++pointer;
        e.viewPoint = {p.x(), p.y()};
        e.time = time.clock->now();
        e.device = device;
        e.buttons = PDFPointerButtons::primary;
        w.pane->gestureArena().handle(e);
        time.clock->advance(600ms);
        w.pane->gestureArena().advance(time.clock->now());
        e.phase = PDFPointerPhase::released;
        e.time = time.clock->now();
        e.buttons = 0;
        w.pane->gestureArena().handle(e);
        time.queue->runPending();
    }
    std::size_t strokes(int page) const { return document->drawing(page).strokes().size(); }

    IsolatedAppFolders folders;
    SharedTime time;
    PDFPaneWindow w{std::make_unique<SoftDarkAwarePDFView>(), PDFPaneTestDocuments::textPages(3), 800, 600};
    std::unique_ptr<PageInkDocument> document = std::make_unique<PageInkDocument>(
        "F", std::nullopt, "D", InkStore::Variant::pdf,
        PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                  .executor = [](std::function<void()>) {},  // saves never run
                                  .clock = time.clock});
    std::shared_ptr<Coordinator> c = std::make_shared<Coordinator>();
    std::uint64_t pointer = 10;
};

}  // namespace

TEST_F(InkStrokeMenuTest, ATouchLongPressTargetsEveryStrokeUnderItAndAMouseOneNothing) {
    // Two strokes overlap at x 100–114; the third lies far right. Ink input is off.
    inkOn(0, drawingOf({strokeAt(100), strokeAt(104), strokeAt(400)}));
    showOverlays();
    ASSERT_TRUE(host(0));

    longPress(at(0, {108, 5}), PDFPointerDevice::mouse);
    EXPECT_FALSE(c->inkMenuTarget);
    EXPECT_FALSE(view().selectionMenuOpen());

    longPress(at(0, {108, 5}), PDFPointerDevice::touchScreen);
    ASSERT_TRUE(c->inkMenuTarget);
    EXPECT_EQ(c->inkMenuTarget->pageIndex, 0);
    EXPECT_EQ(c->inkMenuTarget->strokeIndices, (std::vector<int>{0, 1}));
    EXPECT_EQ(view().openMenuIdentifier(), Coordinator::inkStrokeMenuIdentifier);
    view().closeSelectionMenu();

    // 24 points of slack, no more; no menu away from ink.
    EXPECT_EQ(c->inkStrokesHit(at(0, {400 + 10 + 23, 5}))->strokeIndices, (std::vector<int>{2}));
    EXPECT_FALSE(c->inkStrokesHit(at(0, {400 + 10 + 40, 5})));
}

TEST_F(InkStrokeMenuTest, DeletingKeepsTheOtherStrokesInOrderAndClearingEmptiesThePage) {
    const Drawing drawing = drawingOf({strokeAt(100), strokeAt(104), strokeAt(200), strokeAt(300)});
    inkOn(0, drawing);
    c->deleteInkStrokes({0, 2}, 0);
    time.queue->runPending();
    ASSERT_EQ(strokes(0), 2u);
    EXPECT_EQ(document->drawing(0).strokes()[0], drawing.strokes()[1]);
    EXPECT_EQ(document->drawing(0).strokes()[1], drawing.strokes()[3]);
    c->clearInkPage(0);
    time.queue->runPending();
    EXPECT_EQ(strokes(0), 0u);
}

TEST_F(InkStrokeMenuTest, WithTheInkToolASecondaryClickOnHandwritingOpensTheStrokeMenu) {
    inkOn(0, drawingOf({strokeAt(100)}));
    showOverlays();
    c->inkEnabled = c->acceptsInkInput = true;
    EXPECT_FALSE(c->pointerContextMenu(at(0, {105, 5}))) << "no context menu with the ink tool";
    EXPECT_EQ(view().openMenuIdentifier(), Coordinator::inkStrokeMenuIdentifier);
    ASSERT_TRUE(view().openSelectionMenu());
    EXPECT_EQ(view().openSelectionMenu()->entries().front().shortcuts,
              (std::vector<std::string>{"Delete", "Backspace"}));
}

TEST_F(InkStrokeMenuTest, TheSameSearchOfAnUnchangedPageRecognisesOnceAndAnyRewriteAgain) {
    auto recognizer = std::make_shared<FakeRecognizer>();
    StrokeRecognizerBackend::install(recognizer);
    inkOn(0, drawingOf({strokeAt(100), strokeAt(200)}));
    showOverlays();

    c->showInkSearchHit("word", 0);
    c->showInkSearchHit("word", 0);
    EXPECT_EQ(recognizer->searches, 1);
    ASSERT_TRUE(c->inkSearchHighlight);
    EXPECT_EQ(c->inkSearchHighlight->parentItem(), host(0));
    EXPECT_EQ(c->inkSearchHighlight->rects(), (std::vector<Rect>{Rect(4, 16, 72, 38)}));

    // The same count of strokes in other places (a lasso move): the outline is found again.
    inkOn(0, drawingOf({strokeAt(150), strokeAt(250)}));
    c->showInkSearchHit("word", 0);
    EXPECT_EQ(recognizer->searches, 2);
    inkOn(0, drawingOf({strokeAt(150), strokeAt(250), strokeAt(300)}));
    c->showInkSearchHit("word", 0);
    EXPECT_EQ(recognizer->searches, 3);
    c->showInkSearchHit("other", 0);
    EXPECT_EQ(recognizer->searches, 4);

    c->clearInkSearchHighlight();
    EXPECT_FALSE(c->inkSearchHighlight);
}

TEST_F(InkStrokeMenuTest, AFarPageIsOutlinedOnceItsHostExistsAndASecondHitCancelsTheFirst) {
    auto recognizer = std::make_shared<FakeRecognizer>();
    StrokeRecognizerBackend::install(recognizer);
    inkOn(2, drawingOf({strokeAt(100)}));
    inkOn(1, drawingOf({strokeAt(100)}));

    // No host yet: the search waits for it and draws once it is there.
    c->showInkSearchHit("word", 2);
    EXPECT_FALSE(c->inkSearchHighlight);
    time.queue->advance(300ms);
    EXPECT_FALSE(c->inkSearchHighlight);
    showOverlays();
    time.queue->advance(150ms);
    ASSERT_TRUE(c->inkSearchHighlight);
    EXPECT_EQ(c->inkSearchHighlight->parentItem(), host(2));

    // While the first hit is still being recognised a second one arrives: only the second is outlined.
    recognizer->deferred = true;
    c->showInkSearchHit("first", 1);
    EXPECT_FALSE(c->inkSearchHighlight) << "the earlier outline goes at once";
    c->showInkSearchHit("second", 2);
    ASSERT_EQ(recognizer->pending.size(), 2u);
    recognizer->pending[1]();
    recognizer->pending[0]();
    time.queue->runPending();
    ASSERT_TRUE(c->inkSearchHighlight);
    EXPECT_EQ(c->inkSearchHighlight->parentItem(), host(2));
    EXPECT_EQ(c->inkSearchCache->key.query, "second");
}

TEST_F(InkStrokeMenuTest, WithoutARecogniserThePageIsShownWithoutOutline) {
    inkOn(2, drawingOf({strokeAt(100)}));
    showOverlays();
    w.pane->setScaleFactor(1);
    settle();
    c->showInkSearchHit("word", 2);
    settle();
    EXPECT_FALSE(c->inkSearchHighlight);
    EXPECT_EQ(w.pane->currentPageIndex(), 2);
}

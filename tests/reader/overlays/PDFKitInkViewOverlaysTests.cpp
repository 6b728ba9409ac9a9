// Free-text labels, sticky-note glyphs and area highlights of a pane, driven through its gesture arena with a manual
// clock: labels placed and hidden, boxes and glyphs hit, dragged and dropped; notes placed and opened; area
// highlights created with a rubber band, selected with their outline and bar, recoloured, moved, resized and undone.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/views/DashedRoundedFrame.h"
#include "Quillar/reader/overlays/RectHighlightGeometry.h"
#include "Quillar/reader/overlays/views/FreeTextLabel.h"
#include "Quillar/reader/overlays/views/RectHighlightActionBar.h"
#include "Quillar/reader/overlays/views/RectHighlightEditOverlay.h"
#include "Quillar/reader/overlays/views/StickyGlyphImages.h"
#include "Quillar/reader/overlays/views/StickyGlyphView.h"
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/pdfview/views/AnnotationDocumentPaneSource.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/views/PointerContextMenu.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

using EditableAnnotations = PaneAnnotationsFake;

TextAnnotation annotation(std::string id, AnnotationKind kind, Rect rect, int page = 1) {
    TextAnnotation a;
    a.id = std::move(id);
    a.kind = kind;
    a.positions = {AnnotationPosition::fromRect(rect, page)};
    a.color = {255, 230, 0};
    return a;
}

TextAnnotation sticky(std::string id, Point point, int page = 1) {
    TextAnnotation a = annotation(std::move(id), AnnotationKind::stickyNote, Rect(point.x, point.y, 0, 0), page);
    a.comment = "a note";
    return a;
}

TextAnnotation freeText(std::string id, Rect rect, std::optional<double> rotation = std::nullopt) {
    TextAnnotation a = annotation(std::move(id), AnnotationKind::freeText, rect);
    a.text = "A label";
    a.rotation = rotation;
    a.color = {20, 40, 200};
    return a;
}

Rect frameOf(const QQuickItem& item) { return Rect(item.x(), item.y(), item.width(), item.height()); }

class PDFKitInkViewOverlays : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view = std::make_unique<SoftDarkAwarePDFView>();
        view->setSize({700, 900});
        view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(2)));
        coordinator = std::make_shared<PDFKitInkView::Coordinator>();
        coordinator->pdfView = view.get();
        coordinator->annotationDocument = annotations;
        coordinator->acceptsInkInput = true;
        coordinator->onStickyTap = [this](const std::string& id) { opened.push_back(id); };
        coordinator->onStickyPlace = [this](int page, Point p) { placed.emplace_back(page, p); };
        coordinator->onRectHighlight = [this](int page, Rect r) { created.emplace_back(page, r); };
        coordinator->installPageTap();
        coordinator->installPageGestures();
        queue->runPending();
    }
    void TearDown() override {
        coordinator.reset();
        view.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }

    QPointF at(Point pagePoint, int page = 0) const { return *view->convertFromPage(pagePoint, page); }
    Point pageOf(QPointF viewPoint, int page = 0) const { return *view->convertToPage(viewPoint, page); }
    PDFPointerEvent event(PDFPointerPhase phase, QPointF p) {
        PDFPointerEvent e;
        e.id = pointer;
        e.phase = phase;
        e.viewPoint = {p.x(), p.y()};
        e.time = clock->now();
        e.buttons = phase == PDFPointerPhase::released ? 0 : PDFPointerButtons::primary;
        return e;
    }
    void press(QPointF p) {
        ++pointer;
        view->gestureArena().handle(event(PDFPointerPhase::pressed, p));
    }
    void moveTo(QPointF p) {
        clock->advance(16ms);
        view->gestureArena().handle(event(PDFPointerPhase::moved, p));
    }
    void release(QPointF p) {
        clock->advance(16ms);
        view->gestureArena().handle(event(PDFPointerPhase::released, p));
    }
    void settle() {
        clock->advance(PDFPaneDefaults::multiTapInterval + 50ms);
        view->gestureArena().advance(clock->now());
        queue->runPending();
    }
    void click(QPointF p) {
        press(p);
        release(p);
        settle();
    }
    // A drag from `from` by `by` in steps of at most 4 points, as a hand moves.
    void drag(QPointF from, QPointF by) {
        press(from);
        moveBy(from, by);
        release(from + by);
        settle();
    }
    void moveBy(QPointF from, QPointF by) {
        const int steps = std::max(4, int(std::ceil(std::hypot(by.x(), by.y()) / 4)));
        for (int step = 1; step <= steps; ++step) moveTo(from + by * step / double(steps));
    }
    // An edit drag: it begins once the pointer has gone 10 points and holds what lay under it then; the part held
    // then moves by `by`.
    void editDrag(QPointF from, QPointF by) {
        const double length = std::hypot(by.x(), by.y());
        const QPointF lead = by * (PDFPaneDefaults::panThreshold / length);
        press(from);
        moveTo(from + lead / 2);
        moveTo(from + lead);
        moveBy(from + lead, by);
        release(from + lead + by);
        settle();
    }
    // A press held long enough for the area highlight tool, then dragged by (dx, dy) and lifted.
    void holdAndDrag(QPointF from, QPointF by) {
        press(from);
        clock->advance(400ms);
        view->gestureArena().advance(clock->now());
        for (int step = 1; step <= 4; ++step) moveTo(from + by * step / 4.0);
        release(from + by);
        settle();
    }
    void sync() { coordinator->syncStickyOverlays(); }
    FreeTextLabel* label(const std::string& id) { return coordinator->freeTextOverlayByID.at(id).data(); }
    StickyGlyphView* glyph(const std::string& id) { return coordinator->stickyOverlayByID.at(id).data(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<EditableAnnotations> annotations = std::make_shared<EditableAnnotations>();
    std::unique_ptr<SoftDarkAwarePDFView> view;
    std::shared_ptr<PDFKitInkView::Coordinator> coordinator;
    std::vector<std::string> opened;
    std::vector<std::pair<int, Point>> placed;
    std::vector<std::pair<int, Rect>> created;
    std::uint64_t pointer = 100;
};

}  // namespace

// ---- free text

TEST_F(PDFKitInkViewOverlays, FreeTextLabelsFollowThePageAndMarkupHiding) {
    annotations->annotations = {freeText("plain", Rect(100, 600, 200, 40)),
                                freeText("turned", Rect(100, 400, 200, 40), -90)};
    sync();
    FreeTextLabel* plain = label("plain");
    ASSERT_TRUE(plain && plain->isVisible());
    EXPECT_NEAR(plain->fontSize(), 14 * view->scaleFactor(), 1e-6) << "no font size: 14 pt times the zoom";
    EXPECT_NEAR(plain->width(), 200 * view->scaleFactor(), 1e-6);
    EXPECT_EQ(plain->text(), "A label");
    EXPECT_EQ(plain->color(), QColor(20, 40, 200));
    EXPECT_EQ(plain->z(), 8000);
    EXPECT_DOUBLE_EQ(label("turned")->rotation(), -270) << "-90 degrees shown as 270, turned the other way";
    const QPointF centre = at({200, 420});
    EXPECT_NEAR(label("turned")->x() + label("turned")->width() / 2, centre.x(), 1e-6);

    coordinator->annotationsHidden = true;
    coordinator->annotationHideOptions = AnnotationHideOptions{AnnotationHideOptions::markup};
    sync();
    EXPECT_TRUE(coordinator->freeTextOverlayByID.empty());
    coordinator->annotationsHidden = false;
    sync();
    EXPECT_EQ(coordinator->freeTextOverlayByID.size(), 2u);
}

TEST_F(PDFKitInkViewOverlays, FreeTextHitsTheSmallerBoxAndNeverOnePendingDeletion) {
    annotations->annotations = {freeText("big", Rect(100, 500, 300, 100)), freeText("small", Rect(150, 520, 60, 30))};
    EXPECT_EQ(coordinator->freeTextHit(at({160, 530}))->id, "small");
    EXPECT_EQ(coordinator->freeTextHit(at({380, 590}))->id, "big");
    coordinator->pendingDeletedAnnotationIDs = {"small"};
    EXPECT_EQ(coordinator->freeTextHit(at({160, 530}))->id, "big");
    EXPECT_FALSE(coordinator->freeTextHit(at({500, 200})));
}

TEST_F(PDFKitInkViewOverlays, FreeTextDragsLandFlushWithTheEdgeAndShortOrCancelledOnesStoreNothing) {
    annotations->annotations = {freeText("box", Rect(300, 500, 100, 40))};
    sync();
    const double scale = view->scaleFactor();

    // 4 points: the drag begins (the preview shows) but the box stays.
    drag(at({320, 520}), QPointF(4, 0));
    EXPECT_TRUE(annotations->edits.empty());
    EXPECT_FALSE(coordinator->freeTextDragPreview);
    EXPECT_TRUE(label("box")->isVisible()) << "the render pass that ends the drag shows the label again";

    // Cancelled half way (the recogniser is switched off under the finger).
    press(at({320, 520}));
    moveTo(at({320, 520}) + QPointF(40, 0));
    EXPECT_TRUE(coordinator->freeTextDragPreview);
    EXPECT_FALSE(label("box")->isVisible()) << "the preview stands in for the label";
    coordinator->stickyDragPan->setEnabled(false);
    coordinator->stickyDragPan->setEnabled(true);
    release(at({360, 520}));
    settle();
    EXPECT_TRUE(annotations->edits.empty());

    // Far past the right edge: flush with it.
    drag(at({320, 520}), QPointF(600 * scale, 0));
    ASSERT_EQ(annotations->edits, (std::vector<std::string>{"positions box"}));
    const AnnotationPosition stored = annotations->find("box")->positions.front();
    const Rect page = view->pageGeometry(0)->cropBox();
    EXPECT_NEAR(stored.bottomRight.x, page.maxX(), 0.01);
    EXPECT_NEAR(stored.topLeft.x, page.maxX() - 100, 0.01);
    EXPECT_NEAR(stored.topLeft.y, 540, 0.02);
    EXPECT_EQ(stored.page, 1);
    EXPECT_TRUE(label("box")->isVisible());
}

// ---- sticky notes

TEST_F(PDFKitInkViewOverlays, StickyDragsOpenUnderSixPointsMoveFromSixAndNeitherWhenCancelled) {
    annotations->annotations = {sticky("n", {200, 600})};
    sync();
    const QPointF centre = frameOf(*glyph("n")).size.width > 0
                               ? QPointF(glyph("n")->x() + glyph("n")->width() / 2,
                                         glyph("n")->y() + glyph("n")->height() / 2)
                               : QPointF();

    drag(centre, QPointF(5, 0));
    EXPECT_EQ(opened, (std::vector<std::string>{"n"}));
    EXPECT_TRUE(annotations->edits.empty());
    EXPECT_EQ(glyph("n")->z(), 9000);

    press(centre);
    moveTo(centre + QPointF(20, 0));
    EXPECT_EQ(glyph("n")->z(), 10000) << "raised while dragged";
    sync();
    EXPECT_NEAR(glyph("n")->x() + glyph("n")->width() / 2, centre.x() + 20, 1e-6) << "stays under the finger";
    coordinator->stickyDragPan->setEnabled(false);
    coordinator->stickyDragPan->setEnabled(true);
    release(centre + QPointF(20, 0));
    settle();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(annotations->edits.empty());
    EXPECT_NEAR(glyph("n")->x() + glyph("n")->width() / 2, centre.x(), 1e-6) << "back at its place";

    drag(centre, QPointF(6, 0));
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(annotations->edits, (std::vector<std::string>{"sticky n"}));
    const Point moved = annotations->find("n")->positions.front().topLeft;
    EXPECT_NEAR(moved.x, pageOf(centre + QPointF(6, 0)).x, 1e-6);
    EXPECT_EQ(annotations->find("n")->positions.front().page, 1);
}

TEST_F(PDFKitInkViewOverlays, AStickyDroppedBelowItsPageLandsOnTheLowerEdge) {
    annotations->annotations = {sticky("n", {300, 40})};
    sync();
    const QPointF centre(glyph("n")->x() + glyph("n")->width() / 2, glyph("n")->y() + glyph("n")->height() / 2);
    drag(centre, QPointF(0, 120));
    ASSERT_EQ(annotations->edits.size(), 1u);
    const AnnotationPosition stored = annotations->find("n")->positions.front();
    EXPECT_EQ(stored.page, 1);
    EXPECT_DOUBLE_EQ(stored.topLeft.y, view->pageGeometry(0)->cropBox().minY());
    EXPECT_NEAR(stored.topLeft.x, 300, 0.5);
}

TEST_F(PDFKitInkViewOverlays, PlacementTapsReportPagePointsAndATapOnAGlyphOpensIt) {
    annotations->annotations = {sticky("n", {200, 600})};
    coordinator->stickyPlacementEnabled = true;
    sync();
    click(at({400, 300}, 1));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 2) << "page numbers count from 1";
    EXPECT_NEAR(placed[0].second.x, 400, 1e-6);
    EXPECT_NEAR(placed[0].second.y, 300, 1e-6) << "page space, y up";

    click(at({200, 600}));
    EXPECT_EQ(placed.size(), 1u);
    EXPECT_EQ(opened, (std::vector<std::string>{"n"}));
}

TEST_F(PDFKitInkViewOverlays, GlyphsKeepTheirLeastSizeShareImagesAndFilterNotesOncePerRevision) {
    annotations->annotations = {sticky("a", {200, 600}), sticky("b", {400, 600})};
    view->setScaleFactor(0.5);
    sync();
    EXPECT_GE(glyph("a")->width(), 38);
    EXPECT_GE(glyph("a")->height(), 42);
    view->setScaleFactor(4);
    view->goTo(Rect(150, 550, 100, 100), 0);
    sync();
    EXPECT_NEAR(glyph("a")->width(), 30 * 4, 1e-6);
    EXPECT_NEAR(glyph("a")->height(), 34 * 4, 1e-6);
    EXPECT_EQ(glyph("a")->image().cacheKey(), glyph("b")->image().cacheKey()) << "one image per colour";
    EXPECT_EQ(StickyGlyphImages::key({255, 230, 0}, 2.0), "255-230-0@2.0");
    EXPECT_NE(StickyGlyphImages::key({255, 230, 0}, 1.5), StickyGlyphImages::key({255, 230, 0}, 2.0));

    const int reads = annotations->liveReads;
    sync();
    sync();
    EXPECT_EQ(annotations->liveReads - reads, 2) << "only the free-text pass reads the list again";
    ++annotations->currentRevision;
    sync();
    EXPECT_EQ(annotations->liveReads - reads, 4);

    coordinator->annotationsHidden = true;
    coordinator->annotationHideOptions = AnnotationHideOptions{AnnotationHideOptions::sticky};
    sync();
    EXPECT_TRUE(coordinator->stickyOverlayByID.empty());
}

// ---- area highlights

TEST_F(PDFKitInkViewOverlays, AreaPressesMakeTheDefaultBoxOrTheDraggedOneAndSelectIt) {
    coordinator->rectHighlightEnabled = true;
    const double scale = view->scaleFactor();
    const QPointF centre = at({300, 400});

    holdAndDrag(centre, QPointF(10, 0));  // under 16 points: still the default box, around the start
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].first, 1);
    EXPECT_NEAR(created[0].second.width(), 140 / scale, 1e-6);
    EXPECT_NEAR(created[0].second.height(), 100 / scale, 1e-6);
    EXPECT_NEAR(created[0].second.midX(), 300, 1e-6);
    EXPECT_NEAR(created[0].second.midY(), 400, 1e-6);
    ASSERT_EQ(annotations->annotations.size(), 1u);
    const TextAnnotation& made = annotations->annotations[0];
    EXPECT_EQ(made.kind, AnnotationKind::highlight);
    EXPECT_EQ(made.id, QString::fromStdString(made.id).toLower().toStdString());
    EXPECT_EQ(coordinator->selectedRectHighlightID, made.id);
    ASSERT_TRUE(coordinator->rectEditOverlay && coordinator->rectActionBar);
    EXPECT_TRUE(coordinator->rectActionBar->isVisible());
    EXPECT_FALSE(coordinator->rectRubberBand) << "the band goes with the gesture";

    // A press on an existing area highlight starts nothing.
    holdAndDrag(centre, QPointF(60, 60));
    EXPECT_EQ(created.size(), 1u);

    // Dragged off the page's bottom left: shifted and cut to the page.
    holdAndDrag(at({100, 120}), QPointF(-400, 400));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_DOUBLE_EQ(created[1].second.minX(), 0);
    EXPECT_DOUBLE_EQ(created[1].second.minY(), 0);
    const AnnotationPosition stored = annotations->annotations.back().positions.front();
    EXPECT_EQ(stored.page, 1);
    EXPECT_DOUBLE_EQ(stored.topLeft.y, std::round(created[1].second.maxY() * 100) / 100);
}

TEST_F(PDFKitInkViewOverlays, TheSelectionHidesWithMarkupTakesNewColoursAndEndsOnATapElsewhere) {
    annotations->annotations = {annotation("area", AnnotationKind::image, Rect(200, 300, 200, 150))};
    coordinator->selectedRectHighlightID = "area";
    coordinator->refreshRectEditOverlay();
    ASSERT_TRUE(coordinator->rectEditOverlay && coordinator->rectActionBar);
    const QRectF outline(coordinator->rectEditOverlay->position(), coordinator->rectEditOverlay->size());
    EXPECT_NEAR(outline.left(), at({200, 450}).x(), 1e-6);
    EXPECT_EQ(coordinator->rectActionBar->y(), outline.top() - 48) << "above the outline";
    EXPECT_EQ(coordinator->rectEditOverlay->borderColor(), QColor(255, 230, 0));

    coordinator->annotationsHidden = true;
    coordinator->annotationHideOptions = AnnotationHideOptions{AnnotationHideOptions::markup};
    sync();
    EXPECT_FALSE(coordinator->rectEditOverlay->isVisible());
    EXPECT_FALSE(coordinator->rectActionBar->isVisible());
    EXPECT_EQ(coordinator->selectedRectHighlightID, "area");
    coordinator->annotationsHidden = false;
    sync();
    EXPECT_TRUE(coordinator->rectActionBar->isVisible());

    // Recoloured from the bar's palette: still selected, outlined in the new colour.
    PDFPaneMenu menu = coordinator->rectColorMenu(annotations->annotations[0]);
    const PDFPaneMenuEntry* blue = menu.find("color.blue");
    ASSERT_TRUE(blue && blue->action);
    EXPECT_TRUE(menu.find("color.yellow")->on);
    blue->action();
    EXPECT_EQ(coordinator->selectedRectHighlightID, "area");
    EXPECT_EQ(coordinator->rectEditOverlay->borderColor(), QColor(100, 181, 246));

    click(at({500, 100}));
    EXPECT_FALSE(coordinator->selectedRectHighlightID);
    EXPECT_FALSE(coordinator->rectEditOverlay);
}

TEST_F(PDFKitInkViewOverlays, DeleteKeysAndTheBarRemoveTheSelectedArea) {
    annotations->annotations = {annotation("area", AnnotationKind::image, Rect(200, 300, 200, 150))};
    std::vector<std::string> deleted;
    coordinator->onExternalAnnotationDelete = [&](const std::vector<std::string>& ids) { deleted = ids; };
    coordinator->selectedRectHighlightID = "area";
    coordinator->refreshRectEditOverlay();
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &backspace);
    EXPECT_EQ(deleted, (std::vector<std::string>{"area"}));
    EXPECT_FALSE(coordinator->selectedRectHighlightID);

    deleted.clear();
    coordinator->pendingDeletedAnnotationIDs.clear();
    coordinator->selectedRectHighlightID = "area";
    coordinator->refreshRectEditOverlay();
    RectHighlightActionBar& bar = *coordinator->rectActionBar;
    EXPECT_TRUE(bar.click(bar.deleteButtonFrame().center()));
    EXPECT_EQ(deleted, (std::vector<std::string>{"area"}));
}

TEST_F(PDFKitInkViewOverlays, EditDragsMoveResizeFlipAndHideTheDrawnMarkMeanwhile) {
    annotations->annotations = {annotation("area", AnnotationKind::highlight, Rect(200, 300, 200, 150))};
    const double scale = view->scaleFactor();

    // A drag inside an unselected one selects and moves it; meanwhile the drawn mark is hidden and the outline filled.
    const QPointF inside = at({300, 400});
    press(inside);
    moveTo(inside + QPointF(5, 0));
    moveTo(inside + QPointF(10, 0));
    moveBy(inside + QPointF(10, 0), QPointF(40, 0));
    EXPECT_EQ(coordinator->selectedRectHighlightID, "area");
    EXPECT_TRUE(coordinator->rectEditOverlay->showsFill());
    EXPECT_TRUE(view->markLayer()->snapshot()->hiddenMarkNames().count("lexomir.annotationId:area"));
    EXPECT_FALSE(coordinator->rectActionBar->isVisible());
    EXPECT_NEAR(coordinator->rectEditOverlay->x(), at({200, 450}).x() + 40, 1e-6) << "the outline follows";
    EXPECT_DOUBLE_EQ(annotations->find("area")->positions.front().topLeft.x, 200) << "stored only on release";
    release(inside + QPointF(50, 0));
    settle();
    const Rect stored = annotations->find("area")->positions.front().rect();
    EXPECT_NEAR(stored.minX(), 200 + 40 / scale, 0.01);
    EXPECT_NEAR(stored.width(), 200, 0.01);
    EXPECT_EQ(coordinator->selectedRectHighlightID, "area");
    EXPECT_TRUE(view->markLayer()->snapshot()->hiddenMarkNames().empty()) << "drawn again at its new place";
    EXPECT_TRUE(coordinator->rectActionBar->isVisible());
    EXPECT_FALSE(coordinator->rectEditOverlay->showsFill());

    // The top-left handle dragged 300 points right passes the right edge: the rectangle flips.
    editDrag(at({stored.minX(), stored.maxY()}), QPointF(300 * scale, 0));
    const Rect flipped = annotations->find("area")->positions.front().rect();
    EXPECT_NEAR(flipped.minX(), stored.maxX(), 0.02);
    EXPECT_NEAR(flipped.width(), 100, 0.02);
    EXPECT_NEAR(flipped.height(), 150, 0.02);

    // A move is held inside the page; a resize stops at 16 x 16.
    editDrag(at({flipped.midX(), flipped.midY()}), QPointF(1000, 0));
    EXPECT_NEAR(annotations->find("area")->positions.front().bottomRight.x, view->pageGeometry(0)->cropBox().maxX(),
                0.01);
    const Rect held = annotations->find("area")->positions.front().rect();
    editDrag(at({held.maxX(), held.minY()}), QPointF(-(held.width() - 4) * scale, -(held.height() - 4) * scale));
    const Rect small = annotations->find("area")->positions.front().rect();
    EXPECT_NEAR(small.width(), 16, 0.01);
    EXPECT_NEAR(small.height(), 16, 0.01);
}

// ---- the pointer context menu

TEST_F(PDFKitInkViewOverlays, ThePointerContextMenuIsAttachedOnceAndOpensStickyNotes) {
    EXPECT_TRUE(view->contextMenuAttached());
    PointerContextMenu* menu = PointerContextMenu::of(*view);
    ASSERT_TRUE(menu);
    EXPECT_EQ(PointerContextMenu::attached(*view, {}), menu);

    annotations->annotations = {sticky("n", {200, 600})};
    sync();
    emit view->contextMenuRequested(at({200, 600}));
    EXPECT_EQ(opened, (std::vector<std::string>{"n"}));
    // White space and no selection: the page's menu, and nothing gets selected.
    EXPECT_TRUE(menu->requestMenu(at({400, 200})));
    EXPECT_FALSE(view->hasSelection());
    view->closeSelectionMenu();
    // On a word: the word becomes the selection and its menu opens.
    const auto page = view->document()->page(0);
    const auto start = page.text().characters.find(u"bravo");
    const Rect word = page.selection(platform::PDFTextRange{start, 5})->bounds(0);
    EXPECT_TRUE(menu->requestMenu(at({word.midX(), word.midY()})));
    EXPECT_EQ(view->selectedText(), "bravo");
    EXPECT_TRUE(view->selectionMenuOpen());
    view->closeSelectionMenu();
    // With the sticky-note tool armed nothing is offered at all.
    coordinator->stickyPlacementEnabled = true;
    emit view->contextMenuRequested(at({200, 600}));
    EXPECT_EQ(opened.size(), 1u);
}

// ---- over a real annotation document

class AreaHighlightUndo : public AnnotationDocumentTest {};

TEST_F(AreaHighlightUndo, OneUndoRestoresAMovedAreaHighlight) {
    auto document = makeDocument("F", paperPDF());
    load(*document);
    document->insertAnnotation(::annotation("area", AnnotationKind::highlight, Rect(200, 300, 200, 150)), false, false);
    drain();

    SoftDarkAwarePDFView view;
    view.setSize(QSizeF(700, 900));
    view.setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(1)));
    auto c = std::make_shared<PDFKitInkView::Coordinator>();
    c->pdfView = &view;
    c->acceptsInkInput = true;
    c->annotationDocument = std::make_shared<AnnotationDocumentPaneSource>(document.get());
    c->selectedRectHighlightID = "area";
    c->commitRectEdit("area", AnnotationPosition::fromRect(Rect(250, 300, 200, 150), 1));
    drain();
    EXPECT_DOUBLE_EQ(document->liveAnnotations().front().positions.front().topLeft.x, 250);
    EXPECT_EQ(c->selectedRectHighlightID, "area");

    bool undone = false;
    document->undo([&] { undone = true; });
    drain();
    EXPECT_TRUE(undone);
    EXPECT_DOUBLE_EQ(document->liveAnnotations().front().positions.front().topLeft.x, 200);
}

TEST(PointerContextMenu, SecondaryClicksAndTheMenuKeyAskTheProviderAtTheirPoint) {
    SoftDarkAwarePDFView view;
    view.setSize({400, 300});
    EXPECT_FALSE(view.contextMenuAttached());
    std::vector<QPointF> asked;
    PointerContextMenu* menu = PointerContextMenu::attached(view, [&](QPointF p) -> std::optional<PDFPaneMenu> {
        asked.push_back(p);
        return std::nullopt;
    });
    ASSERT_TRUE(menu);
    EXPECT_TRUE(view.contextMenuAttached());
    emit view.contextMenuRequested(QPointF(30, 40));
    QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &menuKey);
    EXPECT_EQ(asked, (std::vector<QPointF>{QPointF(30, 40), QPointF(200, 150)})) << "the key opens at the centre";
    EXPECT_FALSE(view.selectionMenuOpen()) << "no menu from the provider, none shown";
}

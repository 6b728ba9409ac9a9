// Taps on the pages of a pane, replayed on its gesture arena with a manual clock: plain taps and selection dismissal,
// the annotation menu opened by a click on a mark, the gesture arbitration with the recognisers of later features,
// and copying annotations and selections with their pages.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <chrono>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/models/ReaderStatusRelay.h"
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/gestures/PDFLongPressRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

// A coordinator whose later features find what the test puts under the point.
class FactCoordinator final : public PDFKitInkView::Coordinator {
public:
    std::function<bool(QPointF)> sticky, area, actionBar;
    bool stickyNoteAt(QPointF p) const override { return sticky && sticky(p); }
    bool rectHighlightAt(QPointF p) const override { return area && area(p); }
    bool isPointInRectActionBar(QPointF p) const override { return actionBar && actionBar(p); }
};

TextAnnotation mark(std::string id, AnnotationKind kind, Rect rect, std::string text = "marked words", int page = 1) {
    TextAnnotation a;
    a.id = std::move(id);
    a.kind = kind;
    a.positions = {AnnotationPosition::fromRect(rect, page)};
    a.text = std::move(text);
    a.color = {255, 230, 0};
    return a;
}

class PDFKitInkViewPageTaps : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view = std::make_unique<SoftDarkAwarePDFView>();
        view->setSize({600, 800});
        view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(2)));
        coordinator = std::make_shared<FactCoordinator>();
        coordinator->pdfView = view.get();
        coordinator->annotationDocument = annotations;
        coordinator->acceptsInkInput = true;
        coordinator->onPageTap = [this](ReaderPageTap tap) { taps.push_back(tap); };
        coordinator->installPageTap();
        coordinator->installPageGestures();
        coordinator->installCopyHooks(*view);
        queue->runPending();
    }
    void TearDown() override {
        coordinator.reset();
        view.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
        CitationCopier::install(nullptr);
    }

    QPointF at(Point pagePoint, int page = 0) const { return *view->convertFromPage(pagePoint, page); }
    PDFPointerEvent event(PDFPointerPhase phase, QPointF p, unsigned buttons = PDFPointerButtons::primary) {
        PDFPointerEvent e;
        e.id = pointer;
        e.phase = phase;
        e.viewPoint = {p.x(), p.y()};
        e.time = clock->now();
        e.buttons = buttons;
        return e;
    }
    void press(QPointF p, unsigned buttons = PDFPointerButtons::primary) {
        ++pointer;
        view->gestureArena().handle(event(PDFPointerPhase::pressed, p, buttons));
    }
    void release(QPointF p) {
        clock->advance(50ms);
        view->gestureArena().handle(event(PDFPointerPhase::released, p, 0));
    }
    // A click, then the time a double click would have taken.
    void click(QPointF p, unsigned buttons = PDFPointerButtons::primary) {
        press(p, buttons);
        release(p);
        settle();
    }
    void settle() {
        clock->advance(PDFPaneDefaults::multiTapInterval + 50ms);
        view->gestureArena().advance(clock->now());
        queue->runPending();
    }
    double seconds() const { return std::chrono::duration<double>(clock->now().time_since_epoch()).count(); }
    // "alpha bravo charlie" of the first line of page 1.
    void selectFirstWords() {
        const auto page = view->document()->page(0);
        const auto start = page.text().characters.find(u"alpha bravo charlie");
        view->setCurrentSelection(page.selection(platform::PDFTextRange{start, 19}));
        ASSERT_TRUE(view->hasSelection());
    }
    QRectF selectionRect() const {
        const auto& selection = *view->currentSelection();
        return *view->convertFromPage(selection.bounds(0), 0);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<PaneAnnotationsFake> annotations = std::make_shared<PaneAnnotationsFake>();
    std::unique_ptr<SoftDarkAwarePDFView> view;
    std::shared_ptr<FactCoordinator> coordinator;
    std::vector<ReaderPageTap> taps;
    std::uint64_t pointer = 100;
};

}  // namespace

TEST_F(PDFKitInkViewPageTaps, TapsNearTheSelectionKeepItAndFartherOnesPutItAway) {
    selectFirstWords();
    const QRectF line = selectionRect();
    click({line.center().x(), line.top() - 10});
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(view->hasSelection());

    click({line.center().x(), line.top() - 30});
    EXPECT_EQ(taps, (std::vector<ReaderPageTap>{ReaderPageTap::putSelectionAway}));
    EXPECT_FALSE(view->hasSelection());

    // Without a selection a tap is plain; the secondary button is no page tap.
    click({300, 500});
    click({300, 500}, PDFPointerButtons::secondary);
    EXPECT_EQ(taps, (std::vector<ReaderPageTap>{ReaderPageTap::putSelectionAway, ReaderPageTap::plain}));
}

TEST_F(PDFKitInkViewPageTaps, TapsThatStopAScrollOrMeetANewSelectionReportNothing) {
    coordinator->lastScrollMotion = seconds() - 0.14;
    click({300, 500});
    EXPECT_TRUE(taps.empty());
    coordinator->lastScrollMotion = seconds() - 0.16;
    click({300, 500});
    EXPECT_EQ(taps, (std::vector<ReaderPageTap>{ReaderPageTap::plain}));

    // A selection that appears while the finger is down is left alone and nothing is reported.
    taps.clear();
    press({300, 500});
    selectFirstWords();
    release({300, 500});
    settle();
    EXPECT_TRUE(taps.empty());
    EXPECT_TRUE(view->hasSelection());
}

TEST_F(PDFKitInkViewPageTaps, AClickOnAMarkOpensItsMenu) {
    annotations->annotations = {mark("big", AnnotationKind::highlight, Rect(100, 400, 300, 40)),
                                mark("small", AnnotationKind::highlight, Rect(150, 405, 60, 20)),
                                mark("note", AnnotationKind::stickyNote, Rect(300, 300, 30, 30))};
    click(at({160, 410}));
    EXPECT_EQ(view->openMenuIdentifier(), "lexomir.annotation");
    EXPECT_EQ(coordinator->menuTargetAnnotationID, "small");
    EXPECT_TRUE(taps.empty());  // the page tap does not begin on a mark
    ASSERT_TRUE(view->openSelectionMenu());
    EXPECT_EQ(view->openSelectionMenu()->identifiers().back(), "annotation.menu.delete");

    // Dismissal clears the target; the delete entry hides the mark at once and asks the pane to delete it.
    std::vector<std::string> deleted;
    coordinator->onExternalAnnotationDelete = [&](const std::vector<std::string>& ids) { deleted = ids; };
    const QVariantList rows = view->selectionMenuRows();
    for (const QVariant& row : rows)
        if (row.toMap().value("identifier").toString() == "annotation.menu.delete")
            view->triggerSelectionMenuRow(row.toMap().value("path").toList());
    EXPECT_EQ(deleted, (std::vector<std::string>{"small"}));
    EXPECT_FALSE(coordinator->menuTargetAnnotationID);
    EXPECT_FALSE(view->selectionMenuOpen());
    EXPECT_EQ(coordinator->annotationHit(at({160, 410})), "big");

    // Sticky notes never get it; with the ink tool on no mark does, and no page tap fires either.
    EXPECT_EQ(coordinator->annotationHit(at({310, 310})), std::nullopt);
    coordinator->inkEnabled = true;
    click(at({120, 410}));
    EXPECT_FALSE(view->selectionMenuOpen());
    EXPECT_TRUE(taps.empty());
}

TEST_F(PDFKitInkViewPageTaps, MenuEditsColourAndRotation) {
    annotations->annotations = {mark("h", AnnotationKind::highlight, Rect(100, 400, 100, 20)),
                                mark("box", AnnotationKind::freeText, Rect(100, 200, 100, 40))};
    auto menu = coordinator->annotationMenu("h");
    ASSERT_TRUE(menu);
    menu->find("color.red")->action();
    EXPECT_EQ(annotations->annotations[0].color, (TextAnnotationRGBColor{244, 67, 54}));
    EXPECT_TRUE(coordinator->annotationMenu("h")->find("color.red")->on);

    auto boxMenu = coordinator->annotationMenu("box");
    ASSERT_TRUE(boxMenu);
    boxMenu->find("annotation.menu.rotate_cw")->action();
    EXPECT_EQ(annotations->annotations[1].rotation, -90);
    coordinator->rotateAnnotation("box", -90);
    EXPECT_EQ(annotations->annotations[1].rotation, -180);
    coordinator->annotationMenu("box")->find("annotation.menu.rotate_reset")->action();
    EXPECT_EQ(annotations->annotations[1].rotation, 0);
    EXPECT_FALSE(coordinator->annotationMenu("missing"));
}

TEST_F(PDFKitInkViewPageTaps, InkStrokeMenuActionsClearTheirTarget) {
    EXPECT_FALSE(coordinator->inkStrokeMenu());
    coordinator->inkMenuTarget = PDFKitInkView::Coordinator::InkMenuTarget{1, {0, 2}};
    auto menu = coordinator->inkStrokeMenu();
    ASSERT_TRUE(menu);
    menu->entries()[0].action();
    EXPECT_FALSE(coordinator->inkMenuTarget);

    // Shown over the view, its dismissal clears the target too.
    coordinator->inkMenuTarget = PDFKitInkView::Coordinator::InkMenuTarget{0, {3}};
    ASSERT_TRUE(coordinator->showInkStrokeMenu({100, 100}));
    EXPECT_EQ(view->openMenuIdentifier(), "lexomir.ink.stroke");
    view->closeSelectionMenu();
    EXPECT_FALSE(coordinator->inkMenuTarget);
}

TEST_F(PDFKitInkViewPageTaps, MarkMenuCopiesWithPage) {
    annotations->annotations = {mark("u", AnnotationKind::underline, Rect(100, 400, 100, 20), " 中 文 "),
                                mark("h", AnnotationKind::highlight, Rect(100, 300, 100, 20), "two words"),
                                mark("blank", AnnotationKind::highlight, Rect(100, 200, 100, 20), "  \n")};
    annotations->annotations[1].positions.push_back(AnnotationPosition::fromRect(Rect(100, 700, 100, 20), 2));
    auto& clipboard = *QGuiApplication::clipboard();
    const std::uint64_t token = ReaderStatusRelay::shared().token();
    coordinator->copyAnnotationWithPage("u");
    EXPECT_EQ(clipboard.text().toStdString(), "\u201C中文\u201D (p. 1)");
    coordinator->copyAnnotationWithPage("h");
    EXPECT_EQ(clipboard.text().toStdString(), "\u201Ctwo words\u201D (pp. 1\u20132)");
    EXPECT_EQ(ReaderStatusRelay::shared().token(), token + 2);

    clipboard.setText("before");
    coordinator->copyAnnotationWithPage("blank");
    coordinator->copyAnnotationWithPage("missing");
    EXPECT_EQ(clipboard.text(), "before");
    EXPECT_EQ(ReaderStatusRelay::shared().token(), token + 2);

    // Copy with citation waits for the citation formatter: its entry is disabled until then.
    const auto menu = coordinator->annotationMenu("h");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->find("annotation.menu.copy_with_citation")->enabled);
    menu->find("annotation.menu.copy")->action();
    EXPECT_EQ(clipboard.text(), "two words");
}

TEST_F(PDFKitInkViewPageTaps, SelectionCopiesWithPage) {
    const auto ids = [this] { return view->buildMenu(true).identifiers(); };
    EXPECT_EQ(ids(), (std::vector<std::string>{PDFPaneMenu::standardEditIdentifier}));
    EXPECT_FALSE(view->selectionTextWithPage());

    selectFirstWords();
    EXPECT_EQ(view->selectionTextWithPage(), "\u201Calpha bravo charlie\u201D (p. 1)");
    EXPECT_EQ(ids(), (std::vector<std::string>{"com.quillar.zozudu.copy_with", PDFPaneMenu::standardEditIdentifier}));
    EXPECT_EQ(view->buildMenu(false).identifiers(),
              (std::vector<std::string>{PDFPaneMenu::standardEditIdentifier, "com.quillar.zozudu.copy_with"}));

    const auto passage = view->quotedPassageForSelection();
    ASSERT_TRUE(passage);
    EXPECT_EQ(passage->text, "alpha bravo charlie");
    EXPECT_EQ(passage->pages, (std::vector<int>{0}));
    EXPECT_EQ(passage->labels, (std::vector<std::string>{"1"}));
    EXPECT_EQ(passage->fileId, "");  // the view names no paper
    EXPECT_EQ(passage->documentId, std::nullopt);
}

TEST_F(PDFKitInkViewPageTaps, ArbitrationWithTheRecognisersOfLaterFeatures) {
    auto& arena = view->gestureArena();
    const auto add = [&](PDFGestureRecognizer*& field, PDFGestureRecognizer& r, int& fired) {
        field = &r;
        r.setDelegate(&coordinator->gestureDelegate());
        r.onStateChange([&fired](PDFGestureRecognizer& g) {
            if (g.state() == GestureState::ended || g.state() == GestureState::began) ++fired;
        });
    };
    int placed = 0, edits = 0, drags = 0, presses = 0;
    add(coordinator->stickyPlaceTap, *coordinator->stickyPlaceTap, placed);
    add(coordinator->stickyEditTap, *coordinator->stickyEditTap, edits);
    add(coordinator->stickyDragPan, *coordinator->stickyDragPan, drags);
    add(coordinator->rectHighlightPress, *coordinator->rectHighlightPress, presses);
    const QPointF sticky(200, 200), empty(300, 500);
    coordinator->sticky = [&](QPointF p) { return p == sticky; };

    // Sticky placement: a tap on empty page places one; on a sticky note it opens that note, and neither places a
    // second one nor reports a page tap.
    coordinator->stickyPlacementEnabled = true;
    click(empty);
    EXPECT_EQ(placed, 1);
    click(sticky);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(taps.empty());
    coordinator->stickyPlacementEnabled = false;

    // With the ink tool on a sticky note neither opens nor drags.
    coordinator->inkEnabled = true;
    click(sticky);
    press(sticky);
    for (int step = 1; step <= 5; ++step) {
        clock->advance(16ms);
        arena.handle(event(PDFPointerPhase::moved, {sticky.x() + 10 * step, sticky.y()}));
    }
    release({sticky.x() + 50, sticky.y()});
    settle();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(drags, 0);
    coordinator->inkEnabled = false;

    // In area mode a long press on an existing area highlight starts no new one; on the action bar nothing begins.
    coordinator->rectHighlightEnabled = true;
    coordinator->area = [&](QPointF p) { return p == sticky; };
    press(sticky);
    clock->advance(1s);
    arena.advance(clock->now());
    release(sticky);
    settle();
    EXPECT_EQ(presses, 0);
    coordinator->actionBar = [](QPointF) { return true; };
    press(empty);
    clock->advance(1s);
    arena.advance(clock->now());
    release(empty);
    settle();
    EXPECT_EQ(presses, 0);
    coordinator->actionBar = {};
    coordinator->rectHighlightEnabled = false;

    // A single tap is delivered only once the double tap would have come.
    taps.clear();
    press(empty);
    release(empty);
    EXPECT_TRUE(taps.empty());
    settle();
    EXPECT_EQ(taps, (std::vector<ReaderPageTap>{ReaderPageTap::plain}));
}

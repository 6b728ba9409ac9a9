// Revealing a theme's passage: retries for a page not there yet, finding it by annotation or quote, the visibility
// test, and the blinking tint in the mark layer. Also the highlight pen, which turns strokes over text into one
// highlight and never into ink.
#include <gtest/gtest.h>

#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfpane/PDFPaneWindow.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/ManualTime.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;

namespace {

class RevealCoordinator final : public PDFKitInkView::Coordinator {
public:
    std::vector<int> turns;
    bool dark = false;
    void goToPage(int pageIndex, bool programmatic) override {
        turns.push_back(pageIndex);
        Coordinator::goToPage(pageIndex, programmatic);
    }
    bool interfaceStyleIsDark() const override { return dark; }
};

class OCRFake final : public PDFOCRTextLayerCache {
public:
    std::shared_ptr<const PDFOCRTextLayer> layer;
    PDFOCRBuildStatus state;
    std::shared_ptr<const PDFOCRTextLayer> cachedLayer(const std::string&) const override { return layer; }
    PDFOCRBuildStatus status(const std::string&) const override { return state; }
};

class RevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoftDarkPDF::resetForTesting();
        c->pdfView = w.pane.get();
        c->installedIdentity = "paper-1";
        c->annotationDocument = paper;
        ASSERT_TRUE(w.settle());
    }
    void TearDown() override {
        c.reset();
        time.queue->runPending();
        SoftDarkPDF::resetForTesting();
    }
    std::vector<PDFMark> tint() const {
        std::vector<PDFMark> out;
        for (const auto& mark : w.pane->markLayer()->snapshot()->marks())
            if (mark.name == PDFKitInkView::Coordinator::revealTintMarkName) out.push_back(mark);
        return out;
    }
    NoteSource::Target quoteTarget(int page, std::string quote) const {
        NoteSource::Target target;
        target.page = page;
        target.quote = std::move(quote);
        return target;
    }

    ManualTime time;
    PDFPaneWindow w{std::make_unique<SoftDarkAwarePDFView>(), PDFPaneTestDocuments::textPages(3), 800, 600};
    std::shared_ptr<RevealCoordinator> c = std::make_shared<RevealCoordinator>();
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
};

}  // namespace

TEST_F(RevealTest, AMissingPageIsTriedTenTimesThenDropped) {
    c->revealThemeTarget(quoteTarget(7, "alpha bravo"));
    for (int retry = 0; retry < 10; ++retry) {
        ASSERT_EQ(time.queue->pendingTimers(), 1u) << retry;
        time.queue->advance(199ms);
        ASSERT_EQ(time.queue->pendingTimers(), 1u) << "0.2 s apart";
        time.queue->advance(1ms);
    }
    EXPECT_EQ(time.queue->pendingTimers(), 0u);
    EXPECT_TRUE(c->turns.empty());
    EXPECT_TRUE(tint().empty());
}

TEST_F(RevealTest, ADeletedAnnotationIsFoundByItsQuoteAndAWellVisiblePassageIsNotScrolled) {
    NoteSource::Target target = quoteTarget(0, "golf hotel india");
    target.annotationId = "deleted";
    target.remoteAnnotationId = "";
    paper->annotations = {TextAnnotation{}};  // one live annotation without a server key
    paper->annotations[0].id = "other";
    c->revealThemeTarget(target);
    ASSERT_EQ(c->revealTintQuads.size(), 1u);
    EXPECT_NEAR(c->revealTintQuads[0].rect.minY(), 637, 4);  // the second line, baseline 640
    EXPECT_TRUE(c->turns.empty()) << "well inside the view: no page turn";

    // Well visible needs the margin: the smaller of 10 % of the height and 60 pt, and a view taller than twice it.
    const Rect line = c->revealTintQuads[0].rect;
    EXPECT_TRUE(c->isRectWellVisible(0, *w.pane, line));
    EXPECT_FALSE(c->isRectWellVisible(2, *w.pane, line)) << "page not visible";
    EXPECT_FALSE(c->isRectWellVisible(0, *w.pane, Rect(72, 700, 100, 0.5)));
    w.pane->setHeight(0);
    EXPECT_FALSE(c->isRectWellVisible(0, *w.pane, line));
}

TEST_F(RevealTest, AnAnnotationOffScreenIsTurnedToAndTintedByItsRemoteKey) {
    TextAnnotation mark;
    mark.id = "local";
    mark.serverAnnotationKey = "KEY9";
    mark.positions = {AnnotationPosition::fromRect(Rect(72, 637, 200, 17), 3)};  // third page, second line
    paper->annotations = {mark};
    NoteSource::Target target;
    target.page = 0;  // the theme's page is stale: the annotation's own page wins
    target.remoteAnnotationId = "KEY9";
    c->revealThemeTarget(target);
    EXPECT_EQ(c->turns, (std::vector<int>{2}));
    ASSERT_EQ(c->revealTintQuads.size(), 1u);
    EXPECT_EQ(c->revealTintQuads[0].pageIndex, 2);

    // Found neither way: just the page turn.
    c->turns.clear();
    c->revealThemeTarget(quoteTarget(1, "nowhere to be found"));
    EXPECT_EQ(c->turns, (std::vector<int>{1}));
}

TEST_F(RevealTest, TheMarginIsATenthOfTheViewUpToSixtyPoints) {
    for (const auto& [height, margin] : {std::pair{100.0, 10.0}, std::pair{1000.0, 60.0}}) {
        w.pane->setHeight(height);
        const auto top = w.pane->convertToPage(QPointF(100, 0), 0);
        ASSERT_TRUE(top);
        const double scale = w.pane->scaleFactor();
        // A thin rectangle just inside, and just outside, the top margin.
        const Rect inside(top->x, top->y - (margin + 1) / scale - 2 / scale, 20 / scale, 2 / scale);
        const Rect outside(top->x, top->y - (margin - 1) / scale - 2 / scale, 20 / scale, 2 / scale);
        EXPECT_TRUE(c->isRectWellVisible(0, *w.pane, inside)) << height;
        EXPECT_FALSE(c->isRectWellVisible(0, *w.pane, outside)) << height;
    }
}

TEST_F(RevealTest, TheTintBlinksThreeTimesThenGoesAndASecondRevealEndsTheFirst) {
    c->revealThemeTarget(quoteTarget(0, "alpha bravo charlie"));
    ASSERT_EQ(c->revealTintQuads.size(), 1u);
    // Off and on three times, 0.16 s a phase.
    std::vector<bool> shown;
    for (int phase = 0; phase < 6; ++phase) {
        shown.push_back(!tint().empty());
        time.queue->advance(160ms);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_FALSE(tint().empty());
    time.queue->advance(2490ms);  // ≈3.45 s after the reveal
    EXPECT_FALSE(tint().empty());
    time.queue->advance(20ms);
    EXPECT_TRUE(tint().empty());

    c->revealThemeTarget(quoteTarget(0, "alpha bravo charlie"));
    time.queue->advance(160ms);  // the first blink is on again
    EXPECT_EQ(tint().size(), 1u);
    c->revealThemeTarget(quoteTarget(0, "golf hotel"));
    EXPECT_TRUE(tint().empty()) << "the first tint is gone at once, the second starts off";
    ASSERT_EQ(c->revealTintQuads.size(), 1u);
    EXPECT_NEAR(c->revealTintQuads[0].rect.minY(), 637, 4);
    time.queue->advance(150ms);  // the first blink's step falls due here and changes nothing
    EXPECT_TRUE(tint().empty());
    time.queue->advance(20ms);
    ASSERT_EQ(tint().size(), 1u);
    EXPECT_NEAR(tint()[0].rect.minY(), 637, 4);
}

TEST_F(RevealTest, ClearingTheTintEndsItsBlink) {
    auto selection = *w.pane->document()->page(0).selection(Rect(60, 655, 500, 18));
    c->tintRevealSelection(selection);
    ASSERT_EQ(c->revealTintQuads.size(), 1u);
    time.queue->advance(160ms);
    ASSERT_EQ(tint().size(), 1u);
    c->clearRevealTint();
    EXPECT_TRUE(tint().empty());
    EXPECT_EQ(time.queue->pendingTimers(), 1u);
    time.queue->advance(5s);  // the ended blink changes nothing
    EXPECT_TRUE(tint().empty());
}

TEST_F(RevealTest, TheDarkPaletteFollowsTheAppearance) {
    const auto fill = [this] {
        const auto f = c->revealTintQuads.at(0).fill;
        return QColor::fromRgbF(f.red, f.green, f.blue);
    };
    c->revealThemeTarget(quoteTarget(0, "golf hotel india juliett"));
    ASSERT_FALSE(c->revealTintQuads.empty());
    const QColor light = fill();
    c->dark = true;
    c->revealThemeTarget(quoteTarget(0, "golf hotel india juliett"));
    const QColor dark = fill();
    EXPECT_NE(light, dark) << "the dark palette differs";
}

// ---- the highlight pen

namespace {

platform::ink::Stroke strokeOver(const Rect& displayRect) {
    using namespace platform::ink;
    std::vector<StrokePoint> points;
    for (int i = 0; i <= 4; ++i) {
        StrokePoint p;
        p.location = {displayRect.minX() + displayRect.width() * i / 4, displayRect.minY() + displayRect.height() * i / 4};
        p.size = {2, 2};
        points.push_back(p);
    }
    return Stroke({InkType::marker, Color{1, 1, 0, 0.35f}}, StrokePath(std::move(points)));
}

}  // namespace

TEST_F(RevealTest, PenStrokesBecomeOneHighlightAndLeaveTheCanvas) {
    auto ocr = std::make_shared<OCRFake>();
    c->ocrCache = ocr;
    std::vector<TextCaptureOutcome> outcomes;
    c->onHighlightPenCapture = [&](TextCaptureOutcome o) { outcomes.push_back(o); };
    PageInkCanvasView canvas;
    canvas.setTag(0);
    const double top = 792;  // canvas y runs down from the top of the page
    // Across the first two lines (baselines 660 and 640), and over a paragraph further down in the same burst.
    canvas.setDrawing(platform::ink::Drawing({strokeOver(Rect(80, top - 668, 200, 26)),
                                              strokeOver(Rect(80, top - 508, 150, 6))}));
    c->handleHighlightPenStrokes(canvas);
    EXPECT_EQ(canvas.strokeCount(), 0) << "the stored drawing is back";
    EXPECT_TRUE(c->isApplyingProgrammatically);
    time.queue->runPending();
    EXPECT_FALSE(c->isApplyingProgrammatically);
    ASSERT_EQ(outcomes, (std::vector<TextCaptureOutcome>{TextCaptureOutcome::created}));
    ASSERT_EQ(paper->annotations.size(), 1u);
    EXPECT_EQ(paper->annotations[0].kind, AnnotationKind::highlight);
    EXPECT_EQ(paper->annotations[0].positions.size(), 3u);

    // The margin: nothing; with recognition running: recognizing; over recognised words: their highlight.
    const auto margin = platform::ink::Drawing({strokeOver(Rect(5, 100, 30, 10))});
    canvas.setDrawing(margin);
    c->handleHighlightPenStrokes(canvas);
    ocr->state.kind = PDFOCRBuildStatus::Kind::recognizing;
    canvas.setDrawing(margin);
    c->handleHighlightPenStrokes(canvas);
    auto layer = std::make_shared<PDFOCRTextLayer>();
    layer->pages = {{0, {{Rect(0, 682, 60, 10), {{"scanned", Rect(2, 682, 40, 10)}}}}}};
    ocr->layer = layer;
    canvas.setDrawing(margin);
    c->handleHighlightPenStrokes(canvas);
    EXPECT_EQ(outcomes, (std::vector<TextCaptureOutcome>{TextCaptureOutcome::created, TextCaptureOutcome::noSelection,
                                                         TextCaptureOutcome::recognizing,
                                                         TextCaptureOutcome::created}));
    ASSERT_EQ(paper->annotations.size(), 2u);
    EXPECT_EQ(paper->annotations[1].text, "scanned");
    EXPECT_EQ(canvas.strokeCount(), 0);

    canvas.setDrawing({});
    c->handleHighlightPenStrokes(canvas);
    EXPECT_EQ(outcomes.back(), TextCaptureOutcome::noSelection);
}

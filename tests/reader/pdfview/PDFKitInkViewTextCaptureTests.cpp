// Highlighting and underlining the selection: positions and quote from the selected lines, the repeat rules against
// marks already there, and one capture at a time per pane.
#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/TestPDFWriter.h"

using namespace quillar;
using namespace quillar::test;

namespace {

using Outcomes = std::vector<TextCaptureOutcome>;

// A page of 60 pt text (lines too tall to be pieces) and a page of CJK text set apart by extraction.
std::string tallAndCJKPages() {
    TestPDFWriter writer;
    const int latin = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    const int cjk = writer.compositeFont("Test-CID", "1 [1000 1000 1000]",
                                         "3 beginbfchar\n<0001> <4E2D>\n<0002> <6587>\n<0003> <5B57>\nendbfchar");
    const std::string resources =
        "/Font << /F1 " + TestPDFWriter::ref(latin) + " /F2 " + TestPDFWriter::ref(cjk) + " >>";
    writer.addPage({.content = "BT /F1 60 Tf 72 600 Td (HUGE) Tj ET", .resources = resources});
    writer.addPage({.content = "BT /F2 20 Tf 100 700 Td <0001> Tj 30 0 Td <0002> Tj 30 0 Td <0003> Tj ET "
                               "BT /F1 12 Tf 200 700 Td (word) Tj ET",
                    .resources = resources});
    return writer.bytes();
}

bool atMostTwoDecimals(double v) { return std::abs(v * 100 - std::round(v * 100)) < 1e-6; }

class TextCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view.setSize(QSizeF(600, 800));
        show(PDFPaneTestDocuments::textPages(5));
        c->annotationDocument = paper;
        c->onHighlightCaptured = [this](TextCaptureOutcome o) { outcomes.push_back(o); };
    }
    void TearDown() override {
        c.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }
    void show(std::string bytes) {
        const auto document = SoftDarkPDFDocument::fromBytes(std::move(bytes));
        view.setSoftDarkDocument(document);
        c->pdfView = &view;
        c->softDarkDocument = document;
        c->installedIdentity = "paper-1";
    }
    platform::PDFPage page(std::size_t index) const { return view.document()->page(index); }
    // The first two text lines of a page (baselines 660 and 640).
    platform::PDFSelection twoLines(std::size_t index) const { return *page(index).selection(Rect(60, 632, 500, 44)); }
    platform::PDFSelection firstLine(std::size_t index) const { return *page(index).selection(Rect(60, 655, 500, 18)); }
    void select(platform::PDFSelection selection) { view.setCurrentSelection(std::move(selection)); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    SoftDarkAwarePDFView view;
    std::shared_ptr<PDFKitInkView::Coordinator> c = std::make_shared<PDFKitInkView::Coordinator>();
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
    Outcomes outcomes;
};

}  // namespace

TEST_F(TextCaptureTest, LinesBecomePositionsInHundredthsPageByPage) {
    const auto capture = c->selectionCapture(twoLines(0), view);
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->positions.size(), 2u);
    for (const auto& p : capture->positions) {
        EXPECT_EQ(p.page, 1);
        for (double v : {p.topLeft.x, p.topLeft.y, p.bottomRight.x, p.bottomRight.y}) EXPECT_TRUE(atMostTwoDecimals(v));
        EXPECT_GT(p.topLeft.y, p.bottomRight.y);
    }
    EXPECT_GT(capture->positions[0].bottomRight.y, capture->positions[1].topLeft.y - 1);
    EXPECT_EQ(capture->quote, "alpha bravo charlie delta echo foxtrot\ngolf hotel india juliett kilo lima");

    auto across = firstLine(2);
    across.add(firstLine(3));
    const auto pages = c->selectionCapture(across, view);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->positions.size(), 2u);
    EXPECT_EQ(pages->positions[0].page, 3);
    EXPECT_EQ(pages->positions[1].page, 4);
}

TEST_F(TextCaptureTest, TallLinesFallBackToTheTopOfTheBoundsAndCJKQuotesLoseTheirSpaces) {
    show(tallAndCJKPages());
    const auto tall = *page(0).selectionForAll();
    const Rect bounds = tall.bounds(0);
    ASSERT_GT(bounds.height(), 48);
    const auto capture = c->selectionCapture(tall, view);
    ASSERT_TRUE(capture);
    ASSERT_EQ(capture->positions.size(), 1u);
    const Rect stored = capture->positions[0].rect();
    EXPECT_NEAR(stored.height(), 18, 0.011);
    EXPECT_NEAR(stored.maxY(), bounds.maxY(), 0.011);
    EXPECT_EQ(capture->quote, "HUGE");

    const auto cjk = c->selectionCapture(*page(1).selectionForAll(), view);
    ASSERT_TRUE(cjk);
    EXPECT_EQ(cjk->quote.substr(0, std::string("中文字").size()), "中文字") << cjk->quote;
}

TEST_F(TextCaptureTest, RepeatsRemoveOrRecolourAndOtherKindsStack) {
    select(twoLines(0));
    c->captureSelectionAsAnnotation();
    ASSERT_EQ(outcomes, (Outcomes{TextCaptureOutcome::created}));
    ASSERT_EQ(paper->annotations.size(), 1u);
    const TextAnnotation made = paper->annotations[0];
    EXPECT_EQ(made.kind, AnnotationKind::highlight);
    EXPECT_EQ(made.id, lowercased(made.id));
    EXPECT_EQ(made.id.size(), 36u);
    EXPECT_EQ(made.pendingOp, AnnotationPendingOp::none);  // not a library item
    EXPECT_EQ(made.positions.size(), 2u);
    EXPECT_FALSE(view.currentSelection());

    // The same passage, another colour: recoloured; the same colour: removed.
    select(twoLines(0));
    c->annotationColor = {120, 220, 100};
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(outcomes.back(), TextCaptureOutcome::recolored);
    EXPECT_EQ(paper->annotations[0].color, (TextAnnotationRGBColor{120, 220, 100}));
    EXPECT_FALSE(view.currentSelection());

    // An underline over the highlight is its own mark, pending creation for a library item.
    paper->itemKey = "ITEM";
    select(twoLines(0));
    c->textCaptureKind = AnnotationKind::underline;
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(outcomes.back(), TextCaptureOutcome::created);
    ASSERT_EQ(paper->annotations.size(), 2u);
    EXPECT_EQ(paper->annotations[1].kind, AnnotationKind::underline);
    EXPECT_EQ(paper->annotations[1].pendingOp, AnnotationPendingOp::create);

    // Part of the underline again: already marked, and the selection stays.
    select(firstLine(0));
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(outcomes.back(), TextCaptureOutcome::alreadyMarked);
    EXPECT_TRUE(view.currentSelection());

    std::vector<std::string> deleted;
    c->onExternalAnnotationDelete = [&](const std::vector<std::string>& ids) { deleted = ids; };
    c->textCaptureKind = AnnotationKind::highlight;
    select(twoLines(0));
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(outcomes.back(), TextCaptureOutcome::removed);
    EXPECT_EQ(deleted, (std::vector<std::string>{made.id}));
    EXPECT_TRUE(c->pendingDeletedAnnotationIDs.contains(made.id));
    EXPECT_FALSE(view.currentSelection());
}

TEST_F(TextCaptureTest, NothingSelectedOrNothingUsableIsReported) {
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(outcomes, (Outcomes{TextCaptureOutcome::noSelection}));
    EXPECT_EQ(paper->inserts, 0);
}

TEST_F(TextCaptureTest, TwoQuickRequestsMakeOneAnnotation) {
    // The document stores before it answers: the second request waits for the first to report.
    paper->deferInserts = true;
    select(twoLines(0));
    c->captureSelectionAsAnnotation();
    c->captureSelectionAsAnnotation();
    EXPECT_EQ(paper->inserts, 1);
    EXPECT_TRUE(outcomes.empty());
    for (std::size_t i = 0; i < paper->deferred.size(); ++i) paper->deferred[i]();
    EXPECT_EQ(paper->inserts, 1);
    EXPECT_EQ(outcomes, (Outcomes{TextCaptureOutcome::created, TextCaptureOutcome::noSelection}));
}

// Find hits on a pane: a PDF text hit rebuilt from its line rectangles (or found again by its place among the
// matches), OCR hits framed by floating views that follow the pages, and what each clears first.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/overlays/views/OCRSearchHitView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/CoordinatorOnViewTest.h"

using namespace quillar;
using namespace quillar::test;

namespace {

class PDFKitInkViewFindHits : public CoordinatorOnViewTest {
protected:
    void SetUp() override {
        showPages(3);
    }
    // The hit of the first match of `text` on a page, as the find panel would have made it.
    PDFTextHit hitOf(std::u16string_view text, int page = 0) const {
        const auto pageText = view->document()->page(std::size_t(page));
        const auto start = pageText.text().characters.find(text);
        const auto selection = *pageText.selection(platform::PDFTextRange{start, text.size()});
        PDFTextHit hit;
        hit.pageIndex = page;
        hit.matchedText = selection.utf8String();
        hit.lineRects = {selection.bounds(std::size_t(page))};
        return hit;
    }
    std::vector<OCRSearchHitView*> frames() const {
        std::vector<OCRSearchHitView*> out;
        for (const auto& v : c->ocrSearchHitViews)
            if (v) out.push_back(v.data());
        return out;
    }
    static AnnotationPosition box(Rect r, int page = 1) { return AnnotationPosition::fromRect(r, page); }

};

}  // namespace

TEST_F(PDFKitInkViewFindHits, AHitIsRebuiltFromItsLinesOnlyWhileItsTextStillMatches) {
    const auto& document = *view->document();
    PDFTextHit hit = hitOf(u"hotel india");
    const auto selection = PDFTextHit::makeSelection(document, hit);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->utf8String(), "hotel india");
    hit.matchedText = "HOTEL   India ";
    EXPECT_TRUE(PDFTextHit::makeSelection(document, hit)) << "case and spacing do not count";

    const struct {
        const char* what;
        std::function<void(PDFTextHit&)> change;
    } stale[] = {
        {"other text", [](PDFTextHit& h) { h.matchedText = "kilo lima"; }},
        {"no lines", [](PDFTextHit& h) { h.lineRects.clear(); }},
        {"empty lines", [](PDFTextHit& h) { h.lineRects = {Rect(100, 100, 0, 10)}; }},
        {"page past the end", [](PDFTextHit& h) { h.pageIndex = 3; }},
        {"negative page", [](PDFTextHit& h) { h.pageIndex = -1; }},
    };
    for (const auto& c : stale) {
        PDFTextHit changed = hitOf(u"hotel india");
        c.change(changed);
        EXPECT_FALSE(PDFTextHit::makeSelection(document, changed)) << c.what;
    }
}

TEST_F(PDFKitInkViewFindHits, ATextHitSelectsAndHighlightsItAndAStaleOneIsFoundAgainByItsPlace) {
    c->focusSearchHit(hitOf(u"hotel india"), "hotel india");
    EXPECT_EQ(view->selectedText(), "hotel india");
    ASSERT_EQ(view->highlightedSelections().size(), 1u);
    EXPECT_NEAR(view->highlightedSelections()[0].color.alphaF(), 0.34, 0.01);

    // The lines no longer hold the text: the third match of the query in the document is taken.
    PDFTextHit stale = hitOf(u"kilo lima");
    stale.matchedText = "something else";
    stale.selectionIndex = 2;
    c->focusSearchHit(stale, "  kilo  ");
    EXPECT_EQ(view->selectedText(), "kilo");
    EXPECT_EQ(view->currentSelection()->pages(), (std::vector<std::size_t>{0}));
}

TEST_F(PDFKitInkViewFindHits, AStaleHitOutOfRangeShowsNothingYetClearsTheOCRFrames) {
    c->showOCRSearchHit({box(Rect(100, 600, 80, 14))});
    ASSERT_EQ(frames().size(), 1u);
    PDFTextHit stale = hitOf(u"kilo lima");
    stale.matchedText = "gone";
    stale.selectionIndex = 500;
    view->clearSelection();
    c->focusSearchHit(stale, "kilo");
    EXPECT_FALSE(view->hasSelection());
    EXPECT_TRUE(frames().empty());
    EXPECT_FALSE(c->ocrSearchHitRects);
}

TEST_F(PDFKitInkViewFindHits, OCRFramesFollowTheirRectanglesAndAreReusedOrDropped) {
    // Page 0 (or below) means the first page; corners in either order give the same frame.
    c->showOCRSearchHit({box(Rect(100, 600, 80, 14), 0),
                         AnnotationPosition{{180, 600}, {100, 614}, 1},
                         box(Rect(100, 300, 80, 14), 2)});
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(view->currentPageIndex(), 0);
    const auto frameOf = [](OCRSearchHitView* v) { return QRectF(v->x(), v->y(), v->width(), v->height()); };
    EXPECT_EQ(frameOf(frames()[0]), frameOf(frames()[1]));
    const QRectF expected = *view->convertFromPage(Rect(100, 600, 80, 14), 0);
    EXPECT_NEAR(frames()[0]->width(), expected.width() + 4, 0.01);
    EXPECT_NEAR(frames()[0]->height(), expected.height() + 2, 0.01);
    EXPECT_EQ(frames()[0]->z(), OCRSearchHitView::zPosition);
    OCRSearchHitView* kept = frames()[0];

    // A new hit with one rectangle keeps one frame, the first one reused.
    c->showOCRSearchHit({box(Rect(100, 500, 60, 14))});
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], kept);
    EXPECT_TRUE(frames()[0]->isVisible());

    // A flat rectangle still gets its grown frame, two points high.
    c->showOCRSearchHit({box(Rect(100, 500, 60, 14)), box(Rect(100, 500, 60, 0))});
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_TRUE(frames()[1]->isVisible());
    EXPECT_NEAR(frames()[1]->height(), 2, 0.01);

    c->clearOCRSearchHits();
    EXPECT_TRUE(frames().empty());
}

TEST_F(PDFKitInkViewFindHits, OnePageAtATimeHidesFramesOfOtherPagesAndShowsThemAgain) {
    view->setDisplayMode(PDFPaneItem::DisplayMode::SinglePage);
    c->showOCRSearchHit({box(Rect(100, 600, 80, 14), 1), box(Rect(100, 600, 80, 14), 2)});
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_TRUE(frames()[0]->isVisible());
    EXPECT_FALSE(frames()[1]->isVisible());
    c->goToPage(1, true);
    c->layoutOCRSearchHitViews();
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_FALSE(frames()[0]->isVisible());
    EXPECT_TRUE(frames()[1]->isVisible());
}

// The hover card's answers from the pane: which reference mention the pointer rests on and whether a card may show,
// and the pane's hover events reaching the attached model.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHoverEvent>

#include "Quillar/citations/models/CitationHoverModel.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfview/PDFPaneCitationHover.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/CoordinatorOnViewTest.h"

using namespace quillar;
using namespace quillar::test;

namespace {

using Kind = DocumentCitationMention::Kind;

struct Hover final : PDFPaneCitationHover {
    CitationHoverModel model;
    CitationHoverModel* hoverModel() const override { return const_cast<CitationHoverModel*>(&model); }
};

class CitationHover : public CoordinatorOnViewTest {
protected:
    void SetUp() override {
        showPages(2);
        c->installedIdentity = "paper-1";
        auto ast = std::make_shared<DocumentAST>();
        ast->citationMentions = {
            {AnnotationPosition::fromRect(Rect(100, 500, 60, 14), 1), "ref-1", "[1]", Kind::reference},
            {AnnotationPosition::fromRect(Rect(120, 502, 20, 10), 1), "ref-2", "[2]", Kind::reference},
            {AnnotationPosition::fromRect(Rect(300, 500, 60, 14), 1), "cap-1", "Fig. 1", Kind::caption},
        };
        c->citationAST = ast;
        c->citationASTFileId = "paper-1";
    }
    QPointF at(Point p) const { return *view->convertFromPage(p, 0); }
    QRectF viewRect(Rect r) const { return *view->convertFromPage(r, 0); }

};

}  // namespace

TEST_F(CitationHover, ReferenceMentionsOnlyTheSmallerOnOverlapsWithTwoPointsOfSlack) {
    // Found from the structure before the overlay has placed anything, then from the placements.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) c->refreshCitationOverlay();
        const auto small = c->citationMentionHit(at({130, 507}));
        ASSERT_TRUE(small) << pass;
        EXPECT_EQ(small->label, "[2]");
        EXPECT_EQ(small->key, "paper-1#0:1");
        EXPECT_EQ(c->citationMentionHit(at({105, 507}))->key, "paper-1#0:0");
        EXPECT_FALSE(c->citationMentionHit(at({330, 507}))) << "captions never";
    }
    const QRectF big = viewRect(Rect(100, 500, 60, 14));
    EXPECT_TRUE(c->citationMentionHit({big.left() - 2, big.center().y()}));
    EXPECT_FALSE(c->citationMentionHit({big.left() - 3, big.center().y()}));
    EXPECT_EQ(c->citationMentionHit({big.left() - 2, big.center().y()})->anchor,
              Rect(big.x(), big.y(), big.width(), big.height()));
}

TEST_F(CitationHover, AnySelectionOrArmedToolSuppressesTheCard) {
    EXPECT_TRUE(c->allowsCitationHover());
    const auto page = view->document()->page(0);
    view->setCurrentSelection(page.selection(platform::PDFTextRange{0, 1}));
    EXPECT_FALSE(c->allowsCitationHover());
    view->clearSelection();
    c->inkEnabled = c->acceptsInkInput = true;
    EXPECT_FALSE(c->allowsCitationHover());
    c->inkEnabled = false;
    c->highlightPenArmed = true;
    EXPECT_FALSE(c->allowsCitationHover());
}

TEST_F(CitationHover, ThePanesHoverEventsDriveTheAttachedModel) {
    auto hover = std::make_shared<Hover>();
    c->attachCitationHover(hover);
    EXPECT_EQ(CitationHoverModel::attachedModel(*view), &hover->model);
    const QPointF point = at({130, 507});
    QHoverEvent move(QEvent::HoverMove, point, point, point);
    QCoreApplication::sendEvent(view.get(), &move);
    ASSERT_TRUE(hover->model.cardVisible());
    EXPECT_EQ(hover->model.label(), "[2]");
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), point);
    QCoreApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(hover->model.cardVisible());

    c->attachCitationHover(nullptr);
    EXPECT_FALSE(CitationHoverModel::attachedModel(*view));
}

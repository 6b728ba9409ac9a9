// The pane as soft-dark code sees it: its soft-dark pages, its paper colour, the tree its repaints walk, and the
// soft-dark look of its marks across installs.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QVariant>
#include <functional>

#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkFactories.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

using namespace quillar;
using namespace quillar::test;

namespace {

std::shared_ptr<SoftDarkPDFDocument> paper(int pages) {
    return SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(pages));
}

// Every node of the tree with its tag, depth first, not entering nodes tagged as the zoom snapshot.
void collect(SoftDarkViewNode& node, std::vector<int>& tags) {
    tags.push_back(node.tag());
    if (node.tag() == SoftDarkViewNode::zoomSnapshotTag) return;
    for (SoftDarkViewNode* child : node.subnodes()) collect(*child, tags);
}

}  // namespace

TEST(SoftDarkAwarePDFViewSurface, ShowsItsSoftDarkPagesUntilAnotherDocumentComes) {
    SoftDarkAwarePDFView view;
    view.setSize({600, 800});
    const auto document = paper(3);
    view.setSoftDarkDocument(document);
    ASSERT_TRUE(view.hasDocument());
    const auto pages = view.visibleSoftDarkPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), document->page(0));  // the document's own shared page objects

    view.setDocument(document->pdf());  // installed by other means: not the soft-dark document any more
    EXPECT_FALSE(view.softDarkDocument());
    EXPECT_TRUE(view.visibleSoftDarkPages().empty());
}

TEST(SoftDarkAwarePDFViewSurface, TheViewTreeHoldsPagesAndItemsAndTheSnapshotIsTagged) {
    SoftDarkAwarePDFView view;
    view.setSize({600, 800});
    view.setSoftDarkDocument(paper(3));
    auto* snapshot = new QQuickItem(view.floatingLayer());
    snapshot->setProperty(SoftDarkPaneViewTree::tagProperty, SoftDarkViewNode::zoomSnapshotTag);
    new QQuickItem(snapshot);  // inside the snapshot: never reached
    auto* label = new QQuickItem(view.floatingLayer());
    label->setProperty(SoftDarkPaneViewTree::tagProperty, 7);

    std::vector<int> tags;
    collect(view.viewTree(), tags);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), SoftDarkViewNode::zoomSnapshotTag), 1);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 7), 1);
    // The pane, its visible pages, then its items (overlay layer, floating layer and the two in it).
    EXPECT_EQ(tags.size(), 1 + view.visiblePages().size() + view.childItems().size() + 2);
    SoftDarkPDF::setNeedsDisplayRecursively(view.viewTree());  // repaints what it reaches without harm
}

TEST(SoftDarkAwarePDFViewSurface, TheAppearanceFollowsTheSwitchAndMarksKeepTheSoftDarkLookAcrossInstalls) {
    SoftDarkPDF::resetForTesting();
    SoftDarkAwarePDFView view;
    view.setSize({600, 800});
    auto coordinator = std::make_shared<PDFKitInkView::Coordinator>();
    coordinator->pdfView = &view;

    SoftDarkPDF::setEnabled(true);
    coordinator->applySoftDarkAppearance();
    EXPECT_TRUE(view.darkPages());
    EXPECT_NEAR(view.pageColor().redF(), 0.12, 0.005);
    SoftDarkPDF::setEnabled(false);
    coordinator->applySoftDarkAppearance();
    EXPECT_FALSE(view.darkPages());
    EXPECT_NEAR(view.pageColor().redF(), 0.96, 0.005);
    EXPECT_NEAR(view.pageColor().blueF(), 0.90, 0.005);

    // Each install has a new mark layer; the soft-dark look comes with it (dark highlights are 0.4, the plain 0.35).
    for (int install = 0; install < 2; ++install) {
        view.setSoftDarkDocument(paper(2));
        PDFMark mark = makeHighlightAnnotation({255, 230, 0}, Rect(72, 700, 300, 12));
        mark.name = "lexomir.annotationId:a";
        view.markLayer()->setMarks({mark});
        const auto snapshot = view.markLayer()->snapshot();
        EXPECT_DOUBLE_EQ(snapshot->appearance(snapshot->marks()[0], PDFPageAppearance::dark).fill.alpha, 0.4);
    }
    SoftDarkPDF::resetForTesting();
}

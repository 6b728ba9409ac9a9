// Find hits on the pages: a hit in the PDF text becomes the current selection in the strong find tint, over a
// softer highlight of the same text; a hit in a scanned page's recognised text is framed by floating views that
// follow zoom and scroll; a hit in handwriting goes to the ink outline.
#include "Quillar/foundation/interface/models/FindTintPalette.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/reader/overlays/views/OCRSearchHitView.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/citations/CitationMentionHit.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

#include <cmath>

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

void removeView(const QPointer<OCRSearchHitView>& view) {
    if (!view) return;
    view->setParentItem(nullptr);
    view->deleteLater();
}

}  // namespace

QColor Coordinator::findStrongTint() const {
    FindTintPalette palette;
    palette.setDark(softDarkEnabledHere() || interfaceStyleIsDark());
    return palette.strongColor();
}

QColor Coordinator::findSoftTint() const {
    FindTintPalette palette;
    palette.setDark(softDarkEnabledHere() || interfaceStyleIsDark());
    return palette.fillColor();
}

QColor Coordinator::inkSearchTint() const { return findStrongTint(); }

void Coordinator::focusSearchHit(const PDFTextHit& hit, const std::string& query) {
    clearInkSearchHighlight();
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document()) return;
    clearOCRSearchHits();

    std::optional<platform::PDFSelection> selection = PDFTextHit::makeSelection(*view->document(), hit);
    if (!selection) {
        // The page text moved on since the hit was found: the same match counted again over the whole document.
        const std::string trimmed = trimmingWhitespaceAndNewlines(query);
        if (trimmed.empty() || hit.selectionIndex < 0) return;
        const auto matches = view->document()->find(trimmed, std::size_t(hit.selectionIndex) + 1);
        if (matches.size() <= std::size_t(hit.selectionIndex)) return;
        const auto& match = matches[std::size_t(hit.selectionIndex)];
        try {
            selection = view->document()->page(match.pageIndex).selection(match.range);
        } catch (const std::exception&) {
            return;
        }
        if (!selection) return;
    }
    const QColor strong = findStrongTint();
    view->setHighlightedSelections({PDFPaneHighlight{*selection, withAlpha(strong, 0.34)}});
    view->setCurrentSelection(*selection);
    view->setCurrentSelectionColor(withAlpha(strong, 0.72));
    const auto pages = selection->pages();
    if (!pages.empty() && int(pages.front()) < view->pageCount()) goToPage(int(pages.front()), true);
    view->goTo(*selection);
    view->scrollSelectionToVisible();
}

void Coordinator::showOCRSearchHit(const std::vector<AnnotationPosition>& rects) {
    clearInkSearchHighlight();
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || rects.empty()) return;
    view->setHighlightedSelections({});
    view->clearSelection();
    ocrSearchHitRects = rects;

    const int pageIndex = pageIndexOfPosition(rects.front());
    const Rect pageRect = rects.front().rect().standardized();
    if (pageIndex < view->pageCount()) {
        goToPage(pageIndex, true);
        view->goTo(pageRect.insetBy(-24, -48), pageIndex);
    }
    layoutOCRSearchHitViews();
}

void Coordinator::layoutOCRSearchHitViews() {
    PDFPaneItem* view = pdfView.data();
    if (!ocrSearchHitRects || ocrSearchHitRects->empty() || !view || !view->document()) {
        for (const auto& hitView : ocrSearchHitViews) removeView(hitView);
        ocrSearchHitViews.clear();
        return;
    }
    const std::vector<AnnotationPosition>& rects = *ocrSearchHitRects;
    QQuickItem* layer = view->floatingLayer() ? view->floatingLayer() : view;
    while (ocrSearchHitViews.size() > rects.size()) {
        removeView(ocrSearchHitViews.back());
        ocrSearchHitViews.pop_back();
    }
    while (ocrSearchHitViews.size() < rects.size()) {
        auto* hitView = new OCRSearchHitView(findSoftTint(), findStrongTint(), layer);
        hitView->setParent(layer);
        hitView->setVisible(false);
        ocrSearchHitViews.emplace_back(hitView);
    }
    using Mode = PDFPaneItem::DisplayMode;
    const bool continuous =
        view->displayMode() == Mode::SinglePageContinuous || view->displayMode() == Mode::TwoUpContinuous;
    const QList<int> visible = view->visiblePages();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        OCRSearchHitView* hitView = ocrSearchHitViews[i].data();
        if (!hitView) {
            hitView = new OCRSearchHitView(findSoftTint(), findStrongTint(), layer);
            hitView->setParent(layer);
            ocrSearchHitViews[i] = hitView;
        }
        const int pageIndex = pageIndexOfPosition(rects[i]);
        const bool shown = pageIndex < view->pageCount() && (continuous || visible.contains(pageIndex));
        const std::optional<QRectF> frame =
            shown ? view->convertFromPage(rects[i].rect().standardized(), pageIndex) : std::nullopt;
        const QRectF grown = frame ? frame->adjusted(-2, -1, 2, 1) : QRectF();
        const bool finite = std::isfinite(grown.x()) && std::isfinite(grown.y()) && std::isfinite(grown.width()) &&
                            std::isfinite(grown.height());
        if (!frame || !finite || grown.width() <= 1 || grown.height() <= 1) {
            hitView->setVisible(false);
            continue;
        }
        if (hitView->parentItem() != layer) hitView->setParentItem(layer);
        const QPointF origin = layer == view ? grown.topLeft() : layer->mapFromItem(view, grown.topLeft());
        hitView->setPosition(origin);
        hitView->setSize(grown.size());
        hitView->setFillColor(findSoftTint());
        hitView->setVisible(true);
    }
}

void Coordinator::clearOCRSearchHits() {
    ocrSearchHitRects.reset();
    for (const auto& hitView : ocrSearchHitViews) removeView(hitView);
    ocrSearchHitViews.clear();
}

}  // namespace quillar

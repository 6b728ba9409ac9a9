// Free-text boxes over the pages: one label per box floating over the view, placed, scaled and turned with its
// page on every sync; the hit test that finds a box under a point; and the preview and commit of a box's drag.
#include <QColor>
#include <algorithm>
#include <cmath>
#include <utility>

#include "Quillar/reader/overlays/FreeTextGeometry.h"
#include "Quillar/reader/overlays/PageRectRounding.h"
#include "Quillar/reader/overlays/views/FreeTextLabel.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

QColor qcolor(const TextAnnotationRGBColor& c) {
    return QColor(int(std::clamp<std::int64_t>(c.r, 0, 255)), int(std::clamp<std::int64_t>(c.g, 0, 255)),
                  int(std::clamp<std::int64_t>(c.b, 0, 255)));
}

int pageIndexOf(const AnnotationPosition& position) { return int(std::max<std::int64_t>(position.page - 1, 0)); }

bool knowsPage(const PDFPaneItem& view, int pageIndex) { return pageIndex >= 0 && pageIndex < view.pageCount(); }

FreeTextLabel* makeLabel(QQuickItem* layer) {
    auto* label = new FreeTextLabel(layer);
    label->setZ(FreeTextGeometry::labelZ);
    return label;
}

void discard(QQuickItem* item) {
    if (!item) return;
    item->setParentItem(nullptr);
    item->deleteLater();
}

}  // namespace

std::vector<TextAnnotation> Coordinator::liveFreeTextAnnotations() const {
    std::vector<TextAnnotation> boxes;
    if (!annotationDocument) return boxes;
    for (TextAnnotation& a : annotationDocument->liveAnnotations())
        if (a.kind == AnnotationKind::freeText && !a.tombstonedAt && a.pendingOp != AnnotationPendingOp::delete_)
            boxes.push_back(std::move(a));
    return boxes;
}

bool Coordinator::placeFreeTextLabel(FreeTextLabel& label, int pageIndex, const Rect& pageRect, double fontSize,
                                     double rotation) const {
    const Rect r = pageRect.standardized();
    const auto tl = pdfView ? pdfView->convertFromPage(Point{r.minX(), r.maxY()}, pageIndex) : std::nullopt;
    const auto br = pdfView ? pdfView->convertFromPage(Point{r.maxX(), r.minY()}, pageIndex) : std::nullopt;
    const auto f1 = pdfView ? pdfView->convertFromPage(Point{fontSize, 0}, pageIndex) : std::nullopt;
    const auto f0 = pdfView ? pdfView->convertFromPage(Point{0, 0}, pageIndex) : std::nullopt;
    const auto c = pdfView ? pdfView->convertFromPage(Point{r.midX(), r.midY()}, pageIndex) : std::nullopt;
    std::optional<FreeTextLabelPlacement> placement;
    if (tl && br && f1 && f0 && c)
        placement = FreeTextGeometry::place({tl->x(), tl->y()}, {br->x(), br->y()}, {c->x(), c->y()},
                                            std::hypot(f1->x() - f0->x(), f1->y() - f0->y()), rotation);
    if (!placement) {
        label.setVisible(false);
        return false;
    }
    label.place(*placement);
    label.setVisible(true);
    return true;
}

void Coordinator::removeFreeTextOverlays() {
    for (auto& [id, label] : freeTextOverlayByID) discard(label);
    freeTextOverlayByID.clear();
}

void Coordinator::syncFreeTextOverlays() {
    const bool markupHidden = annotationsHidden && annotationHideOptions.contains(AnnotationHideOptions::markup);
    if (markupHidden || !pdfView || !pdfView->document()) {
        removeFreeTextOverlays();
        return;
    }
    PDFPaneItem& view = *pdfView;
    const std::vector<TextAnnotation> boxes = liveFreeTextAnnotations();
    std::set<std::string> ids;
    for (const auto& box : boxes) ids.insert(box.id);
    for (auto it = freeTextOverlayByID.begin(); it != freeTextOverlayByID.end();) {
        if (ids.count(it->first) && it->second) {
            ++it;
            continue;
        }
        discard(it->second);
        it = freeTextOverlayByID.erase(it);
    }

    const bool continuous = view.displayMode() == PDFPaneItem::DisplayMode::SinglePageContinuous ||
                            view.displayMode() == PDFPaneItem::DisplayMode::TwoUpContinuous;
    const QList<int> visible = view.visiblePages();
    for (const TextAnnotation& box : boxes) {
        if (box.positions.empty()) continue;
        const int pageIndex = pageIndexOf(box.positions.front());
        if (!knowsPage(view, pageIndex)) continue;
        auto found = freeTextOverlayByID.find(box.id);
        if (!continuous && !visible.contains(pageIndex)) {
            if (found != freeTextOverlayByID.end()) found->second->setVisible(false);
            continue;
        }
        FreeTextLabel* label = found != freeTextOverlayByID.end() ? found->second.data() : nullptr;
        if (!label) {
            label = makeLabel(view.floatingLayer());
            freeTextOverlayByID[box.id] = label;
        } else if (label->parentItem() != view.floatingLayer()) {
            label->setParentItem(view.floatingLayer());
        }
        label->setText(box.text ? QString::fromStdString(*box.text) : QString());
        label->setColor(qcolor(box.color));
        if (draggingFreeTextID == box.id) {
            label->setVisible(false);  // the drag's preview stands in for it
            continue;
        }
        placeFreeTextLabel(*label, pageIndex, box.positions.front().rect(),
                           box.fontSize.value_or(FreeTextGeometry::defaultFontSize), box.rotation.value_or(0));
    }
}

std::optional<Coordinator::FreeTextHit> Coordinator::freeTextHit(QPointF viewPoint) const {
    if (!pdfView || !pdfView->document()) return std::nullopt;
    const std::optional<int> pageIndex = pdfView->pageIndex(viewPoint, true);
    if (!pageIndex || !knowsPage(*pdfView, *pageIndex)) return std::nullopt;
    const std::optional<Point> q = pdfView->convertToPage(viewPoint, *pageIndex);
    if (!q) return std::nullopt;
    std::vector<FreeTextHitBox> candidates;
    for (const TextAnnotation& box : liveFreeTextAnnotations()) {
        if (pendingDeletedAnnotationIDs.count(box.id) || box.positions.empty()) continue;
        if (pageIndexOf(box.positions.front()) != *pageIndex) continue;
        candidates.push_back({box.id, box.positions.front().rect(), box.rotation.value_or(0)});
    }
    const std::optional<std::size_t> hit = FreeTextGeometry::hit(candidates, *q);
    if (!hit) return std::nullopt;
    return FreeTextHit{candidates[*hit].id, *pageIndex, candidates[*hit].rect};
}

bool Coordinator::freeTextAt(QPointF viewPoint) const { return freeTextHit(viewPoint).has_value(); }

void Coordinator::beginFreeTextDragPreview(const std::string& id, const Rect& pageRect, int pageIndex) {
    discard(freeTextDragPreview);
    freeTextDragPreview = nullptr;
    if (!pdfView) return;
    if (const auto found = freeTextOverlayByID.find(id); found != freeTextOverlayByID.end() && found->second)
        found->second->setVisible(false);
    auto* preview = makeLabel(pdfView->floatingLayer());
    preview->setText(QString::fromStdString(draggingFreeTextBody));
    preview->setColor(qcolor(draggingFreeTextColor));
    freeTextDragPreview = preview;
    positionFreeTextDragPreview(pageIndex, pageRect, draggingFreeTextRotation);
}

void Coordinator::positionFreeTextDragPreview(int pageIndex, const Rect& pageRect, double rotation) {
    if (auto* preview = qobject_cast<FreeTextLabel*>(freeTextDragPreview.data()))
        placeFreeTextLabel(*preview, pageIndex, pageRect, draggingFreeTextFontSize, rotation);
}

void Coordinator::endFreeTextDrag(GestureState state, QPointF location) {
    const std::optional<std::string> id = std::exchange(draggingFreeTextID, std::nullopt);
    const std::optional<int> pageIndex = std::exchange(draggingPage, std::nullopt);
    const Size size = std::exchange(draggingFreeTextSize, Size{});
    const double rotation = std::exchange(draggingFreeTextRotation, 0);
    const Point grab = std::exchange(freeTextGrabOffset, Point{});
    const double distance = std::exchange(stickyDragDistance, 0);
    discard(freeTextDragPreview);
    freeTextDragPreview = nullptr;
    if (!pdfView) return;
    PDFPaneItem& view = *pdfView;

    const bool commits = id && pageIndex && view.document() && knowsPage(view, *pageIndex) &&
                         state == GestureState::ended && distance >= FreeTextGeometry::minimumDrag;
    const std::optional<Point> q = commits ? view.convertToPage(location, *pageIndex) : std::nullopt;
    const auto geometry = commits ? view.pageGeometry(*pageIndex) : std::nullopt;
    if (!q || !geometry || !annotationDocument) {
        renderAnnotations(view);
        return;
    }
    const Rect box(q->x - grab.x, q->y - grab.y, size.width, size.height);
    const Rect moved = FreeTextGeometry::heldOnPage(box, rotation, geometry->cropBox());
    const AnnotationPosition position = PageRectRounding::position(moved, *pageIndex + 1);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    annotationDocument->setPositions(
        *id, {AnnotationKind::highlight, AnnotationKind::underline, AnnotationKind::freeText, AnnotationKind::image},
        {position}, [weak] {
            const auto c = weak.lock();
            if (c && c->pdfView) c->renderAnnotations(*c->pdfView);
        });
}

}  // namespace quillar

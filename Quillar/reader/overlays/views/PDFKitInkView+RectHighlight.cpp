// Area highlights: which annotations they are and which one lies under a point; creating one with a press and a
// rubber band; the selected one's outline, handles and action bar (colour menu, delete, and the Delete and
// Backspace keys); and moving or resizing it with a drag, stored as one undoable change.
#include <QKeyEvent>
#include <algorithm>
#include <cctype>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/interface/views/DashedRoundedFrame.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/reader/overlays/PageRectRounding.h"
#include "Quillar/reader/overlays/RectHighlightGeometry.h"
#include "Quillar/reader/overlays/views/RectHighlightActionBar.h"
#include "Quillar/reader/overlays/views/RectHighlightEditOverlay.h"
#include "Quillar/reader/pdfpane/gestures/PDFLongPressRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/menus/AnnotationMenuComposition.h"
#include "Quillar/reader/pdfview/views/AnnotationSwatchImages.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

QPointF qpoint(const Point& p) { return {p.x, p.y}; }

int pageIndexOf(const AnnotationPosition& position) { return int(std::max<std::int64_t>(position.page - 1, 0)); }

bool knowsPage(const PDFPaneItem& view, int pageIndex) { return pageIndex >= 0 && pageIndex < view.pageCount(); }

QColor qcolor(const TextAnnotationRGBColor& c, double alpha = 1) {
    QColor color(int(std::clamp<std::int64_t>(c.r, 0, 255)), int(std::clamp<std::int64_t>(c.g, 0, 255)),
                 int(std::clamp<std::int64_t>(c.b, 0, 255)));
    color.setAlphaF(alpha);
    return color;
}

void cancel(PDFGestureRecognizer& r) {
    const bool enabled = r.isEnabled();
    r.setEnabled(false);
    r.setEnabled(enabled);
}

template <typename Handler>
void handleWith(PDFGestureRecognizer& r, const std::weak_ptr<Coordinator>& weak, Handler handler) {
    r.onStateChange([weak, handler](PDFGestureRecognizer& recognizer) {
        if (const auto c = weak.lock()) ((*c).*handler)(recognizer);
    });
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return text;
}

// Delete and Backspace on the view remove the selected area highlight, as its bar's delete button does.
class RectHighlightKeys final : public QObject {
public:
    RectHighlightKeys(QObject* view, std::weak_ptr<Coordinator> coordinator)
        : QObject(view), coordinator_(std::move(coordinator)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace) return false;
        const auto c = coordinator_.lock();
        if (!c || !c->selectedRectHighlightID) return false;
        c->deleteSelectedRectHighlight();
        event->accept();
        return true;
    }

private:
    std::weak_ptr<Coordinator> coordinator_;
};

DashedRoundedFrame* makeRubberBand(QQuickItem* layer) {
    auto* band = new DashedRoundedFrame(layer);
    band->setProperty("fillColor", QColor::fromRgbF(1.0, 0.9, 0.0, 0.28));
    band->setProperty("strokeColor", RectHighlightEditOverlay::systemYellow());
    band->setProperty("lineWidth", 1);
    band->setProperty("radius", 0);
    band->setProperty("gapLength", 0);
    band->setAcceptedMouseButtons(Qt::NoButton);
    band->setZ(RectHighlightGeometry::outlineZ);
    return band;
}

void frameItem(QQuickItem* item, const Rect& frame) {
    if (!item) return;
    item->setPosition(QPointF(frame.minX(), frame.minY()));
    item->setSize(QSizeF(frame.width(), frame.height()));
}

}  // namespace

// ---- the model and hit tests

std::optional<TextAnnotation> Coordinator::rectHighlightAnnotation(const std::string& id) const {
    if (!annotationDocument) return std::nullopt;
    for (TextAnnotation& a : annotationDocument->liveAnnotations())
        if (a.id == id && RectHighlightGeometry::isAreaHighlight(a)) return std::move(a);
    return std::nullopt;
}

std::vector<TextAnnotation> Coordinator::rectHighlightAnnotations() const {
    std::vector<TextAnnotation> areas;
    if (!annotationDocument) return areas;
    for (TextAnnotation& a : annotationDocument->liveAnnotations())
        if (RectHighlightGeometry::isAreaHighlight(a)) areas.push_back(std::move(a));
    return areas;
}

bool Coordinator::isRectHighlightAnnotation(const std::string& id) const {
    return rectHighlightAnnotation(id).has_value();
}

std::optional<std::string> Coordinator::rectHighlightHit(QPointF viewPoint) const {
    if (!pdfView || !pdfView->document()) return std::nullopt;
    const std::optional<int> pageIndex = pdfView->pageIndex(viewPoint, true);
    if (!pageIndex || !knowsPage(*pdfView, *pageIndex)) return std::nullopt;
    const std::optional<Point> q = pdfView->convertToPage(viewPoint, *pageIndex);
    if (!q) return std::nullopt;
    std::vector<std::string> ids;
    std::vector<Rect> rects;
    for (const TextAnnotation& a : rectHighlightAnnotations()) {
        if (pendingDeletedAnnotationIDs.count(a.id) || a.positions.empty()) continue;
        if (pageIndexOf(a.positions.front()) != *pageIndex) continue;
        ids.push_back(a.id);
        rects.push_back(a.positions.front().rect());
    }
    const std::optional<std::size_t> hit = RectHighlightGeometry::hit(rects, *q);
    return hit ? std::optional<std::string>(ids[*hit]) : std::nullopt;
}

bool Coordinator::rectHighlightAt(QPointF viewPoint) const { return rectHighlightHit(viewPoint).has_value(); }

std::optional<std::pair<Rect, int>> Coordinator::rectHighlightPageRect(const std::string& id) const {
    if (!pdfView || !pdfView->document()) return std::nullopt;
    const std::optional<TextAnnotation> a = rectHighlightAnnotation(id);
    if (!a || a->positions.empty()) return std::nullopt;
    const int pageIndex = pageIndexOf(a->positions.front());
    if (!knowsPage(*pdfView, pageIndex)) return std::nullopt;
    return std::make_pair(a->positions.front().rect(), pageIndex);
}

Rect Coordinator::clampRectHighlightRect(const Rect& rect, int pageIndex) const {
    const auto geometry = pdfView ? pdfView->pageGeometry(pageIndex) : std::nullopt;
    return geometry ? RectHighlightGeometry::clamp(rect, geometry->cropBox()) : rect.standardized();
}

bool Coordinator::rectEditHandleAt(QPointF viewPoint) const {
    if (!rectEditOverlay || !rectEditOverlay->isVisible() || !pdfView) return false;
    const QPointF inside = rectEditOverlay->mapFromItem(pdfView->floatingLayer(), viewPoint);
    return rectEditOverlay->handleAt(inside).has_value();
}

bool Coordinator::isPointInRectActionBar(QPointF viewPoint) const {
    if (!rectActionBar || !rectActionBar->isVisible() || !pdfView ||
        rectActionBar->parentItem() != pdfView->floatingLayer())
        return false;
    const Rect frame(rectActionBar->x(), rectActionBar->y(), rectActionBar->width(), rectActionBar->height());
    return RectHighlightGeometry::actionBarContains(frame, {viewPoint.x(), viewPoint.y()});
}

// ---- creation

void Coordinator::installRectHighlightGestures() {
    if (!pdfView || rectHighlightPress) return;
    PDFGestureArena& arena = pdfView->gestureArena();
    const std::weak_ptr<Coordinator> weak = weak_from_this();

    PDFLongPressRecognizer& press = arena.add<PDFLongPressRecognizer>();
    press.setName("coordinator.rectHighlightPress");
    press.setDelegate(&gestureDelegate());
    press.setMinimumPressDuration(std::chrono::milliseconds(320));
    press.setAllowableMovement(24);
    press.setCancelsTouchesInView(true);
    press.setAllowedTouchTypes({PDFTouchType::direct, PDFTouchType::pencil});
    handleWith(press, weak, &Coordinator::handleRectHighlightPress);
    rectHighlightPress = &press;

    PDFPanRecognizer& edit = arena.add<PDFPanRecognizer>();
    edit.setName("coordinator.rectHighlightEditPan");
    edit.setDelegate(&gestureDelegate());
    edit.setMaximumNumberOfTouches(1);
    edit.setCancelsTouchesInView(true);
    edit.setAllowedTouchTypes({PDFTouchType::direct, PDFTouchType::pencil});
    handleWith(edit, weak, &Coordinator::handleRectHighlightEdit);
    rectHighlightEditPan = &edit;

    PDFTapRecognizer& dismiss = arena.add<PDFTapRecognizer>();
    dismiss.setName("coordinator.rectHighlightDismissTap");
    dismiss.setDelegate(&gestureDelegate());
    dismiss.setCancelsTouchesInView(false);
    handleWith(dismiss, weak, &Coordinator::handleRectHighlightDismissTap);
    rectHighlightDismissTap = &dismiss;

    if (!rectHighlightKeys) {
        auto* keys = new RectHighlightKeys(pdfView.data(), weak);
        pdfView->installEventFilter(keys);
        rectHighlightKeys = keys;
    }
}

void Coordinator::handleRectHighlightPress(PDFGestureRecognizer& r) {
    if (!(rectHighlightEnabled || imageAnnotationEnabled) || !acceptsInkInput || !pdfView) return;
    PDFPaneItem& view = *pdfView;
    const QPointF location = qpoint(r.location());
    const auto endDrag = [this] {
        if (rectRubberBand) {
            rectRubberBand->setParentItem(nullptr);
            rectRubberBand->deleteLater();
        }
        rectRubberBand = nullptr;
        rectDrag.end();
    };

    switch (r.state()) {
    case GestureState::began: {
        if (rectHighlightHit(location)) return cancel(r);  // pressing on one is left to editing
        const std::optional<int> pageIndex = view.pageIndex(location, true);
        const std::optional<Point> start = pageIndex ? view.convertToPage(location, *pageIndex) : std::nullopt;
        if (!start) return cancel(r);
        endDrag();
        const Rect frame = rectDrag.begin(*pageIndex, *start, {location.x(), location.y()});
        rectRubberBand = makeRubberBand(view.floatingLayer());
        frameItem(rectRubberBand, frame);
        return;
    }
    case GestureState::changed: {
        if (!rectDrag.isActive()) return;
        const std::optional<QPointF> start = view.convertFromPage(*rectDrag.startPagePoint(), *rectDrag.page());
        if (!start) return;
        frameItem(rectRubberBand, rectDrag.move({location.x(), location.y()}, {start->x(), start->y()}));
        return;
    }
    case GestureState::ended: {
        const std::optional<int> pageIndex = rectDrag.page();
        if (!pageIndex || !knowsPage(view, *pageIndex)) return endDrag();
        std::optional<Point> corner1, corner2;
        if (!rectDrag.didMove()) {
            const std::optional<QPointF> s = view.convertFromPage(*rectDrag.startPagePoint(), *pageIndex);
            if (s) {
                const double w = RectRubberBand::defaultWidth / 2, h = RectRubberBand::defaultHeight / 2;
                corner1 = view.convertToPage(*s - QPointF(w, h), *pageIndex);
                corner2 = view.convertToPage(*s + QPointF(w, h), *pageIndex);
            }
        } else {
            corner1 = rectDrag.startPagePoint();
            corner2 = view.convertToPage(location, *pageIndex);
        }
        endDrag();
        if (!corner1 || !corner2) return;
        const Rect spanned(std::min(corner1->x, corner2->x), std::min(corner1->y, corner2->y),
                           std::abs(corner2->x - corner1->x), std::abs(corner2->y - corner1->y));
        const Rect rect = clampRectHighlightRect(spanned, *pageIndex);
        if (rect.width() > RectHighlightGeometry::keptSide && rect.height() > RectHighlightGeometry::keptSide)
            commitRectHighlight(*pageIndex, rect);
        return;
    }
    case GestureState::cancelled:
    case GestureState::failed:
        return endDrag();
    default:
        return;
    }
}

void Coordinator::commitRectHighlight(int pageIndex, const Rect& rect) {
    if (!annotationDocument) return;
    const int pageNumber = pageIndex + 1;
    const std::vector<AnnotationPosition> positions{PageRectRounding::position(rect, pageNumber)};
    std::optional<std::string> created;
    if (imageAnnotationEnabled) {
        created = annotationDocument->addImageArea(positions, annotationColor, {});
    } else {
        TextAnnotation a;
        a.id = lowercased(makeUUIDString());
        a.kind = AnnotationKind::highlight;
        a.positions = positions;
        a.color = annotationColor;
        a.createdAt = a.lastModified = Clock::shared().now();
        a.pendingOp = annotationDocument->zozuduItemKey() ? AnnotationPendingOp::create : AnnotationPendingOp::none;
        if (annotationDocument->insertAnnotation(a, {})) {
            created = a.id;
            ReadingBehavior::shared().recordAnnotation(annotationDocument->fileId(), a.kind);
            QuillarMilestones::shared().record(QuillarMilestones::Step::firstAnnotation);
        }
    }
    if (!created) return;
    if (pdfView) renderAnnotations(*pdfView);
    selectedRectHighlightID = *created;
    refreshRectEditOverlay();
    if (onRectHighlight) onRectHighlight(pageNumber, rect);
}

// ---- the selection's outline and bar

void Coordinator::clearRectHighlightSelection() {
    selectedRectHighlightID.reset();
    rectEditHandle.reset();
    rectEditStartPageRect.reset();
    rectEditStartPagePoint.reset();
    rectEditPage.reset();
    for (QQuickItem* item : {static_cast<QQuickItem*>(rectEditOverlay.data()), static_cast<QQuickItem*>(rectActionBar.data())}) {
        if (!item) continue;
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    rectEditOverlay = nullptr;
    rectActionBar = nullptr;
}

void Coordinator::handleRectHighlightDismissTap(PDFGestureRecognizer& r) {
    if (r.state() == GestureState::ended && selectedRectHighlightID) clearRectHighlightSelection();
}

void Coordinator::refreshRectEditOverlay() {
    if (!selectedRectHighlightID) {
        clearRectHighlightSelection();
        return;
    }
    const auto hideBoth = [this] {
        if (rectEditOverlay) rectEditOverlay->setVisible(false);
        if (rectActionBar) rectActionBar->setVisible(false);
    };
    if (annotationsHidden && annotationHideOptions.contains(AnnotationHideOptions::markup)) return hideBoth();
    const auto pageRect = rectHighlightPageRect(*selectedRectHighlightID);
    if (!pageRect) {
        clearRectHighlightSelection();
        return;
    }
    placeRectEditOverlay(pageRect->second, pageRect->first);
    const std::optional<TextAnnotation> annotation = rectHighlightAnnotation(*selectedRectHighlightID);
    if (!annotation) return;
    if (rectEditOverlay) {
        rectEditOverlay->setBorderColor(qcolor(annotation->color));
        rectEditOverlay->applyBorderColor();
        rectEditOverlay->setFillColor(qcolor(annotation->color, 0.28));
    }
    const QRectF frame = rectEditOverlay && rectEditOverlay->isVisible()
                             ? QRectF(rectEditOverlay->position(), rectEditOverlay->size())
                             : QRectF();
    layoutRectActionBar(*annotation, frame);
}

void Coordinator::placeRectEditOverlay(int pageIndex, const Rect& pageRect) {
    if (!pdfView) return;
    PDFPaneItem& view = *pdfView;
    const std::optional<QRectF> converted = view.convertFromPage(pageRect, pageIndex);
    const bool usable = converted && std::isfinite(converted->x()) && std::isfinite(converted->y()) &&
                        std::isfinite(converted->width()) && std::isfinite(converted->height()) &&
                        converted->width() > 1 && converted->height() > 1;
    if (!usable) {
        if (rectEditOverlay) rectEditOverlay->setVisible(false);
        if (rectActionBar) rectActionBar->setVisible(false);
        return;
    }
    if (!rectEditOverlay) rectEditOverlay = new RectHighlightEditOverlay(view.floatingLayer());
    else if (rectEditOverlay->parentItem() != view.floatingLayer()) rectEditOverlay->setParentItem(view.floatingLayer());
    rectEditOverlay->setPosition(converted->topLeft());
    rectEditOverlay->setSize(converted->size());
    rectEditOverlay->setVisible(true);
}

void Coordinator::layoutRectActionBar(const TextAnnotation& annotation, QRectF overlayFrame) {
    if (!pdfView) return;
    if (rectEditHandle) {
        if (rectActionBar) rectActionBar->setVisible(false);
        return;
    }
    PDFPaneItem& view = *pdfView;
    if (!rectActionBar) {
        auto* bar = new RectHighlightActionBar(view.floatingLayer());
        const std::weak_ptr<Coordinator> weak = weak_from_this();
        bar->onDelete = [weak] {
            if (const auto c = weak.lock()) c->deleteSelectedRectHighlight();
        };
        rectActionBar = bar;
    } else if (rectActionBar->parentItem() != view.floatingLayer()) {
        rectActionBar->setParentItem(view.floatingLayer());
    }
    // The colour button opens the palette of the annotation as it is now.
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    rectActionBar->onColor = [weak, id = annotation.id](QPointF inBar) {
        const auto c = weak.lock();
        if (!c || !c->rectActionBar || !c->pdfView) return;
        auto* surface = qobject_cast<SoftDarkAwarePDFView*>(c->pdfView.data());
        const std::optional<TextAnnotation> current = c->rectHighlightAnnotation(id);
        if (!surface || !current) return;
        AnnotationSwatchImages::installOn(*surface);
        surface->showMenu(c->rectColorMenu(*current),
                          c->rectActionBar->mapToItem(surface, inBar), "annotation.menu.color");
    };
    const Rect frame = RectHighlightGeometry::actionBarFrame(
        Rect(overlayFrame.x(), overlayFrame.y(), overlayFrame.width(), overlayFrame.height()),
        Size{view.width(), view.height()});
    frameItem(rectActionBar, frame);
    rectActionBar->setVisible(true);
}

PDFPaneMenu Coordinator::rectColorMenu(const TextAnnotation& annotation) {
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    std::vector<PDFPaneMenuEntry> swatches;
    for (const TextAnnotationQuillarInkColor color : allQuillarInkColors) {
        const TextAnnotationRGBColor rgb = rgbColor(color);
        auto entry = PDFPaneMenuEntry::command(
            "color." + std::string(rawValue(color)), "",
            [weak, id = annotation.id, color] {
                if (const auto c = weak.lock()) c->setAnnotationColor(id, color);
            },
            "color." + std::string(rawValue(color)));
        entry.imageSource = annotationSwatchSource(rgb);
        entry.on = rgb == annotation.color;
        swatches.push_back(std::move(entry));
    }
    return PDFPaneMenu({PDFPaneMenuEntry::submenu("annotation.menu.color", "paintpalette", "annotation.menu.color",
                                                  std::move(swatches))});
}

void Coordinator::deleteSelectedRectHighlight() {
    if (selectedRectHighlightID) deleteAnnotations({*selectedRectHighlightID});
}

// ---- move and resize

void Coordinator::hideRenderedAnnotation(const std::string& id) {
    if (!pdfView || !pdfView->markLayer()) return;
    // The mark layer's snapshot carries the hidden name to the render workers; no mark is changed under them.
    pdfView->markLayer()->setHiddenMarkNames({"lexomir.annotationId:" + id});
}

void Coordinator::resetRectEdit() {
    rectEditHandle.reset();
    rectEditStartPageRect.reset();
    rectEditStartPagePoint.reset();
    rectEditPage.reset();
    if (rectEditOverlay) rectEditOverlay->setShowsFill(false);
}

void Coordinator::handleRectHighlightEdit(PDFGestureRecognizer& r) {
    if (!acceptsInkInput || inkEnabled || stickyPlacementEnabled || !pdfView) return;
    PDFPaneItem& view = *pdfView;
    const QPointF location = qpoint(r.location());

    switch (r.state()) {
    case GestureState::began: {
        std::optional<RectHighlightHandle> held;
        if (rectEditOverlay && rectEditOverlay->isVisible() && selectedRectHighlightID)
            held = rectEditOverlay->handleAt(rectEditOverlay->mapFromItem(view.floatingLayer(), location));
        if (!held) {
            const std::optional<std::string> hit = rectHighlightHit(location);
            if (!hit) return cancel(r);
            selectedRectHighlightID = *hit;
            refreshRectEditOverlay();
            held = RectHighlightHandle::body;
        }
        const auto pageRect = selectedRectHighlightID ? rectHighlightPageRect(*selectedRectHighlightID) : std::nullopt;
        const std::optional<Point> start = pageRect ? view.convertToPage(location, pageRect->second) : std::nullopt;
        if (!start) return cancel(r);
        rectEditHandle = held;
        rectEditStartPageRect = pageRect->first;
        rectEditPage = pageRect->second;
        rectEditStartPagePoint = start;
        if (rectEditOverlay) rectEditOverlay->setShowsFill(true);
        hideRenderedAnnotation(*selectedRectHighlightID);
        if (rectActionBar) rectActionBar->setVisible(false);
        if (auto* surface = qobject_cast<SoftDarkAwarePDFView*>(&view)) surface->closeSelectionMenu();
        return;
    }
    case GestureState::changed: {
        if (!rectEditHandle || !rectEditStartPageRect || !rectEditPage || !rectEditStartPagePoint) return;
        const std::optional<Point> p = view.convertToPage(location, *rectEditPage);
        if (!p) return;
        const Rect moved = clampRectHighlightRect(
            RectHighlightGeometry::resizedRect(*rectEditHandle, *rectEditStartPageRect, p->x - rectEditStartPagePoint->x,
                                               p->y - rectEditStartPagePoint->y),
            *rectEditPage);
        placeRectEditOverlay(*rectEditPage, moved);
        return;
    }
    case GestureState::ended:
    case GestureState::cancelled: {
        const bool complete = r.state() == GestureState::ended && rectEditHandle && rectEditStartPageRect &&
                              rectEditPage && rectEditStartPagePoint && selectedRectHighlightID && view.document();
        const std::optional<Point> p = complete ? view.convertToPage(location, *rectEditPage) : std::nullopt;
        if (!p) {
            renderAnnotations(view);
            resetRectEdit();
            refreshRectEditOverlay();
            return;
        }
        if (!knowsPage(view, *rectEditPage)) {
            resetRectEdit();
            refreshRectEditOverlay();
            return;
        }
        const Rect moved = clampRectHighlightRect(
            RectHighlightGeometry::resizedRect(*rectEditHandle, *rectEditStartPageRect, p->x - rectEditStartPagePoint->x,
                                               p->y - rectEditStartPagePoint->y),
            *rectEditPage);
        const std::string id = *selectedRectHighlightID;
        const AnnotationPosition position = PageRectRounding::position(moved, *rectEditPage + 1);
        resetRectEdit();
        commitRectEdit(id, position);
        return;
    }
    default:
        return;
    }
}

void Coordinator::commitRectEdit(const std::string& id, const AnnotationPosition& position) {
    if (!annotationDocument) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    annotationDocument->setPositions(
        id, {AnnotationKind::highlight, AnnotationKind::underline, AnnotationKind::freeText, AnnotationKind::image},
        {position}, [weak, id] {
            const auto c = weak.lock();
            if (!c) return;
            if (c->pdfView) c->renderAnnotations(*c->pdfView);
            c->selectedRectHighlightID = id;
            c->refreshRectEditOverlay();
        });
}

}  // namespace quillar

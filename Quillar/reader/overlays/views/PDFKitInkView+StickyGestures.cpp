// Sticky notes on the pages: their glyphs floating over the view (kept in step with the notes, the visible pages
// and the zoom), placing a note with a tap while the tool is armed, opening one with a tap on its glyph, and
// dragging a glyph (or a free-text box) to a new place. Also installs every page gesture of the coordinator and
// attaches the pane's pointer context menu.
#include <QGuiApplication>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/reader/overlays/FreeTextGeometry.h"
#include "Quillar/reader/overlays/StickyGlyphGeometry.h"
#include "Quillar/reader/overlays/views/StickyGlyphImages.h"
#include "Quillar/reader/overlays/views/StickyGlyphView.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/views/PointerContextMenu.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr double stickyDragBeginThreshold = 3;

QPointF qpoint(const Point& p) { return {p.x, p.y}; }

int pageIndexOf(const AnnotationPosition& position) { return int(std::max<std::int64_t>(position.page - 1, 0)); }

bool knowsPage(const PDFPaneItem& view, int pageIndex) { return pageIndex >= 0 && pageIndex < view.pageCount(); }

double screenScale(const PDFPaneItem& view) {
    if (view.window()) return view.window()->effectiveDevicePixelRatio();
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Calls a handler on the coordinator while it exists.
template <typename Handler>
void handleWith(PDFGestureRecognizer& r, const std::weak_ptr<Coordinator>& weak, Handler handler) {
    r.onStateChange([weak, handler](PDFGestureRecognizer& recognizer) {
        if (const auto c = weak.lock()) ((*c).*handler)(recognizer);
    });
}

// Sets a recogniser to cancelled (or failed, before it began).
void cancel(PDFGestureRecognizer& r) {
    const bool enabled = r.isEnabled();
    r.setEnabled(false);
    r.setEnabled(enabled);
}

}  // namespace

// The recognisers stay enabled: the arbitration lets each begin only in the tool modes that allow it, read as the
// touch lands, so no switch can go stale between updates.
void Coordinator::installStickyGestures() {
    if (!pdfView || stickyDragPan) return;
    PDFGestureArena& arena = pdfView->gestureArena();
    const std::weak_ptr<Coordinator> weak = weak_from_this();

    PDFTapRecognizer& place = arena.add<PDFTapRecognizer>();
    place.setName("coordinator.stickyPlaceTap");
    place.setDelegate(&gestureDelegate());
    handleWith(place, weak, &Coordinator::handleStickyPlaceTap);
    stickyPlaceTap = &place;

    PDFTapRecognizer& edit = arena.add<PDFTapRecognizer>();
    edit.setName("coordinator.stickyEditTap");
    edit.setDelegate(&gestureDelegate());
    edit.setNumberOfTapsRequired(1);
    edit.setCancelsTouchesInView(false);
    handleWith(edit, weak, &Coordinator::handleStickyEditTap);
    stickyEditTap = &edit;

    PDFPanRecognizer& drag = arena.add<PDFPanRecognizer>();
    drag.setName("coordinator.stickyDragPan");
    drag.setDelegate(&gestureDelegate());
    drag.setMaximumNumberOfTouches(1);
    drag.setCancelsTouchesInView(true);
    drag.setAllowedTouchTypes({PDFTouchType::direct, PDFTouchType::pencil});
    // Begins early, so that a short wobble on a glyph (under the 6 points that move a note) opens it as a tap.
    drag.setBeginThreshold(stickyDragBeginThreshold);
    handleWith(drag, weak, &Coordinator::handleStickyDrag);
    stickyDragPan = &drag;

    edit.requireToFail(drag);
}

void Coordinator::attachPointerContextMenu() {
    if (!pdfView) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    PointerContextMenu::attached(*pdfView, [weak](QPointF point) -> std::optional<PDFPaneMenu> {
        const auto c = weak.lock();
        return c ? c->pointerContextMenu(point) : std::nullopt;
    });
}

void Coordinator::handleStickyPlaceTap(PDFGestureRecognizer& r) {
    if (!stickyPlacementEnabled || !acceptsInkInput || r.state() != GestureState::ended) return;
    if (!pdfView || !pdfView->document()) return;
    const QPointF at = qpoint(r.location());
    const std::optional<int> pageIndex = pdfView->pageIndex(at, true);
    if (!pageIndex || !knowsPage(*pdfView, *pageIndex)) return;
    const std::optional<Point> pagePoint = pdfView->convertToPage(at, *pageIndex);
    if (pagePoint && onStickyPlace) onStickyPlace(*pageIndex + 1, *pagePoint);
}

void Coordinator::handleStickyEditTap(PDFGestureRecognizer& r) {
    if (r.state() != GestureState::ended || !pdfView || !acceptsInkInput || inkEnabled || rectHighlightEnabled ||
        imageAnnotationEnabled)
        return;
    if (const std::optional<StickyHit> hit = stickyHit(qpoint(r.location())); hit && onStickyTap) onStickyTap(hit->id);
}

std::optional<Coordinator::StickyHit> Coordinator::stickyHit(QPointF viewPoint) const {
    if (!pdfView) return std::nullopt;
    const std::optional<int> pageIndex = pdfView->pageIndex(viewPoint, true);
    if (!pageIndex) return std::nullopt;
    std::vector<StickyGlyphCandidate> glyphs;
    for (const auto& [id, glyph] : stickyOverlayByID) {
        if (!glyph) continue;
        glyphs.push_back({id, Rect(glyph->x(), glyph->y(), glyph->width(), glyph->height()), glyph->z(),
                          !glyph->isVisible()});
    }
    const std::optional<std::size_t> hit = StickyGlyphGeometry::hit(glyphs, {viewPoint.x(), viewPoint.y()});
    if (!hit) return std::nullopt;
    return StickyHit{glyphs[*hit].id, *pageIndex, glyphs[*hit].frame.size};
}

bool Coordinator::stickyNoteAt(QPointF viewPoint) const { return stickyHit(viewPoint).has_value(); }

void Coordinator::endStickyDrag(const std::optional<std::string>& id) {
    if (id) {
        if (const auto found = stickyOverlayByID.find(*id); found != stickyOverlayByID.end() && found->second)
            found->second->setZ(StickyGlyphGeometry::restingZ);
    }
    draggingStickyID.reset();
    draggingPage.reset();
    stickyDragDistance = 0;
}

std::optional<TextAnnotation> Coordinator::liveAnnotationByID(const std::string& id) const {
    if (!annotationDocument) return std::nullopt;
    for (TextAnnotation& annotation : annotationDocument->liveAnnotations())
        if (annotation.id == id) return std::move(annotation);
    return std::nullopt;
}

void Coordinator::handleStickyDrag(PDFGestureRecognizer& r) {
    if (!pdfView) return;
    PDFPaneItem& view = *pdfView;
    const QPointF location = qpoint(r.location());
    const auto* pan = dynamic_cast<PDFPanRecognizer*>(&r);
    const double translation = pan ? std::hypot(pan->translation().x, pan->translation().y) : 0;

    switch (r.state()) {
    case GestureState::began: {
        stickyDragDistance = 0;
        if (const std::optional<StickyHit> hit = stickyHit(location)) {
            draggingStickyID = hit->id;
            draggingPage = hit->pageIndex;
            if (const auto found = stickyOverlayByID.find(hit->id); found != stickyOverlayByID.end() && found->second) {
                StickyGlyphView& glyph = *found->second;
                glyph.setZ(StickyGlyphGeometry::draggedZ);
                glyph.setPosition(location - QPointF(glyph.width() / 2, glyph.height() / 2));
            }
            return;
        }
        const std::optional<FreeTextHit> box = freeTextHit(location);
        if (!box) return cancel(r);
        draggingFreeTextID = box->id;
        draggingPage = box->pageIndex;
        draggingFreeTextSize = box->rect.size;
        const std::optional<TextAnnotation> annotation = liveAnnotationByID(box->id);
        draggingFreeTextRotation = annotation ? annotation->rotation.value_or(0) : 0;
        draggingFreeTextBody = annotation && annotation->text ? *annotation->text : std::string();
        draggingFreeTextFontSize =
            annotation ? annotation->fontSize.value_or(FreeTextGeometry::defaultFontSize) : FreeTextGeometry::defaultFontSize;
        if (annotation) draggingFreeTextColor = annotation->color;
        const std::optional<Point> q = view.convertToPage(location, box->pageIndex);
        freeTextGrabOffset = q ? Point{q->x - box->rect.minX(), q->y - box->rect.minY()} : Point{};
        beginFreeTextDragPreview(box->id, box->rect, box->pageIndex);
        if (auto* surface = qobject_cast<SoftDarkAwarePDFView*>(&view)) surface->closeSelectionMenu();
        return;
    }
    case GestureState::changed: {
        if (draggingFreeTextID && draggingPage) {
            stickyDragDistance = std::max(stickyDragDistance, translation);
            const std::optional<Point> p = view.convertToPage(location, *draggingPage);
            const auto geometry = view.pageGeometry(*draggingPage);
            if (!p || !geometry) return;
            const Rect box(p->x - freeTextGrabOffset.x, p->y - freeTextGrabOffset.y, draggingFreeTextSize.width,
                           draggingFreeTextSize.height);
            positionFreeTextDragPreview(
                *draggingPage, FreeTextGeometry::heldOnPage(box, draggingFreeTextRotation, geometry->cropBox()),
                draggingFreeTextRotation);
            return;
        }
        if (!draggingStickyID) return;
        const auto found = stickyOverlayByID.find(*draggingStickyID);
        if (found == stickyOverlayByID.end() || !found->second) return;
        stickyDragDistance = std::max(stickyDragDistance, translation);
        StickyGlyphView& glyph = *found->second;
        glyph.setPosition(location - QPointF(glyph.width() / 2, glyph.height() / 2));
        return;
    }
    case GestureState::ended:
    case GestureState::cancelled: {
        if (draggingFreeTextID) return endFreeTextDrag(r.state(), location);
        const std::optional<std::string> id = draggingStickyID;
        if (!id || !draggingPage || !view.document()) {
            syncStickyOverlays();
            return endStickyDrag(id);
        }
        if (r.state() == GestureState::cancelled || stickyDragDistance < StickyGlyphGeometry::minimumDrag) {
            const bool tapped = r.state() == GestureState::ended;
            endStickyDrag(id);
            syncStickyOverlays();  // back at the note's stored place
            if (tapped && onStickyTap) onStickyTap(*id);
            return;
        }
        const int pageIndex = *draggingPage;
        const std::optional<Point> drop = knowsPage(view, pageIndex) ? view.convertToPage(location, pageIndex)
                                                                     : std::nullopt;
        const auto geometry = knowsPage(view, pageIndex) ? view.pageGeometry(pageIndex) : std::nullopt;
        if (!drop || !geometry) {
            endStickyDrag(id);
            syncStickyOverlays();
            return;
        }
        // Held on the page it was dragged on: a note dropped beyond the page would be stored off it.
        commitStickyMove(*id, pageIndex, StickyGlyphGeometry::heldOnPage(*drop, geometry->cropBox()));
        endStickyDrag(id);
        return;
    }
    default:
        return;
    }
}

void Coordinator::commitStickyMove(const std::string& id, int pageIndex, Point pagePoint) {
    if (!annotationDocument) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    annotationDocument->moveStickyNote(id, pageIndex + 1, pagePoint.x, pagePoint.y, [weak] {
        const auto c = weak.lock();
        if (c && c->pdfView) c->renderAnnotations(*c->pdfView);
    });
}

const std::vector<TextAnnotation>& Coordinator::stickyNotes() {
    static const std::vector<TextAnnotation> none;
    if (!annotationDocument) return none;
    const std::uint64_t revision = annotationDocument->revision();
    if (stickyListMemo && stickyListMemo->document == annotationDocument.get() && stickyListMemo->revision == revision)
        return stickyListMemo->stickies;
    std::vector<TextAnnotation> notes;
    for (TextAnnotation& a : annotationDocument->liveAnnotations())
        if (a.kind == AnnotationKind::stickyNote && !a.tombstonedAt && a.pendingOp != AnnotationPendingOp::delete_)
            notes.push_back(std::move(a));
    stickyListMemo = StickyListMemo{annotationDocument.get(), revision, std::move(notes)};
    return stickyListMemo->stickies;
}

void Coordinator::removeStickyOverlays() {
    for (auto& [id, glyph] : stickyOverlayByID) {
        if (!glyph) continue;
        glyph->setParentItem(nullptr);
        glyph->deleteLater();
    }
    stickyOverlayByID.clear();
}

void Coordinator::syncStickyOverlays() {
    syncFreeTextOverlays();
    const bool hidden = annotationsHidden && annotationHideOptions.contains(AnnotationHideOptions::sticky);
    if (hidden || !pdfView || !pdfView->document()) {
        removeStickyOverlays();
        refreshRectEditOverlay();
        return;
    }
    PDFPaneItem& view = *pdfView;
    const std::vector<TextAnnotation>& notes = stickyNotes();
    std::set<std::string> ids;
    for (const auto& note : notes) ids.insert(note.id);
    for (auto it = stickyOverlayByID.begin(); it != stickyOverlayByID.end();) {
        if (ids.count(it->first) && it->second) {
            ++it;
            continue;
        }
        if (it->second) {
            it->second->setParentItem(nullptr);
            it->second->deleteLater();
        }
        it = stickyOverlayByID.erase(it);
    }

    const QList<int> visible = view.visiblePages();
    const double scale = screenScale(view);
    for (const TextAnnotation& note : notes) {
        if (draggingStickyID == note.id || note.positions.empty()) continue;
        const Rect noteRect = note.positions.front().rect();
        const int pageIndex = pageIndexOf(note.positions.front());
        const auto found = stickyOverlayByID.find(note.id);
        StickyGlyphView* glyph = found != stickyOverlayByID.end() ? found->second.data() : nullptr;
        const std::optional<QRectF> converted =
            visible.contains(pageIndex) && knowsPage(view, pageIndex)
                ? view.convertFromPage(StickyGlyphGeometry::pageRect({noteRect.midX(), noteRect.midY()}), pageIndex)
                : std::nullopt;
        const Rect frame = converted ? StickyGlyphGeometry::viewRect(
                                           Rect(converted->x(), converted->y(), converted->width(), converted->height()))
                                     : Rect::null();
        if (!StickyGlyphGeometry::usable(frame)) {
            if (glyph) glyph->setVisible(false);
            continue;
        }
        if (!glyph) {
            glyph = new StickyGlyphView(view.floatingLayer());
            stickyOverlayByID[note.id] = glyph;
        } else if (glyph->parentItem() != view.floatingLayer()) {
            glyph->setParentItem(view.floatingLayer());
        }
        glyph->setImage(StickyGlyphImages::shared().image(note.color, scale));
        glyph->setPosition(QPointF(frame.minX(), frame.minY()));
        glyph->setSize(QSizeF(frame.width(), frame.height()));
        glyph->setVisible(true);
    }
    refreshRectEditOverlay();
}

}  // namespace quillar

// The render pass of the paper's text annotations, its two schedulers, and the detection of the app's marks that
// went missing from the shown document (deleted outside the app).
#include <QQuickItem>
#include <algorithm>
#include <chrono>
#include <limits>

#include "Quillar/annotations/mirror/EmbeddedMarks.h"
#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

double mediaTime() { return std::chrono::duration<double>(Clock::shared().now().time_since_epoch()).count(); }

// The soft-dark document the view shows; none without a document.
std::shared_ptr<SoftDarkPDFDocument> shownDocument(const Coordinator& c, PDFPaneItem& view) {
    if (!view.document()) return nullptr;
    if (auto* softDarkView = qobject_cast<SoftDarkAwarePDFView*>(&view)) return softDarkView->softDarkDocument();
    return c.softDarkDocument;
}

std::map<std::string, int> intCounts(const std::map<std::string, std::int64_t>& counts) {
    std::map<std::string, int> result;
    for (const auto& [id, count] : counts)
        result.emplace(id, int(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max())));
    return result;
}

bool markupHidden(const Coordinator& c) {
    return c.annotationsHidden && c.annotationHideOptions.contains(AnnotationHideOptions::markup);
}

// Whether the layer holds fewer marks of an annotation than the last pass wrote.
bool isMissingMarks(const std::map<std::string, int>& counts, const std::string& id, int previous) {
    const auto count = counts.find(id);
    return count == counts.end() ? previous > 0 : count->second < previous;
}

// The annotations the pages show as marks, less the given ids: highlights, underlines and image areas. Sticky notes
// and free text are items floating over the pages, never marks.
std::vector<TextAnnotation> markupWithoutIDs(const std::vector<TextAnnotation>& annotations,
                                             const std::set<std::string>& ids) {
    std::vector<TextAnnotation> kept;
    for (const auto& annotation : annotations) {
        const bool markup = annotation.kind == AnnotationKind::highlight ||
                            annotation.kind == AnnotationKind::underline || annotation.kind == AnnotationKind::image;
        if (markup && !ids.contains(annotation.id)) kept.push_back(annotation);
    }
    return kept;
}

}  // namespace

void Coordinator::renderAnnotations(PDFPaneItem& view) {
    if (freeTextDragPreview) {
        freeTextDragPreview->setParentItem(nullptr);
        freeTextDragPreview->deleteLater();
    }
    freeTextDragPreview = nullptr;

    const auto document = shownDocument(*this, view);
    const std::shared_ptr<PDFPaneAnnotationDocument> annotations = annotationDocument;
    if (!document || !annotations) return;
    PDFMarkTarget target = PDFMarkTarget::softDarkDocument(view.markLayer(), document);

    const std::uint64_t revision = annotations->revision();
    const std::vector<TextAnnotation> live = annotations->liveAnnotations();
    std::vector<TextAnnotation> shown = markupWithoutIDs(live, pendingDeletedAnnotationIDs);
    const bool hidden = markupHidden(*this);

    // Marks that went missing since the last pass: the annotation leaves the page and is reported, one turn later.
    if (!hidden && !lastRenderedQuadCounts.empty()) {
        const auto counts = intCounts(embeddedAnnotationIds(target));
        std::vector<std::string> deleted;
        for (const auto& annotation : live) {
            if (annotation.kind == AnnotationKind::stickyNote || pendingDeletedAnnotationIDs.contains(annotation.id))
                continue;
            const auto previous = lastRenderedQuadCounts.find(annotation.id);
            if (previous == lastRenderedQuadCounts.end()) continue;
            if (isMissingMarks(counts, annotation.id, previous->second)) deleted.push_back(annotation.id);
        }
        if (!deleted.empty()) {
            pendingDeletedAnnotationIDs.insert(deleted.begin(), deleted.end());
            shown = markupWithoutIDs(live, pendingDeletedAnnotationIDs);
            nextTurn([deleted](Coordinator& c, PDFPaneItem&) {
                if (c.onExternalAnnotationDelete) c.onExternalAnnotationDelete(deleted);
            });
        }
    }

    // An id leaves the set once the document no longer holds its annotation as live.
    std::set<std::string> liveIDs;
    for (const auto& annotation : live) liveIDs.insert(annotation.id);
    std::erase_if(pendingDeletedAnnotationIDs, [&](const std::string& id) { return !liveIDs.contains(id); });

    // A mark hidden while its area highlight was dragged is drawn again (at its stored place).
    if (view.markLayer() && !view.markLayer()->snapshot()->hiddenMarkNames().empty())
        view.markLayer()->setHiddenMarkNames({});
    AnnotationDocument::mirrorIntoPDF(hidden ? std::vector<TextAnnotation>{} : shown, target);
    hideSupersededEmbeddedMarks(view);
    if (auto* softDarkView = qobject_cast<SoftDarkAwarePDFView*>(&view))
        SoftDarkPDF::setNeedsDisplayRecursively(softDarkView->viewTree());
    else
        view.update();

    lastRenderedQuadCounts = hidden ? std::map<std::string, int>{} : intCounts(expectedMarkCounts(shown));
    lastAnnotationRevision = revision;
    isInitialAnnotationRenderPending = false;
    syncStickyOverlays();
}

void Coordinator::scheduleAnnotationRender(const std::string& identity, Duration delay) {
    MainQueue::shared().postAfter(delay, [weak = weak_from_this(), view = QPointer<PDFPaneItem>(pdfView), identity] {
        const auto c = weak.lock();
        if (!c || !view || c->installedIdentity != identity) return;
        c->renderAnnotations(*view);
    });
}

void Coordinator::requestAnnotationRender() {
    if (isAnnotationRenderScheduled) return;
    isAnnotationRenderScheduled = true;
    MainQueue::shared().post(
        [weak = weak_from_this(), view = QPointer<PDFPaneItem>(pdfView), identity = installedIdentity] {
            const auto c = weak.lock();
            if (!c) return;
            c->isAnnotationRenderScheduled = false;  // before the test, so a dropped pass never blocks later ones
            if (!view || c->pdfView != view || c->installedIdentity != identity) return;
            c->renderAnnotations(*view);
        });
}

void Coordinator::reconcileExternalDeletes() {
    PDFPaneItem* view = pdfView;
    if (!view || lastRenderedQuadCounts.empty()) return;
    const auto document = shownDocument(*this, *view);
    if (!document) return;

    const double now = mediaTime();
    const double elapsed = now - lastExternalDeleteReconcile;
    if (elapsed < 1.0) {
        // One check a second; the last change of a burst is still looked at, by one repeat.
        if (hasPendingReconcileRetry) return;
        hasPendingReconcileRetry = true;
        const auto delay = std::chrono::duration<double>(std::max(1.0 - elapsed, 0.05));
        MainQueue::shared().postAfter(std::chrono::duration_cast<Duration>(delay), [weak = weak_from_this()] {
            const auto c = weak.lock();
            if (!c) return;
            c->hasPendingReconcileRetry = false;
            c->reconcileExternalDeletes();
        });
        return;
    }

    lastExternalDeleteReconcile = now;
    const auto counts = intCounts(embeddedAnnotationIds(PDFMarkTarget::softDarkDocument(view->markLayer(), document)));
    const bool missing = std::any_of(lastRenderedQuadCounts.begin(), lastRenderedQuadCounts.end(),
                                     [&](const auto& entry) { return isMissingMarks(counts, entry.first, entry.second); });
    if (missing) renderAnnotations(*view);
}

void Coordinator::checkExternalDeletionsThrottled() { reconcileExternalDeletes(); }

}  // namespace quillar

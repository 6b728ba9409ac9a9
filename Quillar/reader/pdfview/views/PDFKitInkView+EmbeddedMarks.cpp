// The file's own marks that the paper's annotations supersede (a PDF the app exported with its marks, opened
// again): hidden so that every mark is drawn once, the visible pages at once and the others on a serial queue shared
// by every pane, and shown again when no annotation supersedes them any more. The bookkeeping lives on the soft-dark
// document, under SoftDarkPDF::renderLock(), which the worker takes per page.
#include <algorithm>
#include <iterator>

#include "Quillar/export/AnnotatedPDFOverlay.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

using HiddenMark = SoftDarkDocumentMarks::HiddenEmbeddedMark;

std::shared_ptr<SoftDarkPDFDocument> shownDocument(const Coordinator& c, PDFPaneItem& view) {
    if (!view.document()) return nullptr;
    if (auto* softDarkView = qobject_cast<SoftDarkAwarePDFView*>(&view)) return softDarkView->softDarkDocument();
    return c.softDarkDocument;
}

void redisplay(PDFPaneItem& view) {
    if (auto* softDarkView = qobject_cast<SoftDarkAwarePDFView*>(&view))
        SoftDarkPDF::setNeedsDisplayRecursively(softDarkView->viewTree());
    else
        view.update();
}

// Hides the superseded marks of the pages and keeps each one hidden here; the pages where one was hidden.
std::set<int> hideAndRecord(SoftDarkDocumentMarks& marks, platform::PDFDocument& pdf,
                            const std::set<std::string>& superseded, const std::set<int>& pages) {
    std::vector<AnnotatedPDFOverlay::HiddenOwnMark> hidden;
    const std::set<int> changed = AnnotatedPDFOverlay::hideOwnMarks(superseded, pdf, pages, &hidden);
    for (auto& mark : hidden) marks.hiddenEmbeddedMarks.push_back({mark.pageIndex, mark.position, std::move(mark.name)});
    return changed;
}

// Gives the marks hidden here whose names left the superseded set their own display back (the file's flags); the
// pages that changed.
std::set<int> showNoLongerSuperseded(SoftDarkDocumentMarks& marks, platform::PDFDocument& pdf,
                                     const std::set<std::string>& superseded) {
    std::set<int> changed;
    std::erase_if(marks.hiddenEmbeddedMarks, [&](const HiddenMark& mark) {
        if (superseded.contains(mark.name)) return false;
        if (pdf.setFileAnnotationHidden(static_cast<std::size_t>(mark.pageIndex), mark.position, false))
            changed.insert(mark.pageIndex);
        return true;
    });
    return changed;
}

}  // namespace

SerialQueue& Coordinator::embeddedMarksQueue() {
    static SerialQueue queue("quillar.embedded-marks");
    return queue;
}

void Coordinator::refreshEmbeddedMarkPages(const std::weak_ptr<Coordinator>& weak, const QPointer<PDFPaneItem>& view,
                                           const std::string& identity,
                                           const std::shared_ptr<SoftDarkPDFDocument>& document,
                                           const std::set<int>& changed) {
    const auto c = weak.lock();
    if (!c || !view || c->pdfView != view || c->installedIdentity != identity) return;
    if (shownDocument(*c, *view) != document) return;
    for (const int index : changed) c->annotationsChanged(*view, index);
    redisplay(*view);
}

void Coordinator::hideEmbeddedMarksInBackground(const std::set<int>& pages,
                                                const std::shared_ptr<SoftDarkPDFDocument>& document,
                                                const std::set<std::string>& superseded,
                                                const std::weak_ptr<Coordinator>& weak,
                                                const QPointer<PDFPaneItem>& view, const std::string& identity) {
    platform::PDFDocument pdf = document->pdf();
    std::set<int> changed;
    for (const int index : pages) {
        std::unique_lock lock(SoftDarkPDF::renderLock());
        auto& marks = document->marks(lock);
        if (marks.hiddenEmbeddedMarkNames != superseded) return;
        if (marks.hiddenEmbeddedMarkPages.contains(index)) continue;
        changed.merge(hideAndRecord(marks, pdf, superseded, {index}));
        marks.hiddenEmbeddedMarkPages.insert(index);
    }
    if (changed.empty()) return;
    MainQueue::shared().post([weak, view, identity, document, changed] {
        refreshEmbeddedMarkPages(weak, view, identity, document, changed);
    });
}

void Coordinator::annotationsChanged(PDFPaneItem& view, int pageIndex) { view.redrawPage(pageIndex); }

void Coordinator::hideSupersededEmbeddedMarks(PDFPaneItem& view) {
    const auto document = shownDocument(*this, view);
    if (!document) return;
    const std::set<std::string> superseded =
        annotationDocument ? annotationDocument->supersededEmbeddedMarks() : std::set<std::string>{};

    const int pageCount = view.pageCount();
    std::set<int> visible;
    for (const int index : view.visiblePages())
        if (index >= 0 && index < pageCount) visible.insert(index);

    platform::PDFDocument pdf = document->pdf();
    std::set<int> changed, pending, now;
    {
        std::unique_lock lock(SoftDarkPDF::renderLock());
        auto& marks = document->marks(lock);
        if (marks.hiddenEmbeddedMarkNames != superseded) {
            marks.hiddenEmbeddedMarkNames = superseded;
            marks.hiddenEmbeddedMarkPages.clear();
            changed = showNoLongerSuperseded(marks, pdf, superseded);
        }
        const std::set<int> marked = AnnotatedPDFOverlay::pagesOfMarkNames(superseded);
        std::set_difference(marked.begin(), marked.end(), marks.hiddenEmbeddedMarkPages.begin(),
                            marks.hiddenEmbeddedMarkPages.end(), std::inserter(pending, pending.end()));
        std::set_intersection(visible.begin(), visible.end(), pending.begin(), pending.end(),
                              std::inserter(now, now.end()));
        changed.merge(hideAndRecord(marks, pdf, superseded, now));
        marks.hiddenEmbeddedMarkPages.insert(now.begin(), now.end());
    }
    for (const int index : changed) annotationsChanged(view, index);

    std::set<int> later;
    std::set_difference(pending.begin(), pending.end(), now.begin(), now.end(), std::inserter(later, later.end()));
    if (later.empty()) return;
    embeddedMarksQueue().async([later, document, superseded, weak = weak_from_this(),
                                view = QPointer<PDFPaneItem>(&view), identity = installedIdentity] {
        hideEmbeddedMarksInBackground(later, document, superseded, weak, view, identity);
    });
}

}  // namespace quillar

// The highlight pen: strokes drawn over text with the armed pen never become ink. They are taken off the canvas at
// once (the stored drawing put back as a programmatic change) and the text under them, the page's own or its
// recognised words, becomes one highlight.
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

constexpr double penSlack = 4;  // points above and below a stroke that still pick up its line

}  // namespace

void Coordinator::handleHighlightPenStrokes(PageInkCanvasView& canvas) {
    PDFPaneItem* view = pdfView.data();
    const int pageIndex = canvas.tag();
    if (!view || !view->document() || pageIndex < 0 ||
        static_cast<std::size_t>(pageIndex) >= view->document()->pageCount())
        return;
    const auto page = view->document()->page(static_cast<std::size_t>(pageIndex));

    PageInkDocument* ink = pageInkDocument();
    const platform::ink::Drawing stored = ink ? ink->drawing(pageIndex) : platform::ink::Drawing();
    const auto& all = canvas.drawing().strokes();
    const std::vector<platform::ink::Stroke> fresh(
        all.begin() + static_cast<std::ptrdiff_t>(std::min(stored.strokes().size(), all.size())), all.end());

    // The pen's strokes leave the canvas whatever comes of them.
    ++programmaticDrawingGeneration;
    isApplyingProgrammatically = true;
    canvas.setDrawing(stored);
    scheduleProgrammaticDrawingEnd();

    const auto report = [weak = weak_from_this()](TextCaptureOutcome outcome) {
        const auto c = weak.lock();
        if (c && c->onHighlightPenCapture) c->onHighlightPenCapture(outcome);
    };
    if (fresh.empty()) return report(TextCaptureOutcome::noSelection);

    const Rect box = page.geometry().cropBox();
    std::vector<Rect> rects;
    std::optional<platform::PDFSelection> combined;
    for (const auto& stroke : fresh) {
        const Rect& b = stroke.renderBounds();
        if (b.isNull()) continue;
        const Rect rect(box.minX() + b.minX(), box.maxY() - b.maxY(), b.width(), b.height());
        rects.push_back(rect);
        const auto selection = page.selection(rect.insetBy(0, -penSlack));
        if (!selection || selection->string().empty()) continue;
        if (combined) combined->add(*selection);
        else combined = selection;
    }

    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const auto createFrom = [this, weak, report](SelectionCapture capture) {
        createMarkupAnnotation(AnnotationKind::highlight, std::move(capture.positions), annotationColor,
                               std::move(capture.quote), [weak, report](bool inserted) {
                                   const auto c = weak.lock();
                                   if (!inserted) return report(TextCaptureOutcome::failed);
                                   if (c && c->pdfView) c->renderAnnotations(*c->pdfView);
                                   report(TextCaptureOutcome::created);
                               });
    };
    if (combined && !combined->string().empty()) {
        auto capture = selectionCapture(*combined, *view);
        if (!capture) return report(TextCaptureOutcome::failed);
        return createFrom(std::move(*capture));
    }

    const auto cache = ocrCache ? ocrCache : PDFOCRTextLayerCache::shared();
    if (!rects.empty()) {
        if (const auto layer = cache->cachedLayer(installedIdentity)) {
            if (auto words = PDFOCRTextLayer::capture(rects, pageIndex, *layer); words && !words->positions.empty())
                return createFrom(SelectionCapture{std::move(words->positions), std::move(words->text)});
        }
    }
    report(cache->status(installedIdentity).kind == PDFOCRBuildStatus::Kind::recognizing
               ? TextCaptureOutcome::recognizing
               : TextCaptureOutcome::noSelection);
}

}  // namespace quillar

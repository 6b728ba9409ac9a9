// Sending the selection or an annotation to the current research theme, and telling the reader whether the pane's
// selection has text.
#include "Quillar/pdf/PageLabels.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/reading/ContainsNonWhitespace.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

std::map<int, std::string> Coordinator::pageLabelsForPages(const std::vector<int>& pages,
                                                           const platform::PDFDocument& document) {
    std::map<int, std::string> labels;
    if (pages.empty()) return labels;
    const PageLabels all = PageLabels::read(document);
    for (const int page : pages) {
        if (page < 0 || static_cast<std::size_t>(page) >= all.labels.size()) continue;
        const auto& label = all.labels[static_cast<std::size_t>(page)];
        if (label && !label->empty()) labels[page] = *label;
    }
    return labels;
}

void Coordinator::sendSelectionToTheme(ThemeSendSurface surface) {
    if (!onSendToTheme) return;
    const auto outcome = [&]() -> ThemeCaptureOutcome {
        if (!pdfView || !pdfView->document() || !pdfView->currentSelection()) return ThemeCaptureOutcome::noSelection();
        const auto& document = *pdfView->document();
        const auto& selection = *pdfView->currentSelection();
        const std::string quote = trimmingWhitespaceAndNewlines(selection.utf8String());
        if (quote.empty()) return ThemeCaptureOutcome::noSelection();
        ThemeCapture capture;
        capture.quote = quote;
        for (const auto page : selection.pages())
            if (page < document.pageCount()) capture.pages.push_back(static_cast<int>(page));
        capture.mode = NoteSource::Mode::pdf;
        capture.pageLabels = pageLabelsForPages(capture.pages, document);
        capture.surface = surface;
        return ThemeCaptureOutcome::capturedWith(std::move(capture));
    }();
    onSendToTheme(QVariant::fromValue(outcome));
}

void Coordinator::sendAnnotationToTheme(const std::string& annotationId) {
    if (!onSendToTheme || !annotationDocument) return;
    for (const auto& annotation : annotationDocument->liveAnnotations()) {
        if (annotation.id != annotationId) continue;
        auto capture = ThemeCapture::make(annotation, NoteSource::Mode::pdf, ThemeSendSurface::pdfAnnotation);
        if (pdfView && pdfView->document()) capture.pageLabels = pageLabelsForPages(capture.pages, *pdfView->document());
        const bool hasText = (capture.quote && containsNonWhitespace(std::string_view(*capture.quote))) ||
                             (capture.comment && containsNonWhitespace(std::string_view(*capture.comment)));
        if (hasText) onSendToTheme(QVariant::fromValue(ThemeCaptureOutcome::capturedWith(std::move(capture))));
        return;
    }
}

void Coordinator::reportSelectionPresence(bool present) {
    if (present == reportedSelectionPresence) return;
    reportedSelectionPresence = present;
    // Reported one turn later, in the order the changes happened; the coordinator is held weakly.
    MainQueue::shared().post([weak = weak_from_this(), present] {
        const auto coordinator = weak.lock();
        if (coordinator && coordinator->onSelectionPresence) coordinator->onSelectionPresence(present);
    });
}

}  // namespace quillar

// The coordinator's side of the soft-dark state: the switch, the signals it raises and the view's appearance.
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

void Coordinator::setSoftDarkEnabled(bool enabled) { SoftDarkPDF::setEnabled(enabled); }

void Coordinator::noteDocumentInstalled() { SoftDarkPDF::noteDocumentInstalled(); }

bool Coordinator::softDarkEnabledHere() const { return SoftDarkPDF::isEnabledHere(); }

void Coordinator::noteSelectionPresence(bool present) {
    if (auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data()))
        SoftDarkPDF::noteSelectionPresence(present, *view);
}

void Coordinator::applySoftDarkAppearance() {
    PDFPaneItem* pane = pdfView.data();
    if (!pane) return;
    pane->setDarkPages(SoftDarkPDF::isEnabledHere());
    if (auto* view = qobject_cast<SoftDarkAwarePDFView*>(pane)) SoftDarkPDF::applySoftDarkAppearance(*view);
}

}  // namespace quillar

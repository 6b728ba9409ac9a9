#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

SoftDarkAwarePDFView::SoftDarkAwarePDFView(QQuickItem* parent) : PDFPaneItem(parent) {
    setObjectName(QString::fromLatin1(accessibleIdentifier));
}

SoftDarkAwarePDFView::~SoftDarkAwarePDFView() = default;

void SoftDarkAwarePDFView::pinMinimumScaleToFit(PDFPaneItem&) {}

void SoftDarkAwarePDFView::setCurrentSelection(std::optional<platform::PDFSelection> selection) {
    PDFPaneItem::setCurrentSelection(std::move(selection));
}

bool SoftDarkAwarePDFView::hasNonBlankSelection() const { return false; }

bool SoftDarkAwarePDFView::canPerformAction(Action) const { return false; }
void SoftDarkAwarePDFView::perform(Action, bool) {}
void SoftDarkAwarePDFView::copy() { PDFPaneItem::copy(); }
void SoftDarkAwarePDFView::copyWithPage(bool) {}
void SoftDarkAwarePDFView::copyWithCitation(bool) {}
void SoftDarkAwarePDFView::copyTextWithPage(SoftDarkAwarePDFView&, const std::string&) {}
void SoftDarkAwarePDFView::sendSelectionToTheme() {}
void SoftDarkAwarePDFView::translateFromSelection() {}
void SoftDarkAwarePDFView::retranslateSelection() {}
void SoftDarkAwarePDFView::addSelectionToTranslationDictionary() {}
void SoftDarkAwarePDFView::translateSelection() {}

PDFPaneMenu SoftDarkAwarePDFView::buildMenu() { return {}; }
PDFPaneMenu SoftDarkAwarePDFView::buildMenu(bool) { return {}; }
void SoftDarkAwarePDFView::insertThemeSendMenu(PDFPaneMenu&, bool) {}

QVariantList SoftDarkAwarePDFView::selectionMenuRows() const { return {}; }
bool SoftDarkAwarePDFView::showSelectionMenu(QPointF) { return false; }
void SoftDarkAwarePDFView::triggerSelectionMenuRow(const QVariantList&) {}
void SoftDarkAwarePDFView::closeSelectionMenu() {}

void SoftDarkAwarePDFView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    PDFPaneItem::geometryChange(newGeometry, oldGeometry);
}

void SoftDarkAwarePDFView::secondaryClickAt(Point viewPoint) { PDFPaneItem::secondaryClickAt(viewPoint); }

void SoftDarkAwarePDFView::keepFitScale(QSizeF, double, double) {}
void SoftDarkAwarePDFView::ensureMenuPresenter() {}
bool SoftDarkAwarePDFView::selectionContains(QPointF) const { return false; }

}  // namespace quillar

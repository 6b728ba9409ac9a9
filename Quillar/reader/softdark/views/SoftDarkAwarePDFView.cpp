#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

#include <unicode/uchar.h>
#include <cmath>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"
#include "Quillar/reading/ContainsNonWhitespace.h"

namespace quillar {

namespace {

// A call of an optional test: unset answers false.
bool ask(const std::function<bool()>& test) { return test && test(); }

void run(const std::function<void()>& action) {
    if (action) action();
}

// White space and line breaks as trimming knows them: separators, the C0 controls TAB to CR, and NEXT LINE.
bool isTrimmed(char16_t unit) {
    if ((unit >= 0x09 && unit <= 0x0D) || unit == 0x85) return true;
    const auto category = u_charType(unit);
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR;
}

}  // namespace

SoftDarkAwarePDFView::SoftDarkAwarePDFView(QQuickItem* parent) : PDFPaneItem(parent) {
    setObjectName(QString::fromLatin1(accessibleIdentifier));
    // A new document or layout is a layout of the view: the fit scale is measured and pinned again.
    const auto relaidOut = [this] { keepFitScale(lastLayoutSize_, lastFitScale_, scaleFactor()); };
    connect(this, &PDFPaneItem::documentChanged, this, relaidOut);
    connect(this, &PDFPaneItem::layoutChanged, this, relaidOut);
}

SoftDarkAwarePDFView::~SoftDarkAwarePDFView() = default;

// Fit scale -----------------------------------------------------------------------------------------------------------

void SoftDarkAwarePDFView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    // What held before the pane lays itself out at the new size.
    const QSizeF previousSize = lastLayoutSize_;
    const double previousFit = lastFitScale_;
    const double scaleBefore = scaleFactor();
    PDFPaneItem::geometryChange(newGeometry, oldGeometry);
    keepFitScale(previousSize, previousFit, scaleBefore);
}

void SoftDarkAwarePDFView::keepFitScale(QSizeF previousSize, double previousFit, double scaleBefore) {
    if (!document()) return;
    const double fit = scaleFactorForSizeToFit();
    const QSizeF bounds = size();
    const bool wasAtFit = std::abs(scaleBefore - previousFit) <= 0.01;
    if (!previousSize.isNull() && previousFit > 0 && bounds != previousSize && wasAtFit) {
        // The user sat at the fit scale: follow the new fit once the resize has settled.
        MainQueue::shared().post([view = QPointer<SoftDarkAwarePDFView>(this)] {
            if (!view) return;
            const double refit = view->scaleFactorForSizeToFit();
            if (refit > 0 && std::abs(refit - view->scaleFactor()) > 0.001) {
                view->setScaleFactor(refit);
                pinMinimumScaleToFit(*view);
            }
        });
    }
    pinMinimumScaleToFit(*this);
    lastLayoutSize_ = bounds;
    if (fit > 0) lastFitScale_ = fit;
}

void SoftDarkAwarePDFView::pinMinimumScaleToFit(PDFPaneItem& view) {
    const double fit = view.scaleFactorForSizeToFit();
    if (!(fit > 0)) return;
    if (std::abs(view.minScaleFactor() - fit) > 0.001) {
        const bool autoScaled = view.autoScales();
        const double scaleBefore = view.scaleFactor();
        view.setMinScaleFactor(fit);
        if (autoScaled && std::abs(scaleBefore - fit) <= 0.001 && !view.autoScales()) view.setAutoScales(true);
    }
    if (view.scaleFactor() < fit - 0.001) view.setScaleFactor(fit);
}

// Selection -----------------------------------------------------------------------------------------------------------

void SoftDarkAwarePDFView::setCurrentSelection(std::optional<platform::PDFSelection> selection) {
    PDFPaneItem::setCurrentSelection(std::move(selection));
    // A menu shown for another selection would act on this one.
    if (openMenu_) closeSelectionMenu();
    if (onSelectionChange) onSelectionChange(currentSelection());
}

bool SoftDarkAwarePDFView::hasNonBlankSelection() const {
    if (!currentSelection()) return false;
    const std::u16string text = currentSelection()->string();
    for (char16_t unit : text)
        if (!isTrimmed(unit)) return true;
    return false;
}

// Actions -------------------------------------------------------------------------------------------------------------

bool SoftDarkAwarePDFView::canPerformAction(Action action) const {
    switch (action) {
    case Action::sendSelectionToTheme: return hasNonBlankSelection() && ask(canSendSelectionToTheme);
    case Action::translateFromSelection: return hasNonBlankSelection() && ask(canTranslateFromSelection);
    case Action::retranslateSelection: return hasNonBlankSelection() && ask(canRetranslateSelection);
    case Action::addSelectionToTranslationDictionary: return ask(canAddSelectionToTranslationDictionary);
    case Action::translateSelection: return ask(canTranslateSelection);
    case Action::copyWithPage:
        return currentSelection() && containsNonWhitespace(std::u16string_view(currentSelection()->string()));
    case Action::copyWithCitation:
        // Citations are formatted by the citation subsystem; until it is installed there is nothing to copy.
        return CitationCopier::shared()->isAvailable() && currentSelection() &&
               containsNonWhitespace(std::u16string_view(currentSelection()->string()));
    case Action::copy: return currentSelection() && !currentSelection()->string().empty();
    }
    return false;
}

void SoftDarkAwarePDFView::perform(Action action, bool withSender) {
    switch (action) {
    case Action::copy: copy(); return;
    case Action::copyWithPage: copyWithPage(withSender); return;
    case Action::copyWithCitation: copyWithCitation(withSender); return;
    case Action::sendSelectionToTheme: sendSelectionToTheme(); return;
    case Action::translateFromSelection: translateFromSelection(); return;
    case Action::retranslateSelection: retranslateSelection(); return;
    case Action::addSelectionToTranslationDictionary: addSelectionToTranslationDictionary(); return;
    case Action::translateSelection: translateSelection(); return;
    }
}

void SoftDarkAwarePDFView::sendSelectionToTheme() { run(onSendSelectionToTheme); }
void SoftDarkAwarePDFView::translateFromSelection() { run(onTranslateFromSelection); }
void SoftDarkAwarePDFView::retranslateSelection() { run(onRetranslateSelection); }
void SoftDarkAwarePDFView::addSelectionToTranslationDictionary() { run(onAddSelectionToTranslationDictionary); }
void SoftDarkAwarePDFView::translateSelection() { run(onTranslateSelection); }

}  // namespace quillar

#include "Quillar/reader/softdark/models/SoftDarkLayoutProbe.h"

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

namespace {

Size sizeOf(const PDFPaneItem& view) { return Size{view.width(), view.height()}; }

}  // namespace

SoftDarkLayoutProbe::~SoftDarkLayoutProbe() { stopObserving(); }

void SoftDarkLayoutProbe::stopObserving() {
    if (boundsObservation_) QObject::disconnect(boundsObservation_);
    boundsObservation_ = {};
    view_ = nullptr;
}

void SoftDarkLayoutProbe::observe(PDFPaneItem& view) {
    stopObserving();
    view_ = &view;
    lastSize_ = sizeOf(view);
    // The connection dies with the probe (destructor) or the view.
    boundsObservation_ = QObject::connect(&view, &PDFPaneItem::boundsChanged, &view, [this] {
        if (!view_) return;
        const Size now = sizeOf(*view_);
        const Size before = lastSize_;
        lastSize_ = now;
        boundsDidChange(before, now);
    });
}

void SoftDarkLayoutProbe::boundsDidChange(std::optional<Size> oldSize, std::optional<Size> newSize) {
    if (!SoftDarkPDF::isEnabledHere()) return;
    const Size before = oldSize.value_or(Size{});
    const Size after = newSize ? *newSize : (view_ ? sizeOf(*view_) : Size{});
    if (before.width == after.width && before.height == after.height) return;
    if (after.width <= 1 || after.height <= 1) return;
    if (auto* view = qobject_cast<SoftDarkAwarePDFView*>(view_.data())) SoftDarkPDF::applySoftDarkAppearance(*view);
    if (onLayoutChurn) onLayoutChurn();
}

}  // namespace quillar

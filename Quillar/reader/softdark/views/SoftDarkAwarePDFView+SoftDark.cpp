// The view as soft-dark code sees it: its soft-dark document, the pages it shows, the tree it repaints and its paper.
#include <QColor>

#include "Quillar/reader/pdfpane/rendering/PDFLightTileSource.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkLook.h"
#include "Quillar/reader/softdark/rendering/SoftDarkPaneRenderSource.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"

namespace quillar {

void SoftDarkAwarePDFView::setSoftDarkDocument(std::shared_ptr<SoftDarkPDFDocument> document) {
    if (!renderSource_) {
        renderSource_ = std::make_shared<SoftDarkPaneRenderSource>(std::make_shared<PDFLightTileSource>(tileCache()));
        setRenderSource(renderSource_);
    }
    renderSource_->setDocument(document);
    softDarkDocument_ = document;
    setDocument(document ? std::optional<platform::PDFDocument>(document->pdf()) : std::nullopt);
    softDarkGeneration_ = generation();
    // Every install makes a new mark layer, which starts with the default look.
    if (document) installSoftDarkMarkLook(*markLayer(), *document);
}

std::shared_ptr<SoftDarkPDFDocument> SoftDarkAwarePDFView::softDarkDocument() const {
    return generation() == softDarkGeneration_ ? softDarkDocument_ : nullptr;
}

std::vector<std::shared_ptr<SoftDarkPDFPage>> SoftDarkAwarePDFView::visibleSoftDarkPages() const {
    std::vector<std::shared_ptr<SoftDarkPDFPage>> pages;
    const auto document = softDarkDocument();
    if (!document) return pages;
    for (int index : visiblePages())
        if (index >= 0)
            if (auto page = document->page(static_cast<std::size_t>(index))) pages.push_back(std::move(page));
    return pages;
}

SoftDarkViewNode& SoftDarkAwarePDFView::viewTree() {
    if (!viewTree_) viewTree_ = std::make_unique<SoftDarkPaneViewTree>(*this);
    return *viewTree_;
}

platform::RGBAColor SoftDarkAwarePDFView::pageBackgroundColor() const {
    const QColor color = pageColor();
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

void SoftDarkAwarePDFView::setPageBackgroundColor(platform::RGBAColor color) {
    setPageColor(QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha)));
}

}  // namespace quillar

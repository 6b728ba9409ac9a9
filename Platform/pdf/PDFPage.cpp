#include "Platform/pdf/PDFPage.h"

#include "Platform/pdf/PDFPageLayout.h"

namespace quillar::platform {

PDFPage::PDFPage(std::shared_ptr<PDFDocumentState> document, std::size_t index)
    : document_(std::move(document)), index_(index) {}

Rect PDFPage::mediaBox() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    return pageMediaBox(*document_, page.get(), index_);
}

Rect PDFPage::cropBox() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    return page.get() ? popplerCropBox(page.get()) : Rect::null();
}

int PDFPage::rotation() const {
    std::lock_guard guard(document_->lock);
    return pageRotation(*document_, index_);
}

PDFPageText PDFPage::text() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return {};
    return readPageLayout(*document_, page.get(), index_).text;
}

}  // namespace quillar::platform

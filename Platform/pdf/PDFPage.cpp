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

PDFPageGeometry PDFPage::geometry() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    return pageGeometry(*document_, page.get(), index_);
}

int PDFPage::rotation() const {
    std::lock_guard guard(document_->lock);
    return pageRotation(*document_, index_);
}

std::optional<std::string> PDFPage::label() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return std::nullopt;
    gchar* label = poppler_page_get_label(page.get());
    if (!label) return std::nullopt;
    std::string text(label);
    g_free(label);
    if (text.empty()) return std::nullopt;
    return text;
}

PDFPageText PDFPage::text() const {
    std::lock_guard guard(document_->lock);
    if (const PDFPageText* kept = document_->keptText(index_)) return *kept;
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return {};
    PDFPageText text = readPageLayout(*document_, page.get(), index_).text;
    document_->keepText(index_, text);
    document_->keepPage(index_, page.get(), text.characters.size());
    return text;
}

}  // namespace quillar::platform

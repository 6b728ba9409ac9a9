#include "Platform/pdf/PDFDocumentState.h"
#include "Platform/pdf/PDFPage.h"

namespace quillar::platform {

bool PDFPage::withContentPage(const std::function<void(const PDFContentPage&)>& body) const {
    std::lock_guard guard(document_->lock);
    const PDFContentDocument* content = nullptr;
    try {
        content = &document_->contentDocument();
    } catch (const std::exception&) {
        return false;
    }
    if (index_ >= content->pageCount()) return false;
    body(content->page(index_));
    return true;
}

}  // namespace quillar::platform

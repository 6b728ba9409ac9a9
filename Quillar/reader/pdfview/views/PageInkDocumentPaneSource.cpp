#include "Quillar/reader/pdfview/views/PageInkDocumentPaneSource.h"

namespace quillar {

std::int64_t PageInkDocumentPaneSource::cachedPageCount() const {
    if (!document_) return 0;
    return document_->caches()->withLock([](const PageInkCaches::Locked& locked) { return locked.pageCountCache; });
}

}  // namespace quillar

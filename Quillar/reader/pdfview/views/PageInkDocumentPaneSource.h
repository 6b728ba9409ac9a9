#pragma once
// The paper's page ink document as a PDF pane reads it. Held weakly: once the document is gone the pane sees no ink.
#include <QPointer>

#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/reader/pdfview/PDFPaneInkDocument.h"

namespace quillar {

class PageInkDocumentPaneSource final : public PDFPaneInkDocument {
public:
    explicit PageInkDocumentPaneSource(PageInkDocument* document) : document_(document) {}

    std::uint64_t revision() const override { return document_ ? document_->revision() : 0; }
    std::uint64_t historyRevision() const override { return document_ ? document_->historyRevision() : 0; }
    std::int64_t cachedPageCount() const override;
    PageInkDocument* document() const { return document_; }
    PageInkDocument* pageInkDocument() const override { return document_; }

private:
    QPointer<PageInkDocument> document_;
};

}  // namespace quillar

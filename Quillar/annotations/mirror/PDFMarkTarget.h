#pragma once
// A PDF on show that a paper's annotations are mirrored into: the pane's layer of the app's marks, the number of
// pages, and the soft-dark document when the pages are drawn through one (its mark bookkeeping and page caches are
// then kept in step). The mirror never writes into the PDF itself.
#include <cstddef>
#include <memory>

#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"

namespace quillar {

struct PDFMarkTarget {
    std::shared_ptr<PDFMarkLayer> layer;
    std::size_t pageCount = 0;
    std::shared_ptr<SoftDarkPDFDocument> softDark;  // none: a plain document that keeps no state

    static PDFMarkTarget plain(std::shared_ptr<PDFMarkLayer> layer, std::size_t pageCount) {
        return {std::move(layer), pageCount, nullptr};
    }
    static PDFMarkTarget softDarkDocument(std::shared_ptr<PDFMarkLayer> layer,
                                          std::shared_ptr<SoftDarkPDFDocument> document) {
        const std::size_t pages = document ? document->pageCount() : 0;
        return {std::move(layer), pages, std::move(document)};
    }
};

}  // namespace quillar

#include "tests/reader/softdark/SoftDarkTestSurface.h"

#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

namespace quillar::test {

SoftDarkTestSurface::SoftDarkTestSurface(int pages)
    : document(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(pages))) {
    root.children = {&page, &snapshot};
    snapshot.children = {&insideSnapshot};
}

std::vector<std::shared_ptr<SoftDarkPDFPage>> SoftDarkTestSurface::visibleSoftDarkPages() const {
    std::vector<std::shared_ptr<SoftDarkPDFPage>> pages;
    for (std::size_t i = 0; document && i < document->pageCount(); ++i) pages.push_back(document->page(i));
    return pages;
}

}  // namespace quillar::test

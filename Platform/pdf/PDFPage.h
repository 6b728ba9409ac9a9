#pragma once
// One page of a PDFDocument; it keeps its document open.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFPageText.h"

#include <cstddef>
#include <memory>

namespace quillar::platform {

struct PDFDocumentState;

class PDFPage {
public:
    PDFPage(std::shared_ptr<PDFDocumentState> document, std::size_t index);

    std::size_t index() const { return index_; }
    // Boxes in raw PDF user space, standardised; the crop box lies inside the media box.
    Rect mediaBox() const;
    Rect cropBox() const;
    // Degrees: 0, 90, 180 or 270.
    int rotation() const;
    // The page text, the one every stored character index refers to.
    PDFPageText text() const;

private:
    std::shared_ptr<PDFDocumentState> document_;
    std::size_t index_;
};

}  // namespace quillar::platform

#pragma once
// One page of a PDFDocument; it keeps its document open.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFPageText.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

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
    // The printed page label from the document's page-label tree (styles, prefixes and starts applied); a file
    // without labels gives the page number from 1. None when the page has no label or an empty one.
    std::optional<std::string> label() const;

private:
    std::shared_ptr<PDFDocumentState> document_;
    std::size_t index_;
};

}  // namespace quillar::platform

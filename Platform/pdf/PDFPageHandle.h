#pragma once
// Internal to the page layer: a poppler page and what the page-layer files read of it. Include only from .cpp files
// here; every call needs the document's lock held.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFDocumentState.h"

#include <cstddef>

namespace quillar::platform {

// A page of the document (the kept one when its text was kept), released at the end of the scope.
class PDFPageHandle {
public:
    PDFPageHandle(PDFDocumentState& state, std::size_t index) : page_(state.pageForReading(index)) {}
    ~PDFPageHandle() {
        if (page_) g_object_unref(page_);
    }
    PDFPageHandle(const PDFPageHandle&) = delete;
    PDFPageHandle& operator=(const PDFPageHandle&) = delete;
    PopplerPage* get() const { return page_; }

private:
    PopplerPage* page_;
};

// The crop box as poppler has it, standardised, in raw user space.
Rect popplerCropBox(PopplerPage* page);
// The page's /Rotate in degrees (0, 90, 180 or 270); poppler-glib does not expose it.
int pageRotation(PDFDocumentState& state, std::size_t index);
// The media box from the content parser (poppler-glib does not expose it), else the crop box.
Rect pageMediaBox(PDFDocumentState& state, PopplerPage* page, std::size_t index);

}  // namespace quillar::platform

#pragma once
// Internal to the page layer: a poppler page and what the page-layer files read of it. Include only from .cpp files
// here; every call needs the document's lock held unless it says otherwise.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFDestination.h"
#include "Platform/pdf/PDFDocumentState.h"
#include "Platform/pdf/PDFFileAnnotation.h"
#include "Platform/pdf/PDFPageGeometry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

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
// The crop box and rotation.
PDFPageGeometry pageGeometry(PDFDocumentState& state, PopplerPage* page, std::size_t index);

// poppler gives each kind of rectangle in a space of its own; these take them to page space (null when a value is
// not finite). Text layout: display space. Link areas: display space with y running up from the shown page's bottom.
// Annotation rectangles and form field areas: box space.
Rect pageRectOfTextLayout(const PDFPageGeometry& geometry, const PopplerRectangle& rect);
Rect pageRectOfLinkArea(const PDFPageGeometry& geometry, const PopplerRectangle& rect);
Rect pageRectOfBoxArea(const PDFPageGeometry& geometry, const PopplerRectangle& rect);

// Where a poppler destination leads in this document, a named one resolved; none for a page it does not hold.
std::optional<PDFDestination> readDestination(PDFDocumentState& state, PopplerDest* destination);

// The file annotations of the page as its /Annots holds them (the file's own Hidden flags); empty when the content
// parser cannot read the page.
std::vector<PDFFileAnnotation> readFileAnnotations(PDFDocumentState& state, std::size_t index);
// Brings the poppler annotations of the page in line with the hidden annotations shared with the siblings.
void applyHiddenAnnotations(PDFDocumentState& state, PopplerPage* page, std::size_t index);

// The page's text through the cache shared with the siblings. Takes the document's lock itself: call it without.
std::shared_ptr<const PDFPageText> cachedPageText(const std::shared_ptr<PDFDocumentState>& state, std::size_t index);

}  // namespace quillar::platform

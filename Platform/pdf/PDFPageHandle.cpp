#include "Platform/pdf/PDFPageHandle.h"

#include <cmath>

namespace quillar::platform {

namespace {

bool isFinite(const PopplerRectangle& r) {
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

Rect rectBetween(const Point& a, const Point& b) { return Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized(); }

// A named destination resolved through the document, released at the end of the scope.
class ResolvedDestination {
public:
    ResolvedDestination(PopplerDocument* document, PopplerDest* destination) : destination_(destination) {
        if (destination && destination->type == POPPLER_DEST_NAMED) {
            owned_ = destination->named_dest ? poppler_document_find_dest(document, destination->named_dest) : nullptr;
            destination_ = owned_;
        }
    }
    ~ResolvedDestination() {
        if (owned_) poppler_dest_free(owned_);
    }
    ResolvedDestination(const ResolvedDestination&) = delete;
    ResolvedDestination& operator=(const ResolvedDestination&) = delete;
    const PopplerDest* get() const { return destination_; }

private:
    PopplerDest* destination_;
    PopplerDest* owned_ = nullptr;
};

}  // namespace

PDFPageGeometry pageGeometry(PDFDocumentState& state, PopplerPage* page, std::size_t index) {
    return PDFPageGeometry(page ? popplerCropBox(page) : Rect::zero(), pageRotation(state, index));
}

Rect pageRectOfTextLayout(const PDFPageGeometry& geometry, const PopplerRectangle& r) {
    if (!isFinite(r)) return Rect::null();
    return rectBetween(geometry.pagePointOfDisplayPoint(r.x1, r.y1), geometry.pagePointOfDisplayPoint(r.x2, r.y2));
}

Rect pageRectOfLinkArea(const PDFPageGeometry& geometry, const PopplerRectangle& r) {
    if (!isFinite(r)) return Rect::null();
    const double height = geometry.displaySize().height;
    return rectBetween(geometry.pagePoint({r.x1, height - r.y1}), geometry.pagePoint({r.x2, height - r.y2}));
}

Rect pageRectOfBoxArea(const PDFPageGeometry& geometry, const PopplerRectangle& r) {
    if (!isFinite(r)) return Rect::null();
    const Affine toPage = geometry.boxToPage();
    return rectBetween(toPage.apply(Point{r.x1, r.y1}), toPage.apply(Point{r.x2, r.y2}));
}

std::optional<PDFDestination> readDestination(PDFDocumentState& state, PopplerDest* written) {
    ResolvedDestination resolved(state.document, written);
    const PopplerDest* destination = resolved.get();
    // poppler numbers pages from 1 and answers 0 for a page the document does not hold.
    int pageCount = poppler_document_get_n_pages(state.document);
    if (!destination || destination->page_num < 1 || destination->page_num > pageCount) return std::nullopt;
    PDFDestination result{static_cast<std::size_t>(destination->page_num - 1), std::nullopt};
    if (destination->change_left && destination->change_top && std::isfinite(destination->left) &&
        std::isfinite(destination->top)) {
        // poppler gives the point relative to the crop box's lower left corner.
        PDFPageHandle page(state, result.pageIndex);
        if (page.get()) {
            Rect crop = popplerCropBox(page.get());
            result.point = Point{destination->left + crop.minX(), destination->top + crop.minY()};
        }
    }
    return result;
}

Rect popplerCropBox(PopplerPage* page) {
    PopplerRectangle box;
    poppler_page_get_crop_box(page, &box);
    return Rect(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1).standardized();
}

int pageRotation(PDFDocumentState& state, std::size_t index) {
    try {
        const auto& content = state.contentDocument();
        if (index < content.pageCount()) return content.page(index).rotation();
    } catch (const std::exception&) {
    }
    return 0;
}

Rect pageMediaBox(PDFDocumentState& state, PopplerPage* page, std::size_t index) {
    try {
        const auto& content = state.contentDocument();
        if (index < content.pageCount()) {
            Rect media = content.page(index).mediaBox();
            if (!media.isNull()) return media;
        }
    } catch (const std::exception&) {
    }
    // The content parser could not read the page: the crop box is the best answer poppler has.
    return page ? popplerCropBox(page) : Rect::null();
}

}  // namespace quillar::platform

#include "Platform/pdf/PDFPageHandle.h"

namespace quillar::platform {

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

#include "Quillar/reader/softdark/marks/SoftDarkMarkLook.h"

#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/marks/SoftDarkHighlightPDFAnnotation.h"

namespace quillar {

PDFMarkLayer::Look softDarkMarkLook(std::vector<Rect> pageCropBoxes) {
    return [boxes = std::move(pageCropBoxes)](const PDFMark& mark, PDFPageAppearance pages) -> PDFMarkAppearance {
        const PDFMarkAppearance own{mark.fill, mark.border};
        const auto annotation = SoftDarkHighlightPDFAnnotation::forMark(mark);
        if (!annotation) return own;
        std::optional<Rect> cropBox;
        if (mark.pageIndex >= 0 && static_cast<std::size_t>(mark.pageIndex) < boxes.size())
            cropBox = boxes[static_cast<std::size_t>(mark.pageIndex)];
        using Action = SoftDarkHighlightPDFAnnotation::Drawing::Action;
        const auto drawing = annotation->drawWithBox(cropBox, pages == PDFPageAppearance::dark);
        switch (drawing.action) {
        case Action::base: return own;
        case Action::fill: return {drawing.fillColor, std::nullopt};
        case Action::nothing: break;
        }
        return {platform::RGBAColor{0, 0, 0, 0}, std::nullopt};
    };
}

void installSoftDarkMarkLook(PDFMarkLayer& layer, const SoftDarkPDFDocument& document) {
    std::vector<Rect> boxes;
    boxes.reserve(document.pageCount());
    for (std::size_t i = 0; i < document.pageCount(); ++i) boxes.push_back(document.pdf().page(i).cropBox());
    layer.setLook(softDarkMarkLook(std::move(boxes)));
}

}  // namespace quillar

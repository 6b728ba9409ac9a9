#pragma once
// One page of a PDFDocument; it keeps its document open.
#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/pdf/PDFPageAttributedText.h"
#include "Platform/pdf/PDFPageText.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The page text with the font of every unit, read in the same pass: its text equals text().
    PDFPageAttributedText attributedText() const;

    // The media box drawn into a width × height grey bitmap at `scale` pixels per point: row 0 at the top of the
    // box, pixel (0, 0) at its top left corner. The bitmap starts white and the page is drawn only inside
    // clipRects (raw user space) and its crop box. None on a rotated page, for a scale that is not finite and
    // positive, for a side of 0 or less or above Bitmap::maximumSide, or when no surface can be made.
    std::optional<Bitmap> renderGrey(double scale, int width, int height, const std::vector<Rect>& clipRects) const;
    // Rows `firstRow`… of that bitmap, from the first to the last row the clips touch; the rows above and below
    // would be white. No rows when the clips touch none.
    struct GreyRows {
        int firstRow = 0;
        Bitmap rows;
    };
    std::optional<GreyRows> renderGreyRows(double scale, int width, int height,
                                           const std::vector<Rect>& clipRects) const;
    // The crop box as the page is shown (its rotation applied) drawn on white into a width × height RGB bitmap at
    // `scale` pixels per point; for a page turned by 90 or 270 degrees the shown width is the box's height. None on
    // the same grounds as renderGrey.
    std::optional<Bitmap> renderRGB(double scale, int width, int height) const;

private:
    std::shared_ptr<PDFDocumentState> document_;
    std::size_t index_;
};

}  // namespace quillar::platform

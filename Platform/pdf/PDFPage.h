#pragma once
// One page of a PDFDocument; it keeps its document open.
#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/pdf/PDFFileAnnotation.h"
#include "Platform/pdf/PDFLink.h"
#include "Platform/pdf/PDFPageAttributedText.h"
#include "Platform/pdf/PDFPageGeometry.h"
#include "Platform/pdf/PDFPageText.h"
#include "Platform/pdf/PDFRenderAnnotations.h"
#include "Platform/pdf/PDFSelection.h"
#include "Platform/pdf/PDFTextRange.h"
#include "Platform/pdfcontent/PDFContentPage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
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
    // The page's crop box and rotation, with the maps between page, box and display space.
    PDFPageGeometry geometry() const;

    // Selections of this page's text (points and rectangles in page space). None where they would select nothing.
    // From the caret at `from` to the caret at `to`, the units between in text order. A point on a unit puts the
    // caret after it when it lies in the unit's trailing half (along its line), else before it; a point off the
    // text puts it at the nearest unit of the nearest line the same way.
    std::optional<PDFSelection> selection(const Point& from, const Point& to) const;
    // The units whose centres lie in the rectangle.
    std::optional<PDFSelection> selection(const Rect& rect) const;
    // The units of the range, clipped to the text.
    std::optional<PDFSelection> selection(PDFTextRange range) const;
    // The word (by Unicode word breaks) of the unit under the point, or of the nearest unit of the line whose bounds
    // hold the point; none off every line.
    std::optional<PDFSelection> wordSelection(const Point& at) const;
    // The whole text.
    std::optional<PDFSelection> selectionForAll() const;

    // The page's links in /Annots order. A link to a page the document does not hold (or to a name it cannot
    // resolve) and a link with an area that is not finite are left out.
    std::vector<PDFLink> links() const;
    // The areas of the page's form fields (page space), whose taps belong to the page.
    std::vector<Rect> formWidgetRects() const;
    // The annotations the file itself holds on this page, in /Annots order: every dictionary with a /Subtype and a
    // finite /Rect, read through the content parser (which keeps every point of /QuadPoints). Empty when the parser
    // cannot read the page. At most maximumFileAnnotations of them, and maximumQuadPoints points each.
    std::vector<PDFFileAnnotation> fileAnnotations() const;
    static constexpr std::size_t maximumFileAnnotations = 10000;
    static constexpr std::size_t maximumQuadPoints = 16384;

    // The part `displayRect` (display space, points) of the page as shown, drawn on white at `scale` pixels a point
    // into a bitmap of ceil(width × scale) × ceil(height × scale) pixels in Bitmap::Format::bgrx8, pixel (0, 0) at
    // the rectangle's top left. With PDFRenderAnnotations::shown the file's annotations are drawn as a viewer draws
    // them, less those hidden by the reader; with none, the content alone. None when stop is requested (read first),
    // for a scale or rectangle that is not finite, a side of 0 or less or above Bitmap::maximumSide, more than
    // maximumRenderPixels pixels, or a surface that cannot be made.
    std::optional<Bitmap> render(const Rect& displayRect, double scale, PDFRenderAnnotations annotations,
                                 std::stop_token stop = {}) const;
    static constexpr double maximumRenderPixels = double(1 << 28);

    // Runs `body` with this page as the content parser reads it, holding the document's lock (the parser, shared with
    // the page layer, has one user at a time), so any thread may scan a page's content. False, without running
    // `body`, when the parser cannot read the file.
    bool withContentPage(const std::function<void(const PDFContentPage&)>& body) const;

    // The two drawings below serve the structure analysis (ink maps, page recognition), not the reader: they never
    // hide annotations. The media box drawn into a width × height grey bitmap at `scale` pixels per point: row 0 at the top of the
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

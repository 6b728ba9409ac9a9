#pragma once
// Where the pictures of a shown page come from. The pane asks, on its own thread and every time a page's view
// changes, for a plan: what the source can show of the request now (never drawing to answer) and the work that would
// complete it, most needed first. Render workers then perform that work, each with its own document of the file, and
// the pane asks again. The source never paints the app's marks or the selection; the page's paper, its low-resolution
// stand-in and the order of layers are the pane's.
#include <cstdint>
#include <stop_token>
#include <vector>

#include "Quillar/reader/pdfpane/rendering/PDFPageDrawRequest.h"
#include "Quillar/reader/pdfpane/rendering/PDFPageDrawing.h"
#include "Quillar/reader/pdfpane/rendering/PDFRenderWork.h"

namespace quillar::platform {
struct Bitmap;
class PDFDocument;
}

namespace quillar {

class PDFPageRenderSource {
public:
    struct Plan {
        PDFPageDrawing drawing;
        std::vector<PDFRenderWork> work;
    };

    virtual ~PDFPageRenderSource() = default;

    // Thread-safe and quick.
    virtual Plan plan(const PDFPageDrawRequest& request) = 0;
    // On a render worker: does one piece of work of a plan with `document` (the worker's own, of the request's
    // generation). Whether something new can be shown.
    virtual bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) = 0;

    // The look of the pane's small page pictures, which show stretched until a page's own drawing comes: 0 is the
    // page as drawn. A source that draws its pages otherwise names its look here (thread-safe, quick) and brings
    // each picture drawn for that look to it, on a render worker, so that no page first shows in another look.
    virtual std::uint32_t pictureLook() const { return 0; }
    virtual void finishPicture(platform::Bitmap& /*picture*/, std::uint32_t /*look*/) const {}
};

}  // namespace quillar

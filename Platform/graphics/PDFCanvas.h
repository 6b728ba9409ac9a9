#pragma once
// A PDF drawn in memory (cairo): pages of one size, coordinates in points from the top left, the document's title
// and author in its information, text with its Unicode so that it can be selected and searched.
#include <functional>
#include <memory>
#include <string>

#include "Platform/graphics/GraphicsContext.h"

namespace quillar::platform {

class PDFCanvas {
public:
    PDFCanvas(double pageWidth, double pageHeight, const std::string& title, const std::string& author);
    ~PDFCanvas();
    PDFCanvas(const PDFCanvas&) = delete;
    PDFCanvas& operator=(const PDFCanvas&) = delete;

    // Starts the next page (the first call starts the first page).
    void beginPage();
    int pageCount() const { return pages_; }
    GraphicsContext& context();

    // Draws a picture as an opaque bitmap of rect's size at `scale` pixels a point, placed into rect.
    void drawImage(const DrawRect& rect, double scale, const std::function<void(GraphicsContext&)>& draw);

    // Ends the document and answers its bytes; empty when nothing could be made.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
    int pages_ = 0;
};

}  // namespace quillar::platform

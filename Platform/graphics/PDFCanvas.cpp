#include "Platform/graphics/PDFCanvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <stdexcept>

namespace quillar::platform {

struct PDFCanvas::State {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    std::unique_ptr<GraphicsContext> context;
    bool finished = false;

    ~State() {
        if (cairo) cairo_destroy(cairo);
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PDFCanvas::PDFCanvas(double pageWidth, double pageHeight, const std::string& title, const std::string& author)
    : state_(std::make_unique<State>()) {
    state_->surface = cairo_pdf_surface_create_for_stream(appendBytes, &state_->bytes, pageWidth, pageHeight);
    cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
    state_->cairo = cairo_create(state_->surface);
    state_->context = std::make_unique<GraphicsContext>(state_->cairo);
}

PDFCanvas::~PDFCanvas() = default;

void PDFCanvas::beginPage() {
    if (pages_ > 0) cairo_show_page(state_->cairo);
    ++pages_;
}

GraphicsContext& PDFCanvas::context() { return *state_->context; }

void PDFCanvas::drawImage(const DrawRect& rect, double scale, const std::function<void(GraphicsContext&)>& draw) {
    const int width = int(std::ceil(rect.width * scale));
    const int height = int(std::ceil(rect.height * scale));
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* painter = cairo_create(image);
    cairo_set_source_rgb(painter, 1, 1, 1);
    cairo_paint(painter);
    cairo_scale(painter, scale, scale);
    GraphicsContext imageContext(painter);
    draw(imageContext);
    cairo_destroy(painter);
    cairo_surface_flush(image);

    cairo_t* cairo = state_->cairo;
    cairo_save(cairo);
    cairo_translate(cairo, rect.x, rect.y);
    cairo_scale(cairo, 1 / scale, 1 / scale);
    cairo_set_source_surface(cairo, image, 0, 0);
    cairo_rectangle(cairo, 0, 0, width, height);
    cairo_fill(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(image);
}

std::string PDFCanvas::finish() {
    if (!state_->finished) {
        state_->finished = true;
        if (pages_ == 0) return {};
        cairo_destroy(state_->cairo);
        state_->cairo = nullptr;
        cairo_surface_finish(state_->surface);
        if (cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS) state_->bytes.clear();
    }
    return state_->bytes;
}

}  // namespace quillar::platform

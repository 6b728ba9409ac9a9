#pragma once
// One of the app's marks on a page (a highlight, an underline bar, an area), drawn by the pane above the page's
// pictures: its name (the annotation it shows), the page, a rectangle in page space (PDF user space, y up), a fill and
// an optional border. A mark drawn without antialiasing snaps to whole device pixels.
#include <optional>
#include <string>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/GraphicsTypes.h"

namespace quillar {

struct PDFMarkBorder {
    platform::RGBAColor color;
    double width = 1;  // points
    bool operator==(const PDFMarkBorder& other) const {
        return width == other.width && color.red == other.color.red && color.green == other.color.green &&
               color.blue == other.color.blue && color.alpha == other.color.alpha;
    }
};

// How a mark looks on a page: its fill and border.
struct PDFMarkAppearance {
    platform::RGBAColor fill;
    std::optional<PDFMarkBorder> border;
};

struct PDFMark {
    std::string name;
    int pageIndex = 0;
    Rect rect;
    platform::RGBAColor fill;
    std::optional<PDFMarkBorder> border;
    bool antialiased = true;
};

// Whether the pages are shown light or dark (soft-dark), for a mark's look.
enum class PDFPageAppearance { light, dark };

}  // namespace quillar

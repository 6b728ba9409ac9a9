#pragma once
// What one soft-dark draw of a page shows, in display space (points): placeholder fills of the dark paper, then
// images each stretched over its rectangle, then the file's own marks over them. The list is made on a render worker;
// the screen turns it into nodes, or rendered() paints it into a bitmap.
#include <memory>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/pdfpane/rendering/PDFImageFiltering.h"

namespace quillar {

struct SoftDarkPageDrawList {
    // Where the shown image came from.
    enum class Source {
        nothing,        // nothing visible, or only placeholder fills
        cachedImage,    // the cache's full-page image
        proxy,          // the page's proxy over the whole page
        bake,           // a full-page bake made by this draw
        tile,           // a bake of the visible part
        croppedProxy,   // the part of the proxy inside a failed bake's rectangle
        rescue,         // a bake at low resolution after a failed one
        light,          // soft-dark off here: the page layer's own drawing
    };
    struct Image {
        std::shared_ptr<const platform::Bitmap> bitmap;
        Rect rect;
        double scale = 0;  // pixels per point; 0 for a proxy, a cropped proxy or a rescue
        PDFImageFiltering filtering = PDFImageFiltering::linear;
    };
    struct Fill {
        Rect rect;
        platform::RGBAColor color;
        bool antialiased = true;
    };

    std::vector<Fill> placeholders;
    std::vector<Image> images;
    std::vector<Fill> marks;
    Source source = Source::nothing;

    bool isEmpty() const { return placeholders.empty() && images.empty() && marks.empty(); }
    // The list painted over `displayRect` at `scale` pixels a point into a bgrx8 bitmap of ceil(width × scale) ×
    // ceil(height × scale) pixels, on `background`; none when that size is not drawable.
    std::optional<platform::Bitmap> rendered(const Rect& displayRect, double scale,
                                             const platform::RGBAColor& background) const;
};

}  // namespace quillar

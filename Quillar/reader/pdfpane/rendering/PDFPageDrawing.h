#pragma once
// What a render source gives a page, in its display space (points): fills, then images drawn in order over them,
// each into its target rectangle. An image drawn at its own pixel density is sampled nearest, so that its pixels
// reach the screen one to one; others are filtered linearly.
#include <memory>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/pdfpane/rendering/PDFImageFiltering.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileKey.h"

namespace quillar {

struct PDFPageDrawing {
    struct Image {
        PDFTileKey key;  // names the image for the screen's texture of it
        std::shared_ptr<const platform::Bitmap> bitmap;
        Rect target;
        PDFImageFiltering filtering = PDFImageFiltering::linear;
    };
    struct Fill {
        Rect rect;
        platform::RGBAColor color;
    };

    std::vector<Fill> fills;
    std::vector<Image> images;
    // Every part of the request is drawn at the request's scale.
    bool complete = false;
};

}  // namespace quillar

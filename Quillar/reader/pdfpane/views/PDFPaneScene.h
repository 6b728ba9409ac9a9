#pragma once
// What the PDF pane draws in one frame, made on the GUI thread while it polishes and turned into scene-graph nodes
// while the render thread synchronises. Each shown page is drawn in its own points (display space), placed at
// `origin` in the pane and scaled by `scale`, from the back: shadow, paper, the render source's fills, stretched
// images (the page's low-resolution picture, older tiles), images drawn pixel for pixel, the app's marks,
// highlighted selections and the selection. Images drawn pixel for pixel (tiles at the screen's scale) are placed in
// pane points from `pixelOrigin`, the page's origin on a whole device pixel, each on whole device pixels and the
// size of its bitmap in device pixels, so that no pixel of them is resampled.
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/graphics/Bitmap.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileKey.h"

namespace quillar {

struct PDFPaneScene {
    struct Image {
        PDFTileKey key;
        std::shared_ptr<const platform::Bitmap> bitmap;
        QRectF target;
        bool nearest = false;
    };
    struct Fill {
        QRectF rect;
        QColor color;
    };
    struct Page {
        int index = 0;
        QPointF origin;
        double scale = 1;
        QSizeF size;
        QColor paper = Qt::white;
        bool shadow = true;
        std::vector<Fill> sourceFills;
        std::vector<Image> images;
        QPointF pixelOrigin;
        std::vector<Image> pixelImages;  // targets in pane points from pixelOrigin
        std::vector<Fill> overlays;  // marks, then selections, in drawing order
        // Changes whenever anything but origin and scale does.
        std::uint64_t stamp = 0;
    };

    QSizeF size;
    QColor background;
    std::vector<Page> pages;
};

}  // namespace quillar

#include "Platform/pdf/PDFPageGeometry.h"

namespace quillar::platform {

PDFPageGeometry::PDFPageGeometry(const Rect& cropBox, int rotation) : cropBox_(cropBox.standardized()) {
    rotation_ = rotation % 90 == 0 ? ((rotation % 360) + 360) % 360 : 0;
}

Size PDFPageGeometry::displaySize() const {
    Size box = boxSize();
    return rotation_ == 90 || rotation_ == 270 ? Size{box.height, box.width} : box;
}

Affine PDFPageGeometry::pageToBox() const { return Affine::translation(-cropBox_.minX(), -cropBox_.minY()); }
Affine PDFPageGeometry::boxToPage() const { return Affine::translation(cropBox_.minX(), cropBox_.minY()); }

Affine PDFPageGeometry::boxToDisplay() const {
    // The shown page turns clockwise by the rotation; display y runs down. W and H are the crop box's sides.
    const double w = cropBox_.width(), h = cropBox_.height();
    switch (rotation_) {
    case 90: return {0, 1, 1, 0, 0, 0};     // (x, y) → (y, x)
    case 180: return {-1, 0, 0, 1, w, 0};   // (x, y) → (W − x, y)
    case 270: return {0, -1, -1, 0, h, w};  // (x, y) → (H − y, W − x)
    default: return {1, 0, 0, -1, 0, h};    // (x, y) → (x, H − y)
    }
}

Affine PDFPageGeometry::displayToBox() const { return boxToDisplay().inverted(); }
Affine PDFPageGeometry::pageToDisplay() const { return pageToBox().concatenating(boxToDisplay()); }
Affine PDFPageGeometry::displayToPage() const { return displayToBox().concatenating(boxToPage()); }

Point PDFPageGeometry::pagePointOfDisplayPoint(double x, double y) const {
    const Rect& crop = cropBox_;
    switch (rotation_) {
    case 90: return {crop.minX() + y, crop.minY() + x};
    case 180: return {crop.maxX() - x, crop.minY() + y};
    case 270: return {crop.maxX() - y, crop.maxY() - x};
    default: return {crop.minX() + x, crop.maxY() - y};
    }
}

}  // namespace quillar::platform

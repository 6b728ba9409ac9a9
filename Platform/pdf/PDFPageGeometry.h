#pragma once
// Where a point of a page lies in each of the spaces the reader uses, for one page (its crop box and rotation):
//  - page space: the raw PDF user space, y up, the crop box's origin included (whatever lies in a file or travels to
//    the library: annotation positions, find line rectangles, link rectangles);
//  - box space: page space less the crop box's origin, y up (bake and tile rectangles);
//  - display space: the page as shown, /Rotate applied, origin at its top left, y down, in points.
#include "Platform/geometry/Affine.h"
#include "Platform/geometry/Rect.h"

namespace quillar::platform {

class PDFPageGeometry {
public:
    PDFPageGeometry() = default;
    // A rotation that is not a multiple of 90 counts as 0; others are brought into 0..<360.
    PDFPageGeometry(const Rect& cropBox, int rotation);

    const Rect& cropBox() const { return cropBox_; }
    int rotation() const { return rotation_; }
    // The crop box's size, and the page's size as shown (the two sides swapped at 90 and 270 degrees).
    Size boxSize() const { return {cropBox_.width(), cropBox_.height()}; }
    Size displaySize() const;
    Rect displayBounds() const { return Rect(0, 0, displaySize().width, displaySize().height); }

    Affine pageToBox() const;
    Affine boxToPage() const;
    Affine boxToDisplay() const;
    Affine displayToBox() const;
    Affine pageToDisplay() const;
    Affine displayToPage() const;

    Point displayPoint(const Point& pagePoint) const { return pageToDisplay().apply(pagePoint); }
    Point pagePoint(const Point& displayPoint) const { return displayToPage().apply(displayPoint); }
    // Rectangles map to the bounds of their image; null stays null.
    Rect displayRect(const Rect& pageRect) const { return pageToDisplay().apply(pageRect); }
    Rect pageRect(const Rect& displayRect) const { return displayToPage().apply(displayRect); }

    // The page point of a display point, spelled out per rotation rather than through the affine maps, so that the
    // page text's rectangles (poppler lays text out in display space) come out the same to the last bit as they
    // always have.
    Point pagePointOfDisplayPoint(double x, double y) const;

    bool operator==(const PDFPageGeometry&) const = default;

private:
    Rect cropBox_ = Rect::zero();
    int rotation_ = 0;
};

}  // namespace quillar::platform

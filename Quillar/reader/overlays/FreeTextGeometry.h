#pragma once
// Where a free-text box shows over the pages and which box a point hits, free of any view: the coordinator converts
// between page and view points and hands the results here.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

// A label's frame in view points: unrotated size, centre, font size and the rotation it is turned by.
struct FreeTextLabelPlacement {
    double width = 0;
    double height = 0;
    platform::Point center;
    double fontSize = 0;  // view points, at least 1
    double rotation = 0;  // the box's angle taken into [0, 360)
    // A Qt item turns clockwise for positive angles; the box's angle is turned the other way.
    double itemRotation() const { return rotation == 0 ? 0 : -rotation; }
};

struct FreeTextHitBox {
    std::string id;
    platform::Rect rect;  // page space, unrotated
    double rotation = 0;  // degrees
};

struct FreeTextGeometry {
    static constexpr double defaultFontSize = 14;
    static constexpr double hitSlop = 6;       // page points around a box that still hit it
    static constexpr double minimumDrag = 6;   // view points a drag must travel to move a box
    static constexpr double labelZ = 8000;

    static double normalizedRotation(double degrees);
    // From the view points of the box's top left, bottom right and centre and the font size scaled to the view;
    // none when the box is 1 point or less across or not finite (as for a page far off screen).
    static std::optional<FreeTextLabelPlacement> place(platform::Point topLeft, platform::Point bottomRight,
                                                       platform::Point center, double viewFontSize, double rotation);
    // The box whose area grown by hitSlop holds the page point, read in the box's unrotated frame: the smallest
    // wins, the first of equal ones.
    static std::optional<std::size_t> hit(const std::vector<FreeTextHitBox>& boxes, platform::Point pagePoint);
    // The unrotated box moved as little as needed for its rotated bounds to lie on the page (a box larger than the
    // page goes to the page's left and bottom edges).
    static platform::Rect heldOnPage(const platform::Rect& box, double rotation, const platform::Rect& page);
    // The same rule for a rectangle that is not rotated.
    static platform::Rect heldInside(const platform::Rect& rect, const platform::Rect& page);
};

}  // namespace quillar

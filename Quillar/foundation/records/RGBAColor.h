#pragma once
// A colour as red, green, blue and alpha components from 0 to 1.
namespace quillar {

struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const RGBAColor&) const = default;
};

}  // namespace quillar

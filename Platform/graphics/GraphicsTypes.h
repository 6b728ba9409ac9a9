#pragma once
// Colours and rectangles of drawn pages, in points with the origin at the top left and y growing downwards.
namespace quillar::platform {

struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr RGBAColor white(double level, double alpha = 1) { return {level, level, level, alpha}; }
};

struct DrawRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace quillar::platform

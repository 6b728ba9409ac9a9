#pragma once
// An ink colour: red, green, blue and alpha, nominally 0 to 1 but in extended range (a component may lie outside),
// held as the 32-bit floats a drawing stores.
namespace quillar::platform::ink {

struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    bool operator==(const Color&) const = default;
};

}  // namespace quillar::platform::ink

#include "Quillar/foundation/FindTintColor.h"

namespace quillar {

namespace {

struct TintComponents {
    int dark[3];
    int light[3];
};

constexpr TintComponents kComponents[] = {
    {{255, 122, 112}, {235, 66, 58}},   // red
    {{255, 226, 88}, {250, 204, 21}},   // yellow
    {{255, 178, 74}, {249, 146, 22}},   // orange
    {{110, 232, 152}, {52, 190, 100}},  // green
    {{90, 220, 250}, {0, 184, 199}},    // blue
    {{255, 158, 210}, {244, 114, 182}}, // pink
};

RGBAColor tint(FindTintColor color, InterfaceAppearance appearance, double alpha) {
    const auto& c = kComponents[static_cast<std::size_t>(color)];
    const int* rgb = appearance == InterfaceAppearance::dark ? c.dark : c.light;
    return {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, alpha};
}

}  // namespace

RGBAColor findTintStrongColor(FindTintColor color, InterfaceAppearance appearance) {
    return tint(color, appearance, 1);
}

RGBAColor findTintFillColor(FindTintColor color, InterfaceAppearance appearance) {
    return tint(color, appearance, appearance == InterfaceAppearance::dark ? 0.46 : 0.34);
}

}  // namespace quillar

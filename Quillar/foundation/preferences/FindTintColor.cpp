#include "Quillar/foundation/preferences/FindTintColor.h"

#include "Platform/defaults/Defaults.h"

namespace quillar {

namespace {

struct Tones {
    int dark[3];
    int light[3];
};

constexpr Tones kTones[] = {
    {{255, 122, 112}, {235, 66, 58}},    // red
    {{255, 226, 88}, {250, 204, 21}},    // yellow
    {{255, 178, 74}, {249, 146, 22}},    // orange
    {{110, 232, 152}, {52, 190, 100}},   // green
    {{90, 220, 250}, {0, 184, 199}},     // blue
    {{255, 158, 210}, {244, 114, 182}},  // pink
};

}  // namespace

FindTintColor storedFindTintColor(const platform::Defaults& defaults) {
    auto value = defaults.object(findTintColorKey);
    if (!value || !value->string()) return FindTintColor::red;
    return findTintColorFromRaw(*value->string()).value_or(FindTintColor::red);
}

RGBA findTintStrongColor(FindTintColor color, bool dark) {
    const Tones& t = kTones[static_cast<std::size_t>(color)];
    const int* c = dark ? t.dark : t.light;
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
}

RGBA findTintFillColor(FindTintColor color, bool dark) {
    RGBA fill = findTintStrongColor(color, dark);
    fill.alpha = dark ? 0.46 : 0.34;
    return fill;
}

}  // namespace quillar

#include "Quillar/foundation/FindTintColor.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/L10nCatalog.h"

namespace quillar {

namespace {

struct Tones {
    int dark[3];
    int light[3];
};

Tones tones(FindTintColor color) {
    switch (color) {
        case FindTintColor::red: return {{255, 122, 112}, {235, 66, 58}};
        case FindTintColor::yellow: return {{255, 226, 88}, {250, 204, 21}};
        case FindTintColor::orange: return {{255, 178, 74}, {249, 146, 22}};
        case FindTintColor::green: return {{110, 232, 152}, {52, 190, 100}};
        case FindTintColor::blue: return {{90, 220, 250}, {0, 184, 199}};
        case FindTintColor::pink: return {{255, 158, 210}, {244, 114, 182}};
    }
    return {};
}

}  // namespace

std::string rawValue(FindTintColor color) {
    switch (color) {
        case FindTintColor::red: return "red";
        case FindTintColor::yellow: return "yellow";
        case FindTintColor::orange: return "orange";
        case FindTintColor::green: return "green";
        case FindTintColor::blue: return "blue";
        case FindTintColor::pink: return "pink";
    }
    return {};
}

std::optional<FindTintColor> findTintColorFromRaw(const std::string& raw) {
    for (FindTintColor color : allFindTintColors)
        if (rawValue(color) == raw) return color;
    return std::nullopt;
}

std::string localizedLabel(FindTintColor color) { return L10nCatalog::localizedText("color." + rawValue(color)); }

FindTintColor storedFindTintColor(const platform::Defaults& defaults) {
    const std::optional<std::string> raw = defaults.stringForKey(findTintColorKey);
    return raw ? findTintColorFromRaw(*raw).value_or(FindTintColor::red) : FindTintColor::red;
}

RGBA findTintStrongColor(FindTintColor color, bool dark) {
    const Tones t = tones(color);
    const int* c = dark ? t.dark : t.light;
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
}

RGBA findTintFillColor(FindTintColor color, bool dark) {
    RGBA fill = findTintStrongColor(color, dark);
    fill.alpha = dark ? 0.46 : 0.34;
    return fill;
}

}  // namespace quillar

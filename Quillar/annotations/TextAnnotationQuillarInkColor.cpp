#include "Quillar/annotations/TextAnnotationQuillarInkColor.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

std::string_view rawValue(TextAnnotationQuillarInkColor color) {
    using C = TextAnnotationQuillarInkColor;
    switch (color) {
        case C::yellow: return "yellow";
        case C::green: return "green";
        case C::red: return "red";
        case C::blue: return "blue";
        case C::pink: return "pink";
        case C::purple: return "purple";
        case C::orange: return "orange";
        case C::grey: return "grey";
    }
    return "yellow";
}

std::optional<TextAnnotationQuillarInkColor> enumFromRawValue(std::type_identity<TextAnnotationQuillarInkColor>,
                                                              std::string_view raw) {
    for (auto color : allQuillarInkColors)
        if (rawValue(color) == raw) return color;
    return std::nullopt;
}

TextAnnotationRGBColor rgbColor(TextAnnotationQuillarInkColor color) {
    using C = TextAnnotationQuillarInkColor;
    switch (color) {
        case C::yellow: return {255, 230, 0};
        case C::green: return {191, 228, 187};
        case C::red: return {244, 67, 54};
        case C::blue: return {100, 181, 246};
        case C::pink: return {236, 64, 122};
        case C::purple: return {206, 147, 216};
        case C::orange: return {255, 183, 77};
        case C::grey: return {189, 189, 189};
    }
    return {255, 230, 0};
}

std::string localizedName(TextAnnotationQuillarInkColor color) {
    using C = TextAnnotationQuillarInkColor;
    switch (color) {
        case C::yellow: return L10nCatalog::localizedText("color.yellow");
        case C::green: return L10nCatalog::localizedText("color.green");
        case C::red: return L10nCatalog::localizedText("color.red");
        case C::blue: return L10nCatalog::localizedText("color.blue");
        case C::pink: return L10nCatalog::localizedText("color.pink");
        case C::purple: return L10nCatalog::localizedText("color.purple");
        case C::orange: return L10nCatalog::localizedText("color.orange");
        case C::grey: return L10nCatalog::localizedText("color.grey");
    }
    return L10nCatalog::localizedText("color.yellow");
}

}  // namespace quillar

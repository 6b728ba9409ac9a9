#pragma once
// The fixed palette the annotation colour pickers offer, in their order. Annotations store their RGB colour, never a
// palette case; the raw value (the case name) only identifies a swatch.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {

enum class TextAnnotationQuillarInkColor { yellow, green, red, blue, pink, purple, orange, grey };

inline constexpr std::array<TextAnnotationQuillarInkColor, 8> allQuillarInkColors{
    TextAnnotationQuillarInkColor::yellow, TextAnnotationQuillarInkColor::green,
    TextAnnotationQuillarInkColor::red,    TextAnnotationQuillarInkColor::blue,
    TextAnnotationQuillarInkColor::pink,   TextAnnotationQuillarInkColor::purple,
    TextAnnotationQuillarInkColor::orange, TextAnnotationQuillarInkColor::grey};

std::string_view rawValue(TextAnnotationQuillarInkColor color);
std::optional<TextAnnotationQuillarInkColor> enumFromRawValue(std::type_identity<TextAnnotationQuillarInkColor>,
                                                              std::string_view raw);

// The swatch's colour: yellow (255, 230, 0), green (191, 228, 187), red (244, 67, 54), blue (100, 181, 246),
// pink (236, 64, 122), purple (206, 147, 216), orange (255, 183, 77), grey (189, 189, 189).
TextAnnotationRGBColor rgbColor(TextAnnotationQuillarInkColor color);
// The catalogue text of "color." followed by the raw value.
std::string localizedName(TextAnnotationQuillarInkColor color);

}  // namespace quillar

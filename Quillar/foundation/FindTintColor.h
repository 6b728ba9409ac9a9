#pragma once
// The colour of find highlights, stored under "lexomir.findTintColor".
#include "Quillar/foundation/LabelledEnum.h"
#include "Quillar/foundation/RGBAColor.h"

namespace quillar {

enum class FindTintColor { red, yellow, orange, green, blue, pink };

template <>
struct EnumRawValues<FindTintColor> {
    static constexpr std::array<std::string_view, 6> values = {"red", "yellow", "orange", "green", "blue", "pink"};
};

template <>
struct EnumLabelPrefix<FindTintColor> {
    static constexpr const char* prefix = "color.";
};

enum class InterfaceAppearance { light, dark };

// The opaque colour of find highlights' outlines and text marks.
RGBAColor findTintStrongColor(FindTintColor tint, InterfaceAppearance appearance);
// The translucent fill of find highlights: alpha 0.46 when dark, 0.34 when light.
RGBAColor findTintFillColor(FindTintColor tint, InterfaceAppearance appearance);

}  // namespace quillar

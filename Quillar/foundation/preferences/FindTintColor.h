#pragma once
// The colour of find highlights, chosen by the user ("lexomir.findTintColor"), with a light and a dark appearance.
#include <optional>
#include <string>

#include "Quillar/foundation/records/LabelledEnum.h"
#include "Quillar/foundation/records/RGBAColor.h"

namespace quillar::platform {
class Defaults;
}

namespace quillar {

enum class FindTintColor { red, yellow, orange, green, blue, pink };

template <>
struct EnumRawValues<FindTintColor> {
    static constexpr std::array<std::string_view, 6> values = {"red", "yellow", "orange", "green", "blue", "pink"};
};

// Its label is the catalogue text of "color.<raw value>".
template <>
struct EnumLabelPrefix<FindTintColor> {
    static constexpr const char* prefix = "color.";
};

inline constexpr auto allFindTintColors = allCases<FindTintColor>();
inline constexpr char findTintColorKey[] = "lexomir.findTintColor";

inline std::optional<FindTintColor> findTintColorFromRaw(const std::string& raw) {
    return enumFromRawValue<FindTintColor>(raw);
}

// The stored choice; red when unset or unknown.
FindTintColor storedFindTintColor(const platform::Defaults& defaults);

using RGBA = RGBAColor;

// The opaque colour of a find hit, and the translucent fill over its text (alpha 0.46 dark, 0.34 light).
RGBA findTintStrongColor(FindTintColor color, bool dark);
RGBA findTintFillColor(FindTintColor color, bool dark);

}  // namespace quillar

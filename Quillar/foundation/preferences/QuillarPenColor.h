#pragma once
// The colour of the ink pen.
#include "Quillar/foundation/records/LabelledEnum.h"
#include "Quillar/foundation/records/RGBAColor.h"

namespace quillar {

enum class QuillarPenColor { black, red, blue, green, orange };

template <>
struct EnumRawValues<QuillarPenColor> {
    static constexpr std::array<std::string_view, 5> values = {"black", "red", "blue", "green", "orange"};
};

template <>
struct EnumLabelPrefix<QuillarPenColor> {
    static constexpr const char* prefix = "color.";
};

// The opaque colour of the pen.
RGBAColor uiColor(QuillarPenColor color);

}  // namespace quillar

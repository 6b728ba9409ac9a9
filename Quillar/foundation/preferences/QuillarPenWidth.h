#pragma once
// The stroke width of the ink pen.
#include "Quillar/foundation/records/LabelledEnum.h"

namespace quillar {

enum class QuillarPenWidth { thin, medium, thick };

template <>
struct EnumRawValues<QuillarPenWidth> {
    static constexpr std::array<std::string_view, 3> values = {"thin", "medium", "thick"};
};

template <>
struct EnumLabelPrefix<QuillarPenWidth> {
    static constexpr const char* prefix = "reader.ink.width.";
};

}  // namespace quillar

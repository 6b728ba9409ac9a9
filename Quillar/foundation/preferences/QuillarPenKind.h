#pragma once
// The kind of pen of the ink tools.
#include "Quillar/foundation/records/LabelledEnum.h"

namespace quillar {

enum class QuillarPenKind { pen, fountainPen };

template <>
struct EnumRawValues<QuillarPenKind> {
    static constexpr std::array<std::string_view, 2> values = {"pen", "fountainPen"};
};

template <>
struct EnumLabelPrefix<QuillarPenKind> {
    static constexpr const char* prefix = "reader.ink.kind.";
};

}  // namespace quillar

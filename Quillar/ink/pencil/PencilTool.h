#pragma once
// The tool choices of the pencil: the pen, the highlighter pen, the eraser, and ink off.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class PencilTool { pen, highlightPen, eraser, off };

template <>
struct EnumRawValues<PencilTool> {
    static constexpr std::array<std::string_view, 4> values = {"pen", "highlightPen", "eraser", "off"};
};

}  // namespace quillar

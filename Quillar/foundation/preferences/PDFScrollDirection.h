#pragma once
// How the PDF view scrolls through pages.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class PDFScrollDirection { paged, vertical, horizontal };

template <>
struct EnumRawValues<PDFScrollDirection> {
    static constexpr std::array<std::string_view, 3> values = {"paged", "vertical", "horizontal"};
};

}  // namespace quillar

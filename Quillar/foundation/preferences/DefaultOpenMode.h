#pragma once
// How a paper opens: on its PDF pages or in reading mode.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class DefaultOpenMode { pdf, reading };

template <>
struct EnumRawValues<DefaultOpenMode> {
    static constexpr std::array<std::string_view, 2> values = {"pdf", "reading"};
};

}  // namespace quillar

#pragma once
// The two panes of the reader, left first.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ReaderPane { left, right };

template <>
struct EnumRawValues<ReaderPane> {
    static constexpr std::array<std::string_view, 2> values = {"left", "right"};
};

}  // namespace quillar

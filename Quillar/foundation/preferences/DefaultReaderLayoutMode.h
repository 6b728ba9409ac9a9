#pragma once
// Whether the reader starts with one pane or two.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class DefaultReaderLayoutMode { single, dual };

template <>
struct EnumRawValues<DefaultReaderLayoutMode> {
    static constexpr std::array<std::string_view, 2> values = {"single", "dual"};
};

}  // namespace quillar

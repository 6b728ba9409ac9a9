#pragma once
// Which panes a shelf card acts on.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ShelfCardActivationMode { bothPanes, activePane };

template <>
struct EnumRawValues<ShelfCardActivationMode> {
    static constexpr std::array<std::string_view, 2> values = {"bothPanes", "activePane"};
};

}  // namespace quillar

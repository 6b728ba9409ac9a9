#pragma once
// What the library window's first column shows: the library's sidebar, or the cross-paper search.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class LibraryPlace { library, crossPaper };

template <>
struct EnumRawValues<LibraryPlace> {
    static constexpr std::array<std::string_view, 2> values = {"library", "crossPaper"};
};

}  // namespace quillar

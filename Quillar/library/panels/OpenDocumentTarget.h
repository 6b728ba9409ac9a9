#pragma once
// Where a paper picked for the reader opens: alone in both panes, or in the left or right pane as the active paper.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class OpenDocumentTarget { both, left, right };

template <>
struct EnumRawValues<OpenDocumentTarget> {
    static constexpr std::array<std::string_view, 3> values = {"both", "left", "right"};
};

}  // namespace quillar

#pragma once
// The reader's three sections side by side: the sidebar, the main section with the paper panes, and the side
// column. The main section never moves; the others may stand on either side of it.
#include <vector>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ReaderSection { sidebar, main, column };

template <>
struct EnumRawValues<ReaderSection> {
    static constexpr std::array<std::string_view, 3> values = {"sidebar", "main", "column"};
};

// Sidebar, main, column: the order before the user moves anything, and the one a stored order is repaired against.
inline std::vector<ReaderSection> defaultReaderSectionOrder() {
    return {ReaderSection::sidebar, ReaderSection::main, ReaderSection::column};
}

}  // namespace quillar

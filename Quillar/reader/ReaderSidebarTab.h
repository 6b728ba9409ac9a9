#pragma once
// The tabs of the reader sidebar, stored by their raw values.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ReaderSidebarTab { thumbnails, annotations, outline, figures };

template <>
struct EnumRawValues<ReaderSidebarTab> {
    static constexpr std::array<std::string_view, 4> values = {"thumbnails", "annotations", "outline", "figures"};
};

}  // namespace quillar

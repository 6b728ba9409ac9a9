#pragma once
// How the unplaced-ink count label words its count: as a sentence, or the bare number.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class ReaderUnplacedInkCountForm { sentence, number };

template <>
struct EnumRawValues<ReaderUnplacedInkCountForm> {
    static constexpr std::array<std::string_view, 2> values = {"sentence", "number"};
};

}  // namespace quillar

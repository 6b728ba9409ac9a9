#pragma once
// The typeface family and line spacing of reading mode.
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

struct ReadingTypeface {
    enum class Family { system, serif, rounded };
    enum class LineSpacing { compact, standard, relaxed };

    Family family = Family::system;
    LineSpacing lineSpacing = LineSpacing::standard;
    bool operator==(const ReadingTypeface&) const = default;
};

template <>
struct EnumRawValues<ReadingTypeface::Family> {
    static constexpr std::array<std::string_view, 3> values = {"system", "serif", "rounded"};
};

template <>
struct EnumRawValues<ReadingTypeface::LineSpacing> {
    static constexpr std::array<std::string_view, 3> values = {"compact", "standard", "relaxed"};
};

}  // namespace quillar

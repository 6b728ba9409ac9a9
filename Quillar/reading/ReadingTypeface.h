#pragma once
// The typeface family and line spacing of reading mode.
#include "Quillar/foundation/records/RawValueEnum.h"
#include "Quillar/reading/text/ReadingAttributedText.h"

namespace quillar {

struct ReadingTypeface {
    enum class Family { system, serif, rounded };
    enum class LineSpacing { compact, standard, relaxed };

    Family family = Family::system;
    LineSpacing lineSpacing = LineSpacing::standard;
    bool operator==(const ReadingTypeface&) const = default;

    // How much of a style's base line spacing a setting keeps: compact 0.45, standard 1, relaxed 1.6.
    static double multiplier(LineSpacing spacing);

    // The font description of a family at a size and weight; the drawing engine picks the concrete faces (a serif
    // family that also covers Japanese, the interface font for the other two).
    static ReadingAttributedText::Font font(Family family, double size, double weight);

    // The typeface that row measurement uses, family system and standard spacing until the reading surface stores
    // the reader's choice. Read and written on the main thread only.
    static const ReadingTypeface& current();
    static void setCurrent(const ReadingTypeface& typeface);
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

#pragma once
// How the text of one reading row looks: font, line spacing, colour, alignment, insets and an optional rule above
// it. Measuring and drawing both start from the same style, so a row is measured exactly as it is drawn.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "Quillar/reading/ReadingTypeface.h"
#include "Quillar/reading/layout/ReadingBlockKind.h"
#include "Quillar/reading/text/ReadingAttributedText.h"

namespace quillar {

struct ReadingTextStyle {
    // CSS-style weights, as the attributed text's fonts hold them.
    static constexpr double regularWeight = 400;
    static constexpr double semiboldWeight = 600;
    static constexpr double boldWeight = 700;

    enum class Design { standard, monospaced };
    enum class Alignment { natural, left, center, right, justified };

    // A horizontal rule above the text; it takes thickness + spacingBelow of vertical room.
    struct Rule {
        double thickness = 0;
        double spacingBelow = 0;
        bool operator==(const Rule&) const = default;
    };

    double fontSize = 18;
    double weight = regularWeight;
    Design design = Design::standard;
    ReadingTypeface::Family family = ReadingTypeface::Family::system;  // used when the design is standard
    double lineSpacing = 0;                                          // extra points between lines
    bool isSecondary = false;                                        // the whole text in the secondary colour
    std::int64_t trailingNoteLength = 0;  // the last this-many UTF-16 units in the secondary colour
    Alignment alignment = Alignment::natural;
    double leadingInset = 0;
    double topInset = 0;  // below the rule when there is one
    double bottomInset = 0;
    std::optional<Rule> rule;

    bool operator==(const ReadingTextStyle&) const = default;

    // The style's font: the monospaced design at its size and weight, or its family's font.
    ReadingAttributedText::Font font() const;

    // The style of a block kind at a text scale and line-spacing multiplier; none for kinds that are not text
    // (display equations, figures, tables). Insets and rules do not scale. The family is always system: row
    // measurement puts the current typeface's family in.
    static std::optional<ReadingTextStyle> forBlockKind(ReadingBlockKind kind, double textScale,
                                                        double lineSpacingMultiplier);
};

}  // namespace quillar

template <>
struct std::hash<quillar::ReadingTextStyle> {
    std::size_t operator()(const quillar::ReadingTextStyle& style) const noexcept;
};

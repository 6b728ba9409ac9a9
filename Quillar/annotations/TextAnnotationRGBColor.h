#pragma once
// The colour of a text annotation: red, green and blue, 0 to 255 in use (the record does not bound them), no alpha.
// Where it travels as text it is "#rrggbb".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct TextAnnotationRGBColor {
    std::int64_t r = 0;
    std::int64_t g = 0;
    std::int64_t b = 0;

    // "#" and two lower-case hexadecimal digits each for r, g and b, every component clamped to 0...255 first.
    std::string hexString() const;
    // The colour of "#rrggbb" (digits in either case); none for anything else, never a partial colour.
    static std::optional<TextAnnotationRGBColor> fromHex(std::optional<std::string_view> text);

    bool operator==(const TextAnnotationRGBColor&) const = default;
};

std::size_t hashValue(const TextAnnotationRGBColor& color);

constexpr auto recordFields(std::type_identity<TextAnnotationRGBColor>) {
    using R = TextAnnotationRGBColor;
    return std::tuple{recordField("r", &R::r), recordField("g", &R::g), recordField("b", &R::b)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::TextAnnotationRGBColor)

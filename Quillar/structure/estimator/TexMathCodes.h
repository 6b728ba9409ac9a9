#pragma once
// Glyph codes of the TeX math fonts that the estimator reads. For now only the marks a math glyph can lay over the
// symbol after it; the code tables of the fonts join them here.
#include <cstdint>
#include <optional>

namespace quillar::TexMathCodes {

// A mark that composes with the next symbol; the raw value is its code in the symbol font.
enum class Mark : std::uint16_t {
    negationSlash = 54,  // 0x36
    mapstoBar = 55,      // 0x37
};

// The mark of a raw value; any other value gives none.
constexpr std::optional<Mark> markFromRawValue(std::int64_t raw) {
    if (raw == 54) return Mark::negationSlash;
    if (raw == 55) return Mark::mapstoBar;
    return std::nullopt;
}

constexpr std::uint16_t rawValue(Mark mark) { return static_cast<std::uint16_t>(mark); }

}  // namespace quillar::TexMathCodes

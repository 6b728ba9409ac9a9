#pragma once
// The TeX math fonts (Computer Modern and Latin Modern math) are often embedded without a usable character map, so
// the page text holds nothing where one of their symbols was drawn. Which math family a font belongs to, and the
// Unicode text each of its 128 character codes stands for, let the estimator name such a glyph itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar::TexMathCodes {

enum class Family { extension, symbols, italic };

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

// The family of a font name: a subset tag (six capitals and "+") is dropped, the rest lower-cased, then matched
// against the family prefixes (followed only by digits) or the family words. None for any other font.
std::optional<Family> family(std::string_view fontName);
// The text of a code in a family: one scalar, or empty where the code stands for nothing; none above 127.
std::optional<std::u16string> unicode(Family family, std::int64_t code);
// Some prefix starts the lower-cased name with nothing but ASCII digits after it.
bool matchesFamilyPrefix(const std::vector<std::string_view>& prefixes, std::string_view lowercasedName);

}  // namespace quillar::TexMathCodes

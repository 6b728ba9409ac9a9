#pragma once
// Helpers for Chinese, Japanese and Korean text taken from PDF pages. Extraction inserts a space wherever
// glyphs are positioned apart, so CJK text gains spaces that the page never showed; these functions find
// CJK scalars, remove such spaces (optionally with the glyph rectangles as evidence), estimate line direction
// and thickness, and fold foreign digits and dashes to ASCII. Texts are handled as Unicode scalars; the
// rectangle lists hold one optional rectangle per scalar.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct CJKText {
    struct LineGeometry {
        bool vertical = false;  // the line runs top to bottom
        double thickness = 0;   // the line's extent across its direction
        bool operator==(const LineGeometry&) const = default;
    };
    using GlyphRects = std::vector<std::optional<platform::Rect>>;

    static bool isCJK(char32_t scalar);
    static bool isCJKPunctuation(char32_t scalar);
    static bool isNonCJKLetterOrNumber(char32_t scalar);

    // Drops runs of spaces (U+0020, U+3000) between two CJK scalars, or between a CJK scalar and Latin
    // punctuation; keeps every other run, and runs at either end.
    static std::u16string removingSpacesBetweenCJK(std::u16string_view text);
    static std::string removingSpacesBetweenCJK(std::string_view utf8Text);
    // As above, and also drops a run next to a non-CJK letter or number whose neighbouring glyphs touch on the
    // page. With a rectangle count other than the scalar count, the plain rule applies.
    static std::u16string removingSpacesBetweenCJKAligned(std::u16string_view text, const GlyphRects& rects);

    // The geometry of the line each scalar lies on (lines end at LF, CR, U+2028, U+2029); none for separators and
    // for lines without any rectangle.
    static std::vector<std::optional<LineGeometry>> lineGeometries(const std::vector<char32_t>& scalars,
                                                                   const GlyphRects& rects);
    // Whether two glyphs are close along the line (less than 15% of the thickness apart) and share some extent
    // across it.
    static bool glyphsNearlyTouch(bool vertical, const platform::Rect& before, const platform::Rect& after,
                                  double thickness);
};

// Arabic-Indic, Extended Arabic-Indic and full-width digits to ASCII digits; hyphens, dashes and minus signs to
// "-"; the full-width full stop to "."; anything else unchanged.
char32_t foldNumeralOrDash(char32_t scalar);

}  // namespace quillar

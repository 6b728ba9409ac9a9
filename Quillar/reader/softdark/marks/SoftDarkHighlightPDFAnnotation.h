#pragma once
// How one of the app's highlights and underline bars draws on a dark page: an opaque-enough fill (and an optional
// glow) instead of the translucent tint that would look muddy on dark paper. Built from a mark when the mark is drawn
// (SoftDarkMarkLook), so a mark made while the pages were light takes this look as soon as they are dark.
//
// drawWithBox decides what one draw does: nothing while the renderer bakes a page bitmap (the bake paints marks
// itself); the mark's own light look when soft-dark is off and the mark is not always custom-drawn; otherwise the
// fill. A text-line fill larger than 5 % of the page's crop box (or of 50,000 square points without a page) is taken
// for a stray and skipped, with a line on the soft-dark log; an area highlight is drawn whole, whatever its size.
#include <optional>
#include <string>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/pdfpane/marks/PDFMark.h"

namespace quillar {

struct SoftDarkHighlightPDFAnnotation {
    struct RGB {
        double red = 0, green = 0, blue = 0;
        bool operator==(const RGB&) const = default;
    };

    static constexpr double lightHighlightAlpha = 0.35;
    static constexpr double darkHighlightAlpha = 0.4;
    static constexpr double largeFillFraction = 0.05;
    static constexpr double largeFillLimitWithoutPage = 50000;

    // The base annotation's values.
    Rect bounds;
    std::optional<platform::RGBAColor> color;
    std::optional<std::string> userName;
    // The soft-dark fields.
    RGB inkRGB{1, 0.9, 0};
    double inkAlpha = darkHighlightAlpha;
    double glowRadius = 0;
    Point glowBias;
    std::optional<Rect> inkRect;
    bool alwaysCustomDraw = false;
    // An area highlight: its fill is the area itself, not a text line, and never taken for a stray.
    bool drawsAsArea = false;

    // The dark look of a highlight, area highlight or underline mark; none for other kinds.
    static std::optional<SoftDarkHighlightPDFAnnotation> forMark(const PDFMark& mark);

    struct Drawing {
        enum class Action { nothing, base, fill };
        Action action = Action::nothing;
        Rect fillRect;
        platform::RGBAColor fillColor;
        bool antialiased = true;
        // A shadow under the fill when glowRadius is positive.
        std::optional<platform::RGBAColor> glowColor;
        double glowRadius = 0;
        Point glowBias;
    };
    // `pageCropBox`: the crop box of the page the mark is on, none without a page; `softDarkHere`: whether the page
    // is drawn dark on this thread.
    Drawing drawWithBox(const std::optional<Rect>& pageCropBox, bool softDarkHere) const;
    Drawing drawWithBox(const std::optional<Rect>& pageCropBox) const;

    // inkRGB unless it is (nearly) black, then the annotation's colour if that is not, else inkRGB.
    RGB effectiveColor() const;
};

}  // namespace quillar

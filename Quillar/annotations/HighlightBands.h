#pragma once
// Turns the selected line fragments of one page into bands: runs of text on one visual line that belong together,
// each with one rectangle. A selection across two columns, or body text beside a margin note, so never becomes one
// rectangle spanning the gap. Also the check a captured rectangle passes before it is stored as a position.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct HighlightBands {
    using GlyphBoxes = std::vector<std::optional<Rect>>;

    // One selected line fragment: its bounds in page space, its text, and one optional box per Unicode scalar of
    // the text (the whole list absent when the caller has none).
    struct Piece {
        Rect rect;
        std::string text;
        std::optional<GlyphBoxes> glyphBoxes;
        bool operator==(const Piece&) const = default;
    };

    struct Band {
        Rect rect;                              // union of its pieces
        std::string text;                       // the pieces joined left to right
        std::int64_t pieceCount = 0;            // at least 1
        std::optional<GlyphBoxes> glyphBoxes;   // aligned with text; absent when any piece lacked usable boxes
        bool operator==(const Band&) const = default;
    };

    struct Joined {
        std::string text;
        std::optional<GlyphBoxes> glyphBoxes;
        bool operator==(const Joined&) const = default;
    };

    // The bands of one page's pieces (in selection order), ordered by the input position of their earliest piece.
    static std::vector<Band> bands(const std::vector<Piece>& pieces);

    // The texts of one band, left to right, joined with a space where the scripts at the seam need one (never
    // between CJK scalars, next to white space, or between CJK and Latin punctuation); the boxes gain an absent
    // entry for every inserted space.
    static Joined joinPieces(const std::vector<std::pair<std::string, std::optional<GlyphBoxes>>>& pieces);
};

// Whether a rectangle survives being stored as a position: bounds rounded to hundredths (halves away from zero),
// page stored as index + 1. True when the page number gives the index back and the rebuilt origin and size each
// differ from the given ones by strictly less than the tolerance; never for a non-finite bound.
bool captureRectRoundTrips(std::int64_t pageIndex, const Rect& rect, double tolerance);

// A bound as a position stores it: rounded to hundredths, halves away from zero, on the product's floating value.
double roundedToHundredths(double value);

}  // namespace quillar

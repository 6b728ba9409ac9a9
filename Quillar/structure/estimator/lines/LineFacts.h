#pragma once
// Small facts the line builder needs while it turns page characters into a line: whether a font is bold or a math
// font, what a line keeps of a font, the combining marks a PDF text puts before their base, the glyph geometry of
// each unit, math marks for a line without glyph geometry, and placeholder characters. With them the two decision
// rules of a line's sizes and left edges. All are pure functions of their inputs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/pdf/PDFPageFont.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar {
class PageGlyphJoin;
}

namespace quillar::DocumentStructureEstimator {

// The font says it is bold, or its lower-cased name contains "bold".
bool isBoldFont(const platform::PDFPageFont& font);
// The lower-cased name contains a fragment of a math font's name ("cmmi", "msbm", "math"…).
bool isMathFont(std::string_view fontName);
// What a line counts of a font: its size to the half point, name, bold and math. None for a size that is not
// finite and positive: such a font carries nothing a line could count.
std::optional<FontFacts> fontFacts(const platform::PDFPageFont& font);

// A text with the combining marks a PDF text puts before their base moved behind it, and the swapped positions
// (mark, letter). The text is unchanged and the list empty when nothing moved.
struct ReorderedMarks {
    std::u16string text;
    std::vector<std::pair<std::int64_t, std::int64_t>> swaps;
};
ReorderedMarks reorderCombiningMarks(std::u16string_view text);

// The geometry of the page characters first…last (inclusive) from the page's glyph join, one record per character:
// the glyph's origin, advance and size for an upright, visible, unclipped glyph, else the zero record. Empty without
// a join, for an unreliable one, or when last < first. facesByFont holds the face of each font of the inventory.
std::vector<UnitGeometry> unitGeometry(const PageGlyphJoin* join, const std::vector<FaceClass>& facesByFont,
                                       std::int64_t first, std::int64_t last);

// Math marks from the characters alone, one face per unit: math for operators, for Greek letters outside Greek
// text, and for both units of a mathematical alphanumeric; none when nothing is marked.
std::optional<std::vector<FaceClass>> mathMarks(std::u16string_view text);

// Some unit of first…last (inclusive) is U+FFFC, U+FFFD or private use.
bool holdsPrivateUseCharacters(std::u16string_view pageText, std::int64_t first, std::int64_t last);

// A size that carries at least a quarter of the line's counted characters; `count` is the size's share of `total`.
bool isSignificantSize(std::int64_t count, std::int64_t total);
// Lines by their left edge on a grid of 0.05 points (the first inked unit's x0, else the quad's left), the lower
// index first between equal edges.
bool lineStartXOrder(std::size_t a, std::size_t b, const std::vector<Line>& lines);

}  // namespace quillar::DocumentStructureEstimator

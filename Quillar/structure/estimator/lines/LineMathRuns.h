#pragma once
// Inline mathematics of a text line: the stretches of its text set as formulas, each with a box on the page. Spans
// grow from math "seed" units (math-face glyphs, placeholder characters) over the operators, digits, brackets and
// short italic names between them, and are kept only when they hold enough mathematics; boxes come from the glyph
// geometry when the line has it, else from the page's character bounds.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/pdf/PDFPageAttributedText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The inline math runs of the line whose characters are first…last (inclusive) of the page text. units is the
// line's glyph geometry (used only when it has one record per character), marks the faces read from the characters
// (used only when it has one per character), fontSize the line's size.
std::vector<InlineMathRun> lineMathRuns(const platform::PDFPageAttributedText& page, std::int64_t first,
                                        std::int64_t last, std::int64_t pageIndex, const std::vector<UnitGeometry>& units,
                                        const std::optional<std::vector<FaceClass>>& marks, double fontSize);

// The kept spans of a line text, in order and never overlapping. faces and small hold one entry per unit; tight
// (a glyph set close after the one before) and wide (far after the last glyph) only when glyph geometry exists.
// None unless every array has one entry per unit.
std::vector<TextRange> mathSpans(std::u16string_view text, const std::vector<FaceClass>& faces,
                                 const std::vector<bool>& small, const std::optional<std::vector<bool>>& tight,
                                 const std::optional<std::vector<bool>>& wide);

// Grows a span's end to the right over what may still belong to the formula: small units, digits, closers of its
// own brackets, upright math symbols, short italic names, a trailing bracket group.
void extendMathSpanRight(std::int64_t& end, std::int64_t count, std::u16string_view text,
                         const std::optional<std::vector<bool>>& wide, const std::vector<bool>& small,
                         const std::vector<FaceClass>& faces, std::int64_t start,
                         const std::optional<std::vector<bool>>& tight, std::int64_t floor);

// The box of units offset…offset+length−1 from their glyphs: around the common baseline of the largest upright
// glyphs, grown to what sits on it. None without a sized unit or a positive width.
std::optional<Rect> glyphBox(const std::vector<UnitGeometry>& units, std::int64_t offset, std::int64_t length,
                             double fontSize);

// A placeholder unit (U+FFFC, U+FFFD, private use), or a unit in a math face that is not a decimal separator and is
// a surrogate half or not white space.
bool isMathSeed(std::u16string_view text, std::int64_t index, const std::vector<FaceClass>& faces);
// A mathematical symbol that is not a letter and not a bracket.
bool isMathOperator(std::u16string_view text, std::int64_t index);

}  // namespace quillar::DocumentStructureEstimator

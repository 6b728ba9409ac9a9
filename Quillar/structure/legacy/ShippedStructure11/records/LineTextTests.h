#pragma once
// Tests of a line's text and box that several version-11 passes ask in the same way: does the text open a
// caption, does it hold kana or CJK ideographs, how many of its characters are formula signs, and the middle and
// width of its box.
#include <cstdint>
#include <string_view>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// One of the four caption-start patterns matches with its label and number groups, or the text opens with a bare
// CJK label (図, 图, 圖 or 表, white space, then neither kana nor a digit).
bool isCaptionStart(std::u16string_view text);
// Kana, CJK Extension A, CJK unified or compatibility ideographs; version 11's own test, narrower than the
// current estimator's (no CJK punctuation, no full-width forms).
bool containsKanaOrIdeograph(std::u16string_view text);
// The characters (grapheme clusters) of the text that are formula signs.
std::int64_t mathSymbolCount(std::u16string_view text);
// A character (grapheme cluster) whose first scalar has the White_Space property, line breaks included.
bool isWhitespaceCharacter(std::u16string_view character);

double middleY(const Line& line);
double middleX(const Line& line);
double lineWidth(const Line& line);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

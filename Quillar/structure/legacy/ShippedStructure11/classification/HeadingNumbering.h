#pragma once
// Whether a line of the version-11 estimator opens with a section number (3, 2.1, 4.1.2, 第3章, ２．１) and how many
// numbers it holds. A CJK number followed by a counter (3 年, 5 件) is a quantity, not a section number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// 1 to 5 when present.
std::optional<std::int64_t> headingNumberingDepth(std::u16string_view text);
// `rest` (what follows a CJK number, from its first non-blank character) starts with a counter word, or with a
// counter character that ends there or is followed by white space, kana or CJK punctuation, a number, or full-width
// punctuation.
bool numberIsCounter(std::u16string_view rest);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

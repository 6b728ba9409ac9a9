#pragma once
// Whether a line opens with a section number (3.2 Results, 第2章, ２．１　背景, ٣.١ …) and how deep that number is.
#include <optional>
#include <string_view>

namespace quillar::DocumentStructureEstimator {

// The number of components of the leading section number, or none when the text does not open like a numbered
// heading: a Latin number needs a capitalised word after it, a CJK number no counter or unit, and a number in
// right-to-left text a right-to-left word.
std::optional<int> sectionNumberDepth(std::u16string_view text);
// The text after a number starts with a unit or counter (年, 人, カ国, ％ …), so the number is a quantity.
bool beginsWithCounterWord(std::u16string_view rest);

}  // namespace quillar::DocumentStructureEstimator

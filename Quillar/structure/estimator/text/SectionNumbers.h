#pragma once
// Whether a line opens with a section number (3.2 Results, 第2章, ２．１　背景, ٣.١ …) and how deep that number is.
#include <optional>
#include <string_view>
#include <vector>

namespace quillar::DocumentStructureEstimator {

// The number of components of the leading section number, or none when the text does not open like a numbered
// heading: a Latin number needs a capitalised word after it, a CJK number no counter or unit, and a number in
// right-to-left text a right-to-left word.
std::optional<int> sectionNumberDepth(std::u16string_view text);
// How physics journals number headings: a Roman numeral for a section ("IV. RESULTS"), a capital letter for a
// subsection ("B. Tables"), each with a full stop and a capitalised word after it. "I.", "V." and "X." read as
// Roman numerals here; sectionLabelKinds tells them apart by their order in a document.
enum class SectionLabel { roman, letter };
std::optional<SectionLabel> sectionLabel(std::u16string_view text);
// The kinds of the labels of a document's headings in order, none for a heading without one: an "I", "V" or "X"
// is Roman where it continues the Roman numbering so far (I first, then II, III, …), a letter otherwise.
std::vector<std::optional<SectionLabel>> sectionLabelKinds(const std::vector<std::u16string_view>& headings);
// A line that holds a section number or label and nothing else ("3", "2.1", "IV.", "B."): what some classes set
// apart from the heading's words on the same row.
bool isBareSectionNumber(std::u16string_view text);

// The text after a number starts with a unit or counter (年, 人, カ国, ％ …), so the number is a quantity.
bool beginsWithCounterWord(std::u16string_view rest);

}  // namespace quillar::DocumentStructureEstimator

#pragma once
// The roles the version-11 estimator gives its lines: a fixed cascade of geometric, typographic and textual tests
// (running head or footer, page number, caption, contents line, display equation, heading or paragraph), and the
// later revision that turns headings repeating on enough pages into running heads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// `bodyFontName` is empty when the document has none; `bodySize` is above 0.
LineRole classifyLine(const Line& line, const std::string& bodyFontName, double bodySize);
// A line of ordinary size that is a display formula: numbered with math fonts or signs, or word-less with math
// fonts, or an indented, word-less line dense in formula signs around a relation.
bool looksLikeDisplayEquation(const Line& line);
// The lower-cased name contains a fragment of a Mincho or CJK serif face's name.
bool isCJKSerifFontName(std::string_view fontName);
// The lower-cased name contains a fragment of a Gothic or CJK sans face's name.
bool isCJKSansFontName(std::string_view fontName);

// The text without decimal digits, upper-cased, its words joined by single spaces: "Chapter 3" and "Chapter 4"
// share the key CHAPTER, and a digits-only text has the empty key.
std::string furnitureKey(std::string_view text);
// Heading lines whose key recurs on at least max(3, ⌈pageCount / 2⌉) distinct pages become header/footer lines.
// Nothing changes below 3 pages.
void markRepeatedFurniture(std::vector<LineRole>& roles, const std::vector<Line>& lines, std::int64_t pageCount);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator

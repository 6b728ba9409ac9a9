#pragma once
// The first role of every line before blocks are assembled (heading, page header or footer, caption, equation,
// paragraph), from the line, the document's body font name and body size. Later passes only move lines between
// roles. Character counts here are user-perceived characters.
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The font name that carries the most text (each named line adds its character count, at least 1); on equal totals
// the name that sorts last; empty when no line has a font name.
std::string bodyFontName(const std::vector<Line>& lines);
// The same over the lines of every page, in page order.
std::string bodyFontName(const std::vector<std::vector<Line>>& pages);
// The line's role. With `allowBand`, a short body-size line in the top or bottom 6% of its page is a page header or
// footer; page numbers are one whatever `allowBand` says.
LineRole classifyLineRole(const Line& line, const std::string& bodyFontName, bool allowBand, double bodySize);
// A bare section number ("2.1", "IV.") followed by the words the page classification made its tail on its row.
bool isNumberBesideWords(const Line& number, const Line& words);
// A number beside its words: whether the one line they make classifies as a heading (with the page-band rule when `allowBand`).
bool readsAsNumberedHeading(const Line& number, const Line& words, const std::string& bodyFontName, bool allowBand,
                            double bodySize);
// Whether the line reads as displayed mathematics: numbered at the right with math and few words before it, set
// mostly in math fonts, or an indented word-less relation. Settings lists (a=1 b=2 c=3) never are.
bool isEquationLine(const Line& line);
// The share of the line's glyphs set in a math face; 0 without glyphs.
double mathUnitFraction(const Line& line);
// Japanese serif (mincho) and sans-serif (gothic) font families, by name.
bool isMinchoFontName(std::string_view name);
bool isGothicFontName(std::string_view name);

}  // namespace quillar::DocumentStructureEstimator

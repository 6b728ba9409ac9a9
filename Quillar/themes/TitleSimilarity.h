#pragma once
// Paper titles compared by their words: a normal form that ignores case, accents and punctuation, and the share
// of distinct words two titles have in common.
#include <set>
#include <string>
#include <string_view>

namespace quillar {

// Folded (case and diacritics, in `locale`), split at every character that is not a letter, mark or digit, and
// joined with single blanks.
std::string normalizedTitle(std::string_view title, const std::string& locale);
// The same in the locale in force.
std::string normalizedTitle(std::string_view title);

// The distinct blank-separated words of a text.
std::set<std::string> titleWords(std::string_view text);

// Shared words over all distinct words of both texts (split at blanks); 0 when either has none.
double titleWordSimilarity(std::string_view a, std::string_view b);
// The same over two word sets.
double wordSetSimilarity(const std::set<std::string>& a, const std::set<std::string>& b);

}  // namespace quillar

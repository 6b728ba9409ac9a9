#pragma once
// The fixed patterns and character sets by which the structure estimator recognises numbered headings,
// pseudocode, reference and abstract headings, caption words, equation numbers and mathematical material. Each is
// built once on first use, on any thread, and read-only afterwards. Patterns are ICU syntax (\d, \s and \b are
// Unicode-aware) and match case-sensitively unless said otherwise. Character sets hold whole characters (extended
// grapheme clusters) unless said otherwise.
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "Quillar/foundation/text/Regex.h"

namespace quillar::DocumentStructureEstimator {

// A set of characters, each one grapheme cluster; looked up with a string view of one character.
using GraphemeSet = std::set<std::u16string, std::less<>>;
// The characters (grapheme clusters) of a text, as a set.
GraphemeSet graphemeSet(std::u16string_view characters);

// ---- numbered headings

// "3.2 Results": one to five dotted numbers of one or two digits (group 1), then a capitalised word.
const Regex& latinSectionNumberPattern();
// "第3章" and the like, not followed by a hiragana (where the mark starts a word).
const Regex& cjkChapterPattern();
// ASCII or full-width dotted numbers (group 1), white space, and the first character of the title (group 2).
const Regex& cjkSectionNumberPattern();
// The same with Arabic-Indic digits.
const Regex& arabicSectionNumberPattern();
// Counter words that turn a number at the start of a line into a quantity, not a section number.
const GraphemeSet& counterSuffixes();

// ---- pseudocode

// A numbered step, a keyword line or an assignment arrow; the line test of block assembly.
const Regex& pseudocodeLinePattern();
// The stricter line test of algorithm blocks (case-insensitive): keywords with a colon, block ends, loop heads
// ending in "do" or "then", numbered steps.
const Regex& algorithmLinePattern();
const Regex& returnLinePattern();
// Case-insensitive.
const Regex& structureKeywordPattern();
// A step number (group 1), a colon and white space.
const Regex& lineNumberPattern();
// Case-insensitive.
const Regex& loopOpenerPattern();
// Case-insensitive.
const Regex& blockStatementPattern();

// ---- headings and captions

// A references heading, optionally numbered and qualified, that ends the line (case-insensitive).
const Regex& referencesHeadingPattern();
// An abstract heading alone on its line (case-insensitive).
const Regex& abstractHeadingPattern();
// A caption word where a caption is mentioned in running text, not preceded by a letter.
const Regex& captionWordPattern();
const GraphemeSet& sentenceEndMarks();
const GraphemeSet& closingMarks();

// ---- equation numbers: the label is group 1

// A parenthesised label at the end of the line, after white space or alone.
const Regex& equationLabelPattern();
// A parenthesised label at the end of the line.
const Regex& trailingEquationLabelPattern();
// A parenthesised label anywhere.
const Regex& equationLabelAnywherePattern();

// ---- mathematical and punctuation sets

// Operators, relations, arrows, brackets, super- and subscript digits, primes and the Greek letters of formulas.
const GraphemeSet& mathSymbols();
const GraphemeSet& terminalPunctuation();
// Unicode scalars that mark a word as code or a link rather than prose.
const std::set<char32_t>& codeSymbols();
// Some Unicode scalar of the text is in codeSymbols.
bool containsCodeSymbol(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator

#pragma once
// Whether a hyphen at a line end belongs to the word (state-of-the-art) or only breaks it (experi-ment) is decided
// from the paper itself: the words and hyphenated compounds that occur elsewhere in it. The vocabulary holds them
// as FNV-1a hashes of their normalised forms, built once per document; a rare false match is accepted.
//
// Characters are user-perceived characters; a letter or digit is judged by the character's first scalar.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillar::DocumentStructureEstimator {

struct Line;

struct HyphenVocabulary {
    // The word form of every counted word.
    std::unordered_set<std::uint64_t> words;
    // The word forms counted at least twice.
    std::unordered_set<std::uint64_t> repeatedWords;
    // The compound form of every word that holds an inner hyphen.
    std::unordered_set<std::uint64_t> compounds;

    bool holdsWord(std::u16string_view form) const;
    bool holdsRepeatedWord(std::u16string_view form) const;
    bool holdsCompound(std::u16string_view form) const;
};

// Counts the words of the lines in order; a word that ends a line with a hyphen, and the word that continues it on
// the next line, are fragments and are not counted. Hyphenated words go into the compounds only.
HyphenVocabulary buildHyphenVocabulary(const std::vector<Line>& lines);

// The words of one token without white space: letters, digits and hyphens (U+2010 and U+2011 read as "-"); soft
// hyphens are dropped and any other character ends a word.
std::vector<std::u16string> wordsOfToken(std::u16string_view token);
std::u16string trimmingHyphens(std::u16string_view text);
// Letters, digits and inner "-", lower-cased.
std::u16string compoundForm(std::u16string_view text);
// Letters and digits, lower-cased.
std::u16string wordForm(std::u16string_view text);
// The last (first) run of letters, digits and hyphens, soft hyphens skipped, without leading or trailing "-".
std::u16string trailingWordPart(std::u16string_view text);
std::u16string leadingWordPart(std::u16string_view text);
// The last (first) non-empty piece between "-" characters, or an empty text.
std::u16string lastHyphenPart(std::u16string_view text);
std::u16string firstHyphenPart(std::u16string_view text);
// The first two characters are a digit and a letter (3D).
bool startsWithDigitLetter(std::u16string_view text);
// U+FFFC, U+FFFD or a private-use scalar: a glyph the PDF gave no usable character for.
bool containsUnmappedGlyph(std::u16string_view text);

// The full lower-case mapping of a text.
std::u16string lowercasedText(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator

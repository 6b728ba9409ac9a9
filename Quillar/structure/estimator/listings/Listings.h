#pragma once
// Code listings on a page: whether one piece of text reads as code, shell input or prose (CodeLineCues.cpp); the
// text of a group of lines rebuilt from where their glyphs stand (ListingText.cpp); which lines of a page form a
// listing, and putting a listing's lines back in reading order after the line-order repairs (Listings.cpp).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// ---- code-line cues

struct CodeLineCues {
    bool readsAsCode = false;          // a strong cue or a code shape
    bool readsAsProse = false;         // no code cue, the prose test was asked for, and it reads as running English
    bool isStatement = false;          // a strong cue
    bool hasIdentifierTokens = false;  // typewriter, and identifier-like tokens once links are dropped
    bool operator==(const CodeLineCues&) const = default;
};

// Judges one piece of line text (no line feeds). `typewriter` enables the identifier test, `force` the prose test.
CodeLineCues codeLineCues(std::u16string_view text, bool typewriter, bool force);

// The tables behind codeLineCues, compiled once per process on first use.
const Regex& codeLinePattern();       // prompts, comments, heads, imports, block openers and closers, declarations
const Regex& codeShapePattern();      // "#" lines, assignments, a bare call, a line of closing brackets
const Regex& codeStatementPattern();  // a statement keyword; group 1 is the rest of the line
// Snake-case name, dotted call, operator, empty pair, quoted argument, code line end, trailing comment. The operator
// and empty-pair entries are decided by the character scan and are kept here for reference.
const std::vector<Regex>& codeTokenPatterns();
const std::vector<Regex>& identifierTokenPatterns();  // snake-case name, dotted call, empty pair
const std::set<std::u16string>& proseStopWords();     // 44 lower-case English words
inline constexpr std::u16string_view codeStatementMarkers = u"()[]{}=;";
inline constexpr std::u16string_view linkCharacters = u"/#?&%";

// The words of a text: the runs between scalars with the White_Space property, empty ones dropped.
std::vector<std::u16string_view> whitespaceSeparatedWords(std::u16string_view text);

// ---- listing text from glyph positions

// The text of a group of lines, one output row per visual row, re-spaced from glyph positions, with a map from every
// input line into it.
struct ListingText {
    struct Row {
        std::int64_t offset = 0;       // UTF-16 offset of the row's first character
        std::int64_t utf16Length = 0;  // without the line feed
        platform::Rect rect;
        bool operator==(const Row&) const = default;
    };
    std::u16string text;
    std::vector<Row> rows;
    std::vector<std::int64_t> lineOffsets;  // per input line: offset of its first glyph (0 without glyphs)
    std::vector<std::int64_t> lineLengths;  // per input line: from that offset to its last in-order glyph, inclusive
    // Per input line: offsets, relative to its offset, of characters the rebuild put between its glyphs.
    std::vector<std::vector<std::int64_t>> lineInsertedSpaces;
    std::vector<bool> lineIsExact;  // false when the rebuild reordered the line's glyphs or dropped its white space
    bool isOnGrid = false;          // the glyph geometry was used to re-space the text
    bool operator==(const ListingText&) const = default;
};

ListingText listingText(const std::vector<Line>& lines);

// More than 4 white-space separated tokens, at least 0.6 of them one character long, and fewer than half of those
// numbers: a word printed as single letters ("A B S T R A C T"), not a row of digits.
bool isLetterSpaced(std::u16string_view text);

// ---- listing runs

// Gives every line of each listing found on the page the run number runCounter + 1, + 2, … and advances the
// counter by the runs accepted. Lines that carry a run already are not looked at again. A page with more than
// pageLineLimit lines is left alone and the call returns false (the caller records the page); otherwise true.
bool detectListingRuns(std::vector<Line>& lines, std::int64_t& runCounter);

// Sized units in a fixed-pitch face over all sized units; 0 without sized units.
double monospaceShare(const Line& line);
// One to three ASCII digits and white space, nothing else.
bool isBareLineNumber(std::u16string_view text);
// One to three ASCII digits after leading white space, followed by white space or the end.
std::optional<std::int64_t> leadingLineNumber(std::u16string_view text);
// The line's baseline, else its bottom + 0.25 × its font size.
double effectiveBaseline(const Line& line);

// The lines of each listing run moved to where the run's first line stood, top row first and left to right.
std::vector<Line> gatherListingRuns(std::vector<Line> lines);

}  // namespace quillar::DocumentStructureEstimator

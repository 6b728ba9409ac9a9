#pragma once
// What goes between one line's text and the next: a space, nothing, or the line-end hyphen kept or removed. The
// decision reads the document's hyphen vocabulary, link and e-mail shapes, letter case, CJK scripts and whether the
// glyphs at the break are monospaced. Characters are user-perceived characters.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/structure/estimator/text/HyphenVocabulary.h"

namespace quillar::DocumentStructureEstimator {

struct LineJoin {
    enum class Kind {
        separator,     // put `separator` between the lines
        removeHyphen,  // drop the previous line's final character (its hyphen) and join without a separator
        keepHyphen,    // keep the final hyphen and join without a separator
    };
    Kind kind = Kind::separator;
    std::u16string separator;

    static LineJoin withSeparator(std::u16string text) { return {Kind::separator, std::move(text)}; }
    static LineJoin removingHyphen() { return {Kind::removeHyphen, {}}; }
    static LineJoin keepingHyphen() { return {Kind::keepHyphen, {}}; }
    bool operator==(const LineJoin&) const = default;
};

// " " unless the last scalar of `previous` or the first of `next` is CJK punctuation, or both are CJK scalars (then
// nothing); " " when either text is empty.
std::u16string defaultSeparator(std::u16string_view previous, std::u16string_view next);

// The join of `previous` and `next`. `lastWordSoFar` is the word that ends the text joined so far (a link that runs
// over several lines); when absent, the last word of `previous`. `mono`: the glyphs on both sides of the break are
// monospaced.
LineJoin lineJoin(std::u16string_view previous, std::u16string_view next, const HyphenVocabulary& vocabulary,
                  std::optional<std::u16string_view> lastWordSoFar, bool mono);

// A line-end hyphen between `trail` and `lead` belongs to the word, judged by the vocabulary.
bool keepsLineEndHyphen(std::u16string_view trail, std::u16string_view lead, const HyphenVocabulary& vocabulary);
// A URL (scheme, www., the DOI resolver) or an e-mail address.
bool isLinkLike(std::u16string_view word);
// The link that ends the previous line goes on in the first word of the next.
bool urlContinues(std::u16string_view lastOfPrevious, std::u16string_view firstOfNext, bool mono);
// The word starts like a word: two letters, or one ASCII letter not followed by a math sign or an unmapped glyph.
bool looksLikeWordStart(std::u16string_view word);
// The part after the last white-space character (the whole text without one); the part before the first.
std::u16string_view lastWord(std::u16string_view text);
std::u16string_view firstWord(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/structure/estimator/text/LineJoin.h"

#include <unicode/utf16.h>

#include <array>
#include <vector>

#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

// The characters of a text, read by index; an index past either end gives an empty character.
class Characters {
public:
    explicit Characters(std::u16string_view text) : text_(text), ranges_(characterRanges(text)) {}
    std::size_t size() const { return ranges_.size(); }
    bool empty() const { return ranges_.empty(); }
    std::u16string_view operator[](std::size_t i) const {
        return i < ranges_.size() ? text_.substr(ranges_[i].location, ranges_[i].length) : std::u16string_view();
    }
    std::u16string_view last() const { return empty() ? std::u16string_view() : (*this)[size() - 1]; }
    // The text without its last character.
    std::u16string_view droppingLast() const { return empty() ? text_ : text_.substr(0, ranges_.back().location); }

private:
    std::u16string_view text_;
    std::vector<TextRange> ranges_;
};

constexpr std::u16string_view softHyphen = u"\u00AD";

bool isOneOf(std::u16string_view character, std::u16string_view members) {
    return character.size() == 1 && members.find(character[0]) != std::u16string_view::npos;
}

bool isHyphenCharacter(std::u16string_view c) {
    return isOneOf(c, u"\u002D\u058A\u1400\u1806\u2010\u2E17\u2E1A\u30A0\uFE63\uFF0D");
}
bool isURLContinuationCharacter(std::u16string_view c) { return isOneOf(c, u"/._=?&#%:~+"); }
bool isStrongLinkCharacter(std::u16string_view c) { return isOneOf(c, u"=?&%:~+_#"); }

bool isConjunction(std::u16string_view lowercasedWord) {
    static constexpr std::array<std::u16string_view, 6> words = {u"and", u"or", u"und", u"oder", u"et", u"ou"};
    for (auto word : words) {
        if (lowercasedWord == word) return true;
    }
    return false;
}

bool isLowercaseLetter(std::u16string_view c) { return isLetterCharacter(c) && isLowercaseCharacter(c); }
bool isUppercaseLetter(std::u16string_view c) { return isLetterCharacter(c) && isUppercaseCharacter(c); }
bool isLetterOrDigit(std::u16string_view c) { return isLetterCharacter(c) || isNumberCharacter(c); }

template <class Test>
bool anyCharacter(std::u16string_view text, Test test) {
    Characters chars(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (test(chars[i])) return true;
    }
    return false;
}

bool contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

char32_t lastScalar(std::u16string_view text) {
    UChar32 c;
    std::size_t i = text.size();
    U16_PREV(text.data(), 0, i, c);
    return char32_t(c);
}

char32_t firstScalar(std::u16string_view text) {
    UChar32 c;
    std::size_t i = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    return char32_t(c);
}

// Rule 5: inside a link or an e-mail address a line-end hyphen is part of it, unless the two halves make a word.
LineJoin linkHyphenJoin(std::u16string_view F, std::u16string_view trail, std::u16string_view lead,
                        const HyphenVocabulary& vocabulary, const LineJoin& fallback) {
    if (F == u"[" || F == u"(") return fallback;
    auto r = wordForm(lastHyphenPart(trail));
    auto u = wordForm(firstHyphenPart(lead));
    if (!r.empty() && !u.empty() && isLowercaseLetter(F) && vocabulary.holdsWord(r + u)) {
        return vocabulary.holdsWord(r) ? LineJoin::keepingHyphen() : LineJoin::removingHyphen();
    }
    return LineJoin::keepingHyphen();
}

// Rule 7: a letter, the hyphen, then a lower-case letter.
LineJoin lowercaseContinuationJoin(std::u16string_view firstB, std::u16string_view trail, std::u16string_view lead,
                                   const HyphenVocabulary& vocabulary, bool mono, const LineJoin& fallback) {
    if (!looksLikeWordStart(firstB)) return fallback;
    auto trailForm = wordForm(trail);
    auto leadForm = wordForm(lead);
    if (trailForm.empty() || leadForm.empty()) return fallback;
    if (isConjunction(lowercasedText(lead)) && !vocabulary.holdsWord(trailForm + leadForm)) return fallback;
    if (Characters(trail).size() == 1 || startsWithDigitLetter(trail)) return LineJoin::keepingHyphen();
    if (keepsLineEndHyphen(trail, lead, vocabulary)) return LineJoin::keepingHyphen();
    if (mono) return fallback;
    return LineJoin::removingHyphen();
}

// Rule 8: a letter, the hyphen, then anything but a lower-case letter.
LineJoin otherContinuationJoin(std::u16string_view F, std::u16string_view trail, std::u16string_view lead,
                               const HyphenVocabulary& vocabulary, const LineJoin& fallback) {
    auto trailForm = wordForm(trail);
    auto leadForm = wordForm(lead);
    if (trailForm.empty() || leadForm.empty()) return fallback;
    Characters leadChars(lead);
    Characters trailChars(trail);
    if (isUppercaseLetter(F)) {
        if (vocabulary.holdsWord(trailForm + leadForm)) return LineJoin::removingHyphen();
        bool capitalisedLead = isUppercaseCharacter(leadChars[0]) && isUppercaseCharacter(leadChars[1]);
        bool capitalOrDigitTrail = isUppercaseLetter(trailChars[0]) || isNumberCharacter(trailChars[0]);
        if (capitalisedLead || capitalOrDigitTrail || leadChars.size() == 1) return LineJoin::keepingHyphen();
        return fallback;
    }
    if (isNumberCharacter(F)) {
        bool trailHasCapitalOrDigit = anyCharacter(trail, [](auto c) { return isUppercaseLetter(c) || isNumberCharacter(c); });
        if (trailHasCapitalOrDigit || vocabulary.holdsCompound(compoundForm(trail) + u"-" + compoundForm(lead))) {
            return LineJoin::keepingHyphen();
        }
    }
    return fallback;
}

}  // namespace

std::u16string defaultSeparator(std::u16string_view previous, std::u16string_view next) {
    if (previous.empty() || next.empty()) return u" ";
    char32_t g = lastScalar(previous);
    char32_t h = firstScalar(next);
    if (isCJKPunctuationScalar(g) || isCJKPunctuationScalar(h)) return u"";
    if (isCJKScalar(g) && isCJKScalar(h)) return u"";
    return u" ";
}

LineJoin lineJoin(std::u16string_view previous, std::u16string_view next, const HyphenVocabulary& vocabulary,
                  std::optional<std::u16string_view> lastWordSoFar, bool mono) {
    const LineJoin fallback = LineJoin::withSeparator(defaultSeparator(previous, next));
    Characters a(previous);
    Characters b(next);
    if (b.empty() || isWhitespaceCharacter(b[0])) return fallback;
    auto F = b[0];
    auto lastA = lastWordSoFar ? *lastWordSoFar : lastWord(previous);
    auto firstB = firstWord(next);
    auto H = a.last();
    if (H.empty() || (!isHyphenCharacter(H) && H != softHyphen)) {
        Characters lastAChars(lastA);
        if (isURLContinuationCharacter(lastAChars.last()) && urlContinues(lastA, firstB, mono)) {
            return LineJoin::withSeparator(u"");
        }
        return fallback;
    }
    if (a.size() < 2 || isWhitespaceCharacter(a[a.size() - 2])) return fallback;
    auto K = a[a.size() - 2];
    auto trail = trailingWordPart(Characters(lastA).droppingLast());
    auto lead = leadingWordPart(firstB);
    if (H == softHyphen) {
        bool joins = isLetterCharacter(K) && isLetterCharacter(F) && looksLikeWordStart(firstB);
        return joins ? LineJoin::removingHyphen() : fallback;
    }
    if (isLinkLike(lastA) || (isLinkLike(firstB) && isLetterOrDigit(K))) {
        return linkHyphenJoin(F, trail, lead, vocabulary, fallback);
    }
    if (!isLetterCharacter(K)) {
        bool closesNumber = isNumberCharacter(K) || isOneOf(K, u")]}\u2032\u2019");
        if (!closesNumber) return fallback;
        return isLetterOrDigit(F) || F == u"(" ? LineJoin::keepingHyphen() : fallback;
    }
    if (isLowercaseLetter(F)) return lowercaseContinuationJoin(firstB, trail, lead, vocabulary, mono, fallback);
    return otherContinuationJoin(F, trail, lead, vocabulary, fallback);
}

bool keepsLineEndHyphen(std::u16string_view trail, std::u16string_view lead, const HyphenVocabulary& vocabulary) {
    if (contains(lead, u"-")) return true;
    if (vocabulary.holdsWord(wordForm(trail) + wordForm(lead))) return false;
    if (vocabulary.holdsCompound(compoundForm(trail) + u"-" + compoundForm(lead))) return true;
    auto w = wordForm(lastHyphenPart(trail));
    auto v = wordForm(lead);
    if (contains(trail, u"-")) {
        if (vocabulary.holdsWord(w + v)) return false;
        return !vocabulary.holdsCompound(compoundForm(trail) + compoundForm(lead));
    }
    auto shortOrNotLetters = [](std::u16string_view form) {
        Characters chars(form);
        return chars.size() < 3 || anyCharacter(form, [](auto c) { return !isLetterCharacter(c); });
    };
    if (shortOrNotLetters(w) || shortOrNotLetters(v)) return false;
    return vocabulary.holdsRepeatedWord(w) && vocabulary.holdsRepeatedWord(v);
}

bool isLinkLike(std::u16string_view word) {
    if (contains(word, u"://")) return true;
    auto lower = lowercasedText(word);
    if (lower.starts_with(u"www.") || contains(lower, u"doi.org/")) return true;
    Characters chars(word);
    std::size_t at = chars.size();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == u"@") {
            at = i;
            break;
        }
    }
    if (at == chars.size() || at == 0 || chars[chars.size() - 1] == u"@") return false;
    bool letterBefore = false;
    bool letterAfter = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == at || !isLetterCharacter(chars[i])) continue;
        (i < at ? letterBefore : letterAfter) = true;
    }
    return letterBefore && letterAfter;
}

bool urlContinues(std::u16string_view lastOfPrevious, std::u16string_view firstOfNext, bool mono) {
    Characters a(lastOfPrevious);
    Characters b(firstOfNext);
    auto e = a.last();
    if (e.empty() || !isURLContinuationCharacter(e)) return false;
    auto f = b[0];
    if (f.empty() || isOneOf(f, u"[(<")) return false;
    if (!isLinkLike(lastOfPrevious)) return false;
    auto lowerNext = lowercasedText(firstOfNext);
    if (lowerNext.starts_with(u"http") || lowerNext.starts_with(u"www.") || lowerNext.starts_with(u"doi:")) return false;
    if (mono || isStrongLinkCharacter(e)) return true;
    std::size_t leadingDigits = 0;
    while (leadingDigits < b.size() && isNumberCharacter(b[leadingDigits])) ++leadingDigits;
    bool holdsSlash = contains(firstOfNext, u"/");
    if (e == u".") {
        if (isNumberCharacter(f)) return leadingDigits > 3 || holdsSlash;
        if (isLetterCharacter(f)) return isLowercaseCharacter(f);
        return false;
    }
    if (isNumberCharacter(f)) return leadingDigits > 3 || holdsSlash || (leadingDigits > 1 && contains(firstOfNext, u"."));
    auto isTrimmed = [](std::u16string_view c) { return isOneOf(c, u".,;:)]\u201D\u2019\"'"); };
    std::size_t first = 0;
    std::size_t last = b.size();
    while (first < last && isTrimmed(b[first])) ++first;
    while (last > first && isTrimmed(b[last - 1])) --last;
    if (first == last) return false;
    for (std::size_t i = first; i < last; ++i) {
        if (!isLetterCharacter(b[i])) return true;
    }
    return false;
}

bool looksLikeWordStart(std::u16string_view word) {
    Characters chars(word);
    std::size_t letters = 0;
    while (letters < chars.size() && isLetterCharacter(chars[letters])) ++letters;
    if (letters == 0) return false;
    if (letters >= 2) return true;
    if (!isASCIICharacter(chars[0])) return false;
    if (chars.size() == 1) return true;
    auto following = chars[1];
    if (mathSymbols().contains(following)) return false;
    return !containsUnmappedGlyph(following);
}

std::u16string_view lastWord(std::u16string_view text) {
    Characters chars(text);
    for (std::size_t i = chars.size(); i > 0; --i) {
        if (isWhitespaceCharacter(chars[i - 1])) {
            auto end = chars[i - 1].data() + chars[i - 1].size();
            return text.substr(std::size_t(end - text.data()));
        }
    }
    return text;
}

std::u16string_view firstWord(std::u16string_view text) {
    Characters chars(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (isWhitespaceCharacter(chars[i])) return text.substr(0, std::size_t(chars[i].data() - text.data()));
    }
    return text;
}

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/structure/estimator/text/HyphenVocabulary.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr char16_t softHyphen = 0x00AD;

bool isWordHyphen(std::u16string_view c) { return c == u"\u2010" || c == u"\u2011"; }

bool isLetterOrDigit(std::u16string_view c) { return isLetterCharacter(c) || isNumberCharacter(c); }

// A character that joins a word as it is.
bool isWordCharacter(std::u16string_view c) { return c == u"-" || isLetterOrDigit(c); }

std::u16string_view characterAt(std::u16string_view text, const TextRange& range) {
    return text.substr(range.location, range.length);
}

// The run of word characters the walk meets first, from the start or from the end.
std::u16string wordPart(std::u16string_view text, bool fromEnd) {
    auto chars = characterRanges(text);
    std::vector<std::u16string_view> collected;
    for (std::size_t n = 0; n < chars.size(); ++n) {
        auto c = characterAt(text, chars[fromEnd ? chars.size() - 1 - n : n]);
        if (c == std::u16string_view(&softHyphen, 1)) continue;
        if (isWordHyphen(c)) {
            collected.push_back(u"-");
        } else if (isWordCharacter(c)) {
            collected.push_back(c);
        } else if (!collected.empty()) {
            break;
        }
    }
    if (fromEnd) std::reverse(collected.begin(), collected.end());
    std::u16string out;
    for (auto c : collected) out.append(c);
    return trimmingHyphens(out);
}

// Characters kept by `keep`, lower-cased.
template <class Keep>
std::u16string keptLowercased(std::u16string_view text, Keep keep) {
    std::u16string out;
    auto chars = characterRanges(text);
    for (const auto& range : chars) {
        auto c = characterAt(text, range);
        if (keep(c)) out.append(c);
    }
    return lowercasedText(out);
}

std::vector<std::u16string_view> whitespaceTokens(std::u16string_view text) {
    std::vector<std::u16string_view> tokens;
    auto chars = characterRanges(text);
    std::size_t k = 0;
    while (k < chars.size()) {
        if (isWhitespaceCharacter(characterAt(text, chars[k]))) {
            ++k;
            continue;
        }
        std::size_t start = chars[k].location;
        while (k < chars.size() && !isWhitespaceCharacter(characterAt(text, chars[k]))) ++k;
        tokens.push_back(text.substr(start, chars[k - 1].end() - start));
    }
    return tokens;
}

}  // namespace

bool HyphenVocabulary::holdsWord(std::u16string_view form) const { return words.contains(fnv1a64(form)); }
bool HyphenVocabulary::holdsRepeatedWord(std::u16string_view form) const {
    return repeatedWords.contains(fnv1a64(form));
}
bool HyphenVocabulary::holdsCompound(std::u16string_view form) const { return compounds.contains(fnv1a64(form)); }

HyphenVocabulary buildHyphenVocabulary(const std::vector<Line>& lines) {
    HyphenVocabulary vocabulary;
    bool carry = false;
    for (const auto& line : lines) {
        auto tokens = whitespaceTokens(line.text);
        bool lastEndsWithHyphen = false;
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            auto words = wordsOfToken(tokens[t]);
            lastEndsWithHyphen = false;
            for (std::size_t w = 0; w < words.size(); ++w) {
                bool endsWithHyphen = w + 1 == words.size() && words[w].ends_with(u'-');
                lastEndsWithHyphen = endsWithHyphen;
                auto trimmed = trimmingHyphens(words[w]);
                if (trimmed.empty()) continue;
                if (trimmed.find(u'-') != std::u16string::npos) {
                    auto compound = compoundForm(trimmed);
                    if (!compound.empty()) vocabulary.compounds.insert(fnv1a64(std::u16string_view(compound)));
                    continue;
                }
                if (endsWithHyphen) continue;
                if (carry && t == 0 && w == 0) continue;
                auto form = wordForm(trimmed);
                if (form.empty()) continue;
                auto hash = fnv1a64(std::u16string_view(form));
                if (!vocabulary.words.insert(hash).second) vocabulary.repeatedWords.insert(hash);
            }
        }
        carry = lastEndsWithHyphen;
    }
    return vocabulary;
}

std::vector<std::u16string> wordsOfToken(std::u16string_view token) {
    std::vector<std::u16string> words;
    std::u16string word;
    for (const auto& range : characterRanges(token)) {
        auto c = characterAt(token, range);
        if (isWordHyphen(c)) {
            word.push_back(u'-');
        } else if (c == std::u16string_view(&softHyphen, 1)) {
            continue;
        } else if (isWordCharacter(c)) {
            word.append(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::u16string trimmingHyphens(std::u16string_view text) {
    auto first = text.find_first_not_of(u'-');
    if (first == std::u16string_view::npos) return {};
    auto last = text.find_last_not_of(u'-');
    return std::u16string(text.substr(first, last - first + 1));
}

std::u16string compoundForm(std::u16string_view text) {
    return trimmingHyphens(keptLowercased(text, isWordCharacter));
}

std::u16string wordForm(std::u16string_view text) { return keptLowercased(text, isLetterOrDigit); }

std::u16string trailingWordPart(std::u16string_view text) { return wordPart(text, true); }

std::u16string leadingWordPart(std::u16string_view text) { return wordPart(text, false); }

std::u16string lastHyphenPart(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        auto dash = text.rfind(u'-', end - 1);
        std::size_t start = dash == std::u16string_view::npos ? 0 : dash + 1;
        if (end > start) return std::u16string(text.substr(start, end - start));
        if (dash == std::u16string_view::npos) break;
        end = dash;
    }
    return {};
}

std::u16string firstHyphenPart(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto dash = text.find(u'-', start);
        std::size_t end = dash == std::u16string_view::npos ? text.size() : dash;
        if (end > start) return std::u16string(text.substr(start, end - start));
        start = end + 1;
    }
    return {};
}

bool startsWithDigitLetter(std::u16string_view text) {
    auto chars = characterRanges(text);
    return chars.size() >= 2 && isNumberCharacter(characterAt(text, chars[0])) &&
           isLetterCharacter(characterAt(text, chars[1]));
}

bool containsUnmappedGlyph(std::u16string_view text) {
    for (char32_t c : scalars(text)) {
        if (c == 0xFFFC || c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return true;
    }
    return false;
}

std::u16string lowercasedText(std::u16string_view text) {
    bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    if (ascii) {
        std::u16string out(text);
        for (auto& c : out) {
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        }
        return out;
    }
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    s.toLower(icu::Locale::getRoot());
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), std::size_t(s.length()));
}

}  // namespace quillar::DocumentStructureEstimator

#include "Quillar/themes/TitleSimilarity.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool isWordCharacter(UChar32 c) {
    const auto mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// Lower case under the locale, then accents removed: decomposed, nonspacing marks dropped, composed again.
icu::UnicodeString folded(std::string_view text, const std::string& locale) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string id = locale;
    for (char& c : id)
        if (c == '-') c = '_';
    s.toLower(icu::Locale(id.c_str()));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return s;
    icu::UnicodeString decomposed = nfd->normalize(s, status);
    if (U_FAILURE(status)) return s;
    icu::UnicodeString plain;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) plain.append(c);
        i += U16_LENGTH(c);
    }
    icu::UnicodeString composed = nfc->normalize(plain, status);
    return U_FAILURE(status) ? plain : composed;
}

}  // namespace

std::string normalizedTitle(std::string_view title, const std::string& locale) {
    const icu::UnicodeString text = folded(title, locale);
    icu::UnicodeString joined;
    bool inWord = false;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (isWordCharacter(c)) {
            if (!inWord && !joined.isEmpty()) joined.append(UChar(' '));
            joined.append(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    std::string out;
    joined.toUTF8String(out);
    return out;
}

std::string normalizedTitle(std::string_view title) { return normalizedTitle(title, LocaleText::currentLocale()); }

std::set<std::string> titleWords(std::string_view text) {
    std::set<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) words.emplace(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

double titleWordSimilarity(std::string_view a, std::string_view b) {
    return wordSetSimilarity(titleWords(a), titleWords(b));
}

double wordSetSimilarity(const std::set<std::string>& a, const std::set<std::string>& b) {
    if (a.empty() || b.empty()) return 0;
    const auto& smaller = a.size() <= b.size() ? a : b;
    const auto& larger = a.size() <= b.size() ? b : a;
    std::size_t shared = 0;
    for (const auto& word : smaller) shared += larger.count(word);
    const std::size_t denominator = a.size() + b.size() - shared;
    return denominator == 0 ? 0 : static_cast<double>(shared) / static_cast<double>(denominator);
}

}  // namespace quillar

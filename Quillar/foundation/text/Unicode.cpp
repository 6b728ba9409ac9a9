#include "Quillar/foundation/text/Unicode.h"
#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <bitset>
#include <cstdint>
#include <memory>

namespace quillar {

namespace {

icu::UnicodeString view(std::u16string_view text) {
    // Read-only alias: no copy.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
}

std::u16string toU16(const icu::UnicodeString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), std::size_t(s.length()));
}

std::u16string normalize(std::u16string_view text, const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = instance(status);
    if (U_FAILURE(status)) return std::u16string(text);
    icu::UnicodeString out = n->normalize(view(text), status);
    if (U_FAILURE(status)) return std::u16string(text);
    return toU16(out);
}

}  // namespace

std::u16string utf16(std::string_view s) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size())));
    return toU16(u);
}

std::string utf8(std::u16string_view s) {
    std::string out;
    view(s).toUTF8String(out);
    return out;
}

namespace {

// A character that never joins a neighbour in a grapheme cluster: its cluster-break class is "other" or a control
// (a control stands alone; only LF after CR joins, which the simple walk knows). Every character below U+0300 is
// one; above it, the typographic quotes, dashes, ligatures and mathematical symbols of typeset text are too.
bool standsAlone(char16_t unit) {
    if (unit < 0x300) return true;
    // Looked up once for every unit: the property lookup per character would cost as much as the walk it saves.
    static const std::bitset<0x10000> alone = [] {
        std::bitset<0x10000> table;
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const auto kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
            table[c] = kind == U_GCB_OTHER || kind == U_GCB_CONTROL;
        }
        return table;
    }();
    return alone[unit];
}

// Text of such characters alone needs no break iterator: each is a cluster of its own.
bool isBelowCombiningMarks(std::u16string_view text) {
    for (char16_t unit : text)
        if (!standsAlone(unit)) return false;
    return true;
}

template <typename Visit>
void visitSimpleGraphemes(std::u16string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        visit(TextRange{i, crlf ? 2u : 1u});
        if (crlf) ++i;
    }
}

// Making a character break iterator reads ICU's rule data; each thread keeps one and points it at each text.
icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

}  // namespace

std::vector<TextRange> graphemeRanges(std::u16string_view text) {
    std::vector<TextRange> out;
    if (text.empty()) return out;
    if (isBelowCombiningMarks(text)) {
        out.reserve(text.size());
        visitSimpleGraphemes(text, [&](TextRange range) { out.push_back(range); });
        return out;
    }
    icu::BreakIterator* it = characterBreaks();
    if (!it) {
        for (std::size_t i = 0; i < text.size(); ++i) out.push_back({i, 1});
        return out;
    }
    icu::UnicodeString s = view(text);
    it->setText(s);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        out.push_back({std::size_t(start), std::size_t(end - start)});
    }
    return out;
}

std::size_t graphemeCount(std::u16string_view text) {
    if (!isBelowCombiningMarks(text)) return graphemeRanges(text).size();
    std::size_t count = 0;
    visitSimpleGraphemes(text, [&](TextRange) { ++count; });
    return count;
}

std::vector<std::string> graphemes(std::string_view s) {
    std::u16string u = utf16(s);
    std::vector<std::string> out;
    for (const auto& r : graphemeRanges(u)) out.push_back(utf8(std::u16string_view(u).substr(r.location, r.length)));
    return out;
}

std::vector<char32_t> scalars(std::u16string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out.push_back(char32_t(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string nfc(std::u16string_view text) { return normalize(text, &icu::Normalizer2::getNFCInstance); }
std::u16string nfd(std::u16string_view text) { return normalize(text, &icu::Normalizer2::getNFDInstance); }
std::string nfc(std::string_view s) { return utf8(nfc(utf16(s))); }
std::string nfd(std::string_view s) { return utf8(nfd(utf16(s))); }
std::u16string nfkc(std::u16string_view text) { return normalize(text, &icu::Normalizer2::getNFKCInstance); }
std::string nfkc(std::string_view s) { return utf8(nfkc(utf16(s))); }

std::u16string caseFolded(std::u16string_view text) {
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    s.foldCase();
    return toU16(s);
}

std::string caseFolded(std::string_view s) { return utf8(caseFolded(utf16(s))); }

std::string lowercased(std::string_view s) {
    // Text in ASCII (font names, most keys) lowers letter by letter, as the full mapping does for it.
    if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size())));
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::u16string lowercased(std::u16string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        std::u16string out(text);
        for (char16_t& c : out)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        return out;
    }
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    s.toLower(icu::Locale::getRoot());
    return toU16(s);
}

std::string uppercased(std::string_view s) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), int32_t(s.size())));
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace quillar

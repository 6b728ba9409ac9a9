#include "Quillar/themes/ThemeReveal.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace quillar {

namespace {

bool isRevealSpace(char32_t c) {
    return c == 0xFEFF || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

// A text with every white-space run as one space and its scalars case-folded; `starts` and `ends` give each
// folded scalar's UTF-16 span in the original text.
struct Reduced {
    std::vector<char32_t> scalars;
    std::vector<std::size_t> starts, ends;
};

Reduced reduce(std::u16string_view text) {
    Reduced out;
    std::size_t i = 0;
    bool inSpace = false;
    while (i < text.size()) {
        const std::size_t start = i;
        char32_t c = text[i++];
        if (isHighSurrogate(static_cast<char16_t>(c)) && i < text.size() && isLowSurrogate(text[i]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
        if (isRevealSpace(c)) {
            if (inSpace) {
                out.ends.back() = i;
                continue;
            }
            inSpace = true;
            c = U' ';
        } else {
            inSpace = false;
            c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
        }
        out.scalars.push_back(c);
        out.starts.push_back(start);
        out.ends.push_back(i);
    }
    return out;
}

std::optional<TextRange> find(const Reduced& page, const std::vector<char32_t>& needle) {
    if (needle.empty()) return std::nullopt;
    const auto it = std::search(page.scalars.begin(), page.scalars.end(), needle.begin(), needle.end());
    if (it == page.scalars.end()) return std::nullopt;
    const auto first = static_cast<std::size_t>(it - page.scalars.begin());
    const auto last = first + needle.size() - 1;
    return TextRange{page.starts[first], page.ends[last] - page.starts[first]};
}

}  // namespace

bool ThemeReveal::holdsWord(std::string_view text) {
    for (const char32_t c : scalars(utf16(text))) {
        const auto u = static_cast<UChar32>(c);
        if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || u_getIntPropertyValue(u, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            return true;
    }
    return false;
}

std::optional<TextRange> ThemeReveal::pdfQuoteRange(const std::optional<std::string>& quote,
                                                    std::u16string_view pageText) {
    if (!quote || !holdsWord(*quote)) return std::nullopt;
    auto needle = reduce(utf16(*quote)).scalars;
    // A space at either end of the quote would demand one on the page; the passage's own text starts at its word.
    while (!needle.empty() && needle.front() == U' ') needle.erase(needle.begin());
    while (!needle.empty() && needle.back() == U' ') needle.pop_back();
    const Reduced page = reduce(pageText);
    if (auto range = find(page, needle)) return range;
    // The first 40 characters: grapheme clusters of the reduced quote.
    std::u16string reducedQuote;
    for (const char32_t c : needle) {
        if (c >= 0x10000) {
            reducedQuote.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            reducedQuote.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            reducedQuote.push_back(static_cast<char16_t>(c));
        }
    }
    const auto clusters = graphemeRanges(reducedQuote);
    if (clusters.size() <= 40) return std::nullopt;
    const auto prefix = scalars(std::u16string_view(reducedQuote).substr(0, clusters[39].end()));
    return find(page, prefix);
}

ThemeReveal::Resolution ThemeReveal::resolvePDFTarget(
    const NoteSource::Target& target,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& annotations) {
    if (target.annotationId) {
        for (const auto& [id, key] : annotations)
            if (id == *target.annotationId) return {Resolution::Kind::annotation, id};
    }
    if (target.remoteAnnotationId && !target.remoteAnnotationId->empty()) {
        for (const auto& [id, key] : annotations)
            if (key && *key == *target.remoteAnnotationId) return {Resolution::Kind::annotation, id};
    }
    if (target.quote && holdsWord(*target.quote)) return {Resolution::Kind::quote, {}};
    return {Resolution::Kind::nothing, {}};
}

}  // namespace quillar

#include "Quillar/translation/TranslationUserDictionary.h"

#include <unicode/uchar.h>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool isSpace(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }
bool isLineBreak(char32_t c) { return isNewlineScalar(c); }
bool isHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x00AD; }
bool isPunctuation(char32_t c) { return u_ispunct(static_cast<UChar32>(c)); }

}  // namespace

std::optional<std::string> TranslationUserDictionary::normalizedTerm(std::string_view text) {
    const auto in = scalars(utf16(text));
    std::u32string joined;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // "trans-\nlation": a hyphen, optional spaces and a line break between two letters vanish.
        if (isHyphen(in[i]) && !joined.empty() && u_isalpha(static_cast<UChar32>(joined.back()))) {
            std::size_t j = i + 1;
            while (j < in.size() && isSpace(in[j]) && !isLineBreak(in[j])) ++j;
            if (j < in.size() && isLineBreak(in[j])) {
                while (j < in.size() && isSpace(in[j])) ++j;
                if (j < in.size() && u_isalpha(static_cast<UChar32>(in[j]))) {
                    i = j - 1;
                    continue;
                }
            }
        }
        if (isSpace(in[i])) {
            if (joined.empty() || joined.back() != U' ') joined.push_back(U' ');
            continue;
        }
        joined.push_back(in[i]);
    }
    std::size_t begin = 0, end = joined.size();
    while (begin < end && (joined[begin] == U' ' || isPunctuation(joined[begin]))) ++begin;
    while (end > begin && (joined[end - 1] == U' ' || isPunctuation(joined[end - 1]))) --end;
    if (begin == end) return std::nullopt;
    std::u16string out;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = joined[i];
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return utf8(out);
}

}  // namespace quillar

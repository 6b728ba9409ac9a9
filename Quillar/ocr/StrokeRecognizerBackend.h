#pragma once
// The handwriting recogniser's side that the rest of the application relies on: the one normalisation of
// handwriting text used wherever recognised ink is matched.
#include <string>
#include <string_view>

#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct StrokeRecognizerBackend {
    // Compatibility-composed (NFKC), lower-cased, with every Unicode white-space character removed, so that case,
    // line breaks and spacing never decide whether handwriting matches.
    static std::string matchKey(std::string_view text) {
        std::u16string lowered = lowercased(std::u16string_view(nfkc(utf16(text))));
        std::u16string kept;
        kept.reserve(lowered.size());
        for (char32_t scalar : scalars(lowered)) {
            if (u_isUWhiteSpace(UChar32(scalar))) continue;
            if (scalar > 0xFFFF) {
                kept.push_back(char16_t(0xD800 + ((scalar - 0x10000) >> 10)));
                kept.push_back(char16_t(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
            } else {
                kept.push_back(char16_t(scalar));
            }
        }
        return utf8(kept);
    }
};

}  // namespace quillar

#include "Quillar/citations/WhitespaceSeparatedWords.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool isWhitespaceCharacter(std::u16string_view character) {
    std::size_t i = 0;
    UChar32 c;
    U16_NEXT(character.data(), i, character.size(), c);
    return u_isUWhiteSpace(c);
}

}  // namespace

std::vector<std::u16string> whitespaceSeparatedWords(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::size_t wordStart = 0;
    bool inWord = false;
    for (const auto& range : graphemeRanges(text)) {
        bool blank = isWhitespaceCharacter(text.substr(range.location, range.length));
        if (blank && inWord) words.emplace_back(text.substr(wordStart, range.location - wordStart));
        if (!blank && !inWord) wordStart = range.location;
        inWord = !blank;
    }
    if (inWord) words.emplace_back(text.substr(wordStart));
    return words;
}

}  // namespace quillar

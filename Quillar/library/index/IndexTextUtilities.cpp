#include "Quillar/library/index/IndexTextUtilities.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {
// U+034F in UTF-8; in well-formed text these bytes never occur inside another scalar.
constexpr std::string_view joinerUTF8 = "\xCD\x8F";
}  // namespace

std::string removingCombiningGraphemeJoiners(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(joinerUTF8); found != std::string_view::npos;
         found = text.find(joinerUTF8, start)) {
        out.append(text.substr(start, found - start));
        start = found + joinerUTF8.size();
    }
    out.append(text.substr(start));
    return out;
}

namespace {

// Inclusive ranges of the scripts and blocks written without spaces.
constexpr std::array<std::pair<char32_t, char32_t>, 14> unspacedScriptRanges{{
    {0x0E00, 0x0EFF},    // Thai, Lao
    {0x1000, 0x109F},    // Myanmar
    {0x1100, 0x11FF},    // Hangul Jamo
    {0x1780, 0x17FF},    // Khmer
    {0x2E80, 0x2FDF},    // CJK radicals supplement, Kangxi radicals
    {0x3040, 0x30FF},    // Hiragana, Katakana
    {0x3130, 0x318F},    // Hangul compatibility Jamo
    {0x31F0, 0x31FF},    // Katakana phonetic extensions
    {0x3400, 0x4DBF},    // CJK unified ideographs extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xAC00, 0xD7AF},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFF66, 0xFF9F},    // half-width Katakana
    {0x20000, 0x3134F},  // CJK unified ideographs extensions B to G
}};

bool isUnspacedScriptScalar(char32_t scalar) {
    return std::any_of(unspacedScriptRanges.begin(), unspacedScriptRanges.end(),
                       [&](const auto& range) { return scalar >= range.first && scalar <= range.second; });
}

}  // namespace

bool containsUnspacedScript(std::string_view text) {
    auto all = scalars(utf16(text));
    return std::any_of(all.begin(), all.end(), isUnspacedScriptScalar);
}

}  // namespace quillar

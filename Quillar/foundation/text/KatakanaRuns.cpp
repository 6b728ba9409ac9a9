#include "Quillar/foundation/text/KatakanaRuns.h"

#include <algorithm>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

constexpr char wordJoiner[] = "\u2060";

bool isKatakana(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

bool isKatakanaCharacter(const std::string& grapheme) {
    const std::vector<char32_t> cs = scalars(utf16(grapheme));
    return !cs.empty() && std::all_of(cs.begin(), cs.end(), isKatakana);
}

void flush(std::vector<std::string>& pending, std::string& result) {
    const bool join = pending.size() >= 2 && pending.size() <= 12;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (join && i > 0) result += wordJoiner;
        result += pending[i];
    }
    pending.clear();
}

}  // namespace

bool containsKatakana(const std::string& text) {
    const std::vector<char32_t> cs = scalars(utf16(text));
    return std::any_of(cs.begin(), cs.end(), isKatakana);
}

std::string joinKatakanaRuns(const std::string& text) {
    if (!containsKatakana(text)) return text;
    std::string result;
    std::vector<std::string> pending;
    for (std::string& character : graphemes(text)) {
        if (isKatakanaCharacter(character)) {
            pending.push_back(std::move(character));
        } else {
            flush(pending, result);
            result += character;
        }
    }
    flush(pending, result);
    return result;
}

}  // namespace quillar

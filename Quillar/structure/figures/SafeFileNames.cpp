#include "Quillar/structure/figures/SafeFileNames.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <unordered_map>
#include <unordered_set>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool isForbiddenInFileNames(char32_t scalar) {
    switch (scalar) {
    case U'\\': case U'/': case U':': case U'*': case U'?': case U'"': case U'<': case U'>': case U'|':
        return true;
    default:
        break;
    }
    const auto type = u_charType(static_cast<UChar32>(scalar));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || isNewlineScalar(scalar);
}

std::u16string replacingForbiddenScalars(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 scalar;
        U16_NEXT(text.data(), i, length, scalar);
        if (isForbiddenInFileNames(static_cast<char32_t>(scalar))) out.push_back(u' ');
        else out.append(text.substr(std::size_t(start), std::size_t(i - start)));
    }
    return out;
}

const Regex& whitespaceRuns() {
    static const Regex regex(std::u16string_view(u"\\s+"));
    return regex;
}

std::u16string droppingTrailingFullStops(std::u16string text) {
    while (!text.empty() && text.back() == u'.') text.pop_back();
    return text;
}

}  // namespace

std::string cutToFileNameLength(std::string_view text) {
    const std::u16string units = utf16(text);
    std::size_t end = 0, bytes = 0, characters = 0;
    for (const TextRange& character : graphemeRanges(units)) {
        if (characters == maxFileBaseNameCharacters) break;
        const std::size_t size = utf8(std::u16string_view(units).substr(character.location, character.length)).size();
        if (bytes + size > maxFileBaseNameBytes) break;
        bytes += size;
        end = character.end();
        ++characters;
    }
    return utf8(std::u16string_view(units).substr(0, end));
}

std::string safeFileBaseName(std::string_view text) {
    std::u16string name = replacingForbiddenScalars(utf16(text));
    name = whitespaceRuns().replacingMatches(name, u" ");
    name = droppingTrailingFullStops(trimmingWhitespace(name));
    std::string cut = trimmingWhitespace(cutToFileNameLength(utf8(name)));
    return cut.empty() ? "paper" : cut;
}

std::vector<std::string> safeFileBaseNames(const std::vector<std::string>& texts) {
    std::vector<std::string> names;
    names.reserve(texts.size());
    for (const auto& text : texts) names.push_back(safeFileBaseName(text));
    return uniqueFileNames(names);
}

std::vector<std::string> uniqueFileNames(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    unique.reserve(names.size());
    std::unordered_set<std::string> given;                     // lower-cased
    std::unordered_map<std::string, std::size_t> firstUntried;  // lower-cased name → the suffix to try next
    for (const auto& name : names) {
        std::string chosen = name;
        const std::string key = lowercased(name);
        if (given.contains(key)) {
            // Names are only ever added, so no suffix below the last one tried for this name can be free again.
            std::size_t& m = firstUntried.try_emplace(key, 2).first->second;
            for (chosen = name + "-" + std::to_string(m); given.contains(lowercased(chosen));
                 chosen = name + "-" + std::to_string(m))
                ++m;
            ++m;
        }
        given.insert(lowercased(chosen));
        unique.push_back(std::move(chosen));
    }
    return unique;
}

}  // namespace quillar

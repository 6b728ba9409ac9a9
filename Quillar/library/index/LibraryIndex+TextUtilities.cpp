// How a user's query becomes an FTS5 match expression and literal terms, and how a set of ids travels into SQL.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/TextJoining.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/IndexTextUtilities.h"
#include "Quillar/library/index/LibraryIndex.h"

namespace quillar {

namespace {

bool separatesWords(char32_t scalar) { return isWhitespaceScalar(scalar) || isNewlineScalar(scalar); }

// The non-empty pieces between white space and line breaks, in order.
std::vector<std::string> words(std::string_view text) {
    std::u16string units = utf16(text);
    std::vector<std::string> out;
    std::size_t start = 0, i = 0;
    auto flush = [&](std::size_t end) {
        if (end > start) out.push_back(utf8(std::u16string_view(units).substr(start, end - start)));
    };
    while (i < units.size()) {
        std::size_t width = isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1]) ? 2 : 1;
        char32_t scalar = width == 2 ? char32_t(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00))
                                     : char32_t(units[i]);
        if (separatesWords(scalar)) {
            flush(i);
            start = i + width;
        }
        i += width;
    }
    flush(units.size());
    return out;
}

}  // namespace

std::optional<std::string> LibraryIndex::ftsMatchExpression(std::string_view text) {
    std::vector<std::string> phrases;
    for (std::string word : words(text)) {
        // A double quote would end the phrase early, and a NUL would cut the bound text inside it.
        std::erase_if(word, [](char c) { return c == '"' || c == '\0'; });
        if (!word.empty()) phrases.push_back("\"" + word + "\"*");
    }
    if (phrases.empty()) return std::nullopt;
    return joined(phrases, " ");
}

LibraryIndex::MatchTerms LibraryIndex::matchTerms(std::string_view query) {
    MatchTerms terms;
    std::vector<std::string> spaced;
    for (const std::string& word : words(query)) {
        if (containsUnspacedScript(word)) terms.literalTerms.push_back(lowercased(word));
        else spaced.push_back(word);
    }
    if (!spaced.empty()) terms.expression = ftsMatchExpression(joined(spaced, " "));
    return terms;
}

std::string LibraryIndex::jsonIdArray(const std::set<std::string>& ids) {
    try {
        return nlohmann::json(std::vector<std::string>(ids.begin(), ids.end())).dump();
    } catch (const nlohmann::json::exception&) {
        return "[]";  // an id that is not valid UTF-8
    }
}

}  // namespace quillar

#include "Quillar/zozudu/ZozuduCreatorWrite.h"

#include <sstream>

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

// Splits at the first comma; empty pieces are dropped, the rest trimmed.
std::vector<std::string> piecesAroundFirstComma(const std::string& name) {
    std::vector<std::string> pieces;
    const auto comma = name.find(',');
    if (comma == std::string::npos) return {name};
    for (const auto& piece : {name.substr(0, comma), name.substr(comma + 1)}) {
        auto trimmed = trimmingWhitespaceAndNewlines(piece);
        if (!trimmed.empty()) pieces.push_back(std::move(trimmed));
    }
    return pieces;
}

std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> result;
    std::istringstream stream(name);
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

}  // namespace

std::optional<ZozuduCreatorWrite> ZozuduCreatorWrite::fromAuthorName(const std::string& authorName) {
    const auto trimmed = trimmingWhitespaceAndNewlines(authorName);
    if (trimmed.empty()) return std::nullopt;
    ZozuduCreatorWrite creator{.creatorType = "author"};
    if (auto pieces = piecesAroundFirstComma(trimmed); pieces.size() == 2) {
        creator.lastName = pieces[0];
        creator.firstName = pieces[1];
        return creator;
    }
    auto parts = words(trimmed);
    if (parts.size() >= 2) {
        creator.lastName = parts.back();
        parts.pop_back();
        std::string first;
        for (const auto& word : parts) first += (first.empty() ? "" : " ") + word;
        creator.firstName = first;
        return creator;
    }
    creator.name = trimmed;
    return creator;
}

std::vector<ZozuduCreatorWrite> ZozuduCreatorWrite::authors(const std::vector<std::string>& names) {
    std::vector<ZozuduCreatorWrite> creators;
    for (const auto& name : names)
        if (auto creator = fromAuthorName(name)) creators.push_back(std::move(*creator));
    return creators;
}

}  // namespace quillar

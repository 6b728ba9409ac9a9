#include "Quillar/library/catalog/list/LibrarySearchMatcher.h"

namespace quillar {

LibrarySearchMatcher::LibrarySearchMatcher(const std::string& query, const std::string& locale,
                                           std::shared_ptr<const LibrarySearchKeys> keys)
    : query_(query), search_(query, locale), keys_(std::move(keys)) {
    if (keys_ && keys_->locale() == locale) needle_ = keys_->needle(query);
    // A query of ignorable characters only gives no weights and nothing can be ruled out by them.
    if (needle_.weights.empty()) keys_.reset();
    foundInField_ = [this](std::u16string_view text) { return search_.foundIn(text); };
}

bool LibrarySearchMatcher::matches(const RemoteDocument& document) {
    if (!keys_) return matchesByStringSearch(document);
    return matches(document, keys_->find(document.id));
}

bool LibrarySearchMatcher::matches(const RemoteDocument& document, const LibrarySearchKeys::Document* keys) {
    if (!keys_ || !keys) return matchesByStringSearch(document);
    return keys_->anyFieldHolding(*keys, needle_, foundInField_) || matchesYear(document);
}

bool LibrarySearchMatcher::matchesYear(const RemoteDocument& document) const {
    // The year is matched as plain digits.
    return document.year && std::to_string(*document.year).find(query_) != std::string::npos;
}

bool LibrarySearchMatcher::matchesByStringSearch(const RemoteDocument& document) {
    if (search_.foundIn(document.title)) return true;
    for (const auto& author : document.authors)
        if (search_.foundIn(author)) return true;
    if (matchesYear(document)) return true;
    for (const auto& tag : document.tags)
        if (search_.foundIn(tag)) return true;
    for (const auto& keyword : document.keywords)
        if (search_.foundIn(keyword)) return true;
    return false;
}

}  // namespace quillar

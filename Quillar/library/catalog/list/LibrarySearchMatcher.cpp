#include "Quillar/library/catalog/list/LibrarySearchMatcher.h"

namespace quillar {

LibrarySearchMatcher::LibrarySearchMatcher(const std::string& query, const std::string& locale,
                                           std::shared_ptr<const LibrarySearchKeys> keys)
    : query_(query), search_(query, locale), keys_(std::move(keys)) {
    if (keys_ && keys_->locale() == locale) LocaleText::appendPrimaryWeights(query, locale, queryWeights_);
    // A query of ignorable characters only gives no weights and nothing can be ruled out by them.
    if (queryWeights_.empty()) keys_.reset();
}

bool LibrarySearchMatcher::matches(const RemoteDocument& document) {
    if (!keys_) return matchesByStringSearch(document);
    return matches(document, keys_->find(document.id));
}

bool LibrarySearchMatcher::matches(const RemoteDocument& document, const LibrarySearchKeys::Weights* weights) {
    if (keys_ && weights && !LibrarySearchKeys::mayContain(*weights, queryWeights_)) return matchesYear(document);
    return matchesByStringSearch(document);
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

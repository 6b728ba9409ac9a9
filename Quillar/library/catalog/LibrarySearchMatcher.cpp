#include "Quillar/library/catalog/LibrarySearchMatcher.h"

namespace quillar {

LibrarySearchMatcher::LibrarySearchMatcher(const std::string& query, const std::string& locale,
                                           std::shared_ptr<const LibrarySearchKeys> keys)
    : query_(query), search_(query, locale), keys_(std::move(keys)) {
    if (keys_ && keys_->locale() == locale) LocaleText::appendPrimaryWeights(query, locale, queryWeights_);
    // A query of ignorable characters only gives no weights and nothing can be ruled out by them.
    if (queryWeights_.empty()) keys_.reset();
}

bool LibrarySearchMatcher::mayMatchText(const RemoteDocument& document) const {
    if (!keys_) return true;
    const auto* weights = keys_->find(document.id);
    return !weights || LibrarySearchKeys::mayContain(*weights, queryWeights_);
}

bool LibrarySearchMatcher::matches(const RemoteDocument& document) {
    // The year is matched as plain digits.
    if (!mayMatchText(document)) return document.year && std::to_string(*document.year).find(query_) != std::string::npos;
    if (search_.foundIn(document.title)) return true;
    for (const auto& author : document.authors)
        if (search_.foundIn(author)) return true;
    // The year is matched as plain digits.
    if (document.year && std::to_string(*document.year).find(query_) != std::string::npos) return true;
    for (const auto& tag : document.tags)
        if (search_.foundIn(tag)) return true;
    for (const auto& keyword : document.keywords)
        if (search_.foundIn(keyword)) return true;
    return false;
}

}  // namespace quillar

#include "Quillar/library/catalog/LibrarySearchMatcher.h"

namespace quillar {

LibrarySearchMatcher::LibrarySearchMatcher(const std::string& query, const std::string& locale)
    : query_(query), search_(query, locale) {}

bool LibrarySearchMatcher::matches(const RemoteDocument& document) {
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

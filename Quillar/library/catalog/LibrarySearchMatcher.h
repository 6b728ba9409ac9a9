#pragma once
// The library's search match for one query over many documents: the title, an author, the year's digits, a tag or
// a keyword contains the query, ignoring case and diacritics in the locale. Made per search; one thread.
#include <string>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/RemoteDocument.h"

namespace quillar {

class LibrarySearchMatcher {
public:
    // `query` is already trimmed.
    LibrarySearchMatcher(const std::string& query, const std::string& locale);

    bool matches(const RemoteDocument& document);

private:
    std::string query_;
    LocaleText::Search search_;
};

}  // namespace quillar

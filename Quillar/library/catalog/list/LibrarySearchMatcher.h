#pragma once
// The library's search match for one query over many documents: the title, an author, the year's digits, a tag or
// a keyword contains the query, ignoring case and diacritics in the locale. Made per search; one thread.
#include <memory>
#include <string>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/list/LibrarySearchKeys.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class LibrarySearchMatcher {
public:
    // `query` is already trimmed. With `keys` (of the catalogue the documents come from, in the same locale),
    // documents whose weights cannot hold the query are ruled out before the string search.
    LibrarySearchMatcher(const std::string& query, const std::string& locale,
                         std::shared_ptr<const LibrarySearchKeys> keys = nullptr);

    bool matches(const RemoteDocument& document);
    // The same, with the document's weights already looked up (none: the document has none).
    bool matches(const RemoteDocument& document, const LibrarySearchKeys::Weights* weights);
    bool hasKeys() const { return keys_ != nullptr; }

private:
    bool matchesByStringSearch(const RemoteDocument& document);
    bool matchesYear(const RemoteDocument& document) const;

    std::string query_;
    LocaleText::Search search_;
    std::shared_ptr<const LibrarySearchKeys> keys_;
    LibrarySearchKeys::Weights queryWeights_;
};

}  // namespace quillar

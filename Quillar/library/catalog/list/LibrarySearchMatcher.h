#pragma once
// The library's search match for one query over many documents: the title, an author, the year's digits, a tag or
// a keyword contains the query, ignoring case and diacritics in the locale. Made per search; one thread.
#include <functional>
#include <memory>
#include <string>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/list/LibrarySearchKeys.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class LibrarySearchMatcher {
public:
    // `query` is already trimmed. With `keys` (of the catalogue the documents come from, in the same locale), the
    // string search runs only on the fields whose weights hold the query's.
    LibrarySearchMatcher(const std::string& query, const std::string& locale,
                         std::shared_ptr<const LibrarySearchKeys> keys = nullptr);

    bool matches(const RemoteDocument& document);
    // The same, with the document's folded fields already looked up (none: the document has none).
    bool matches(const RemoteDocument& document, const LibrarySearchKeys::Document* keys);
    bool hasKeys() const { return keys_ != nullptr; }

private:
    bool matchesByStringSearch(const RemoteDocument& document);
    bool matchesYear(const RemoteDocument& document) const;

    std::string query_;
    LocaleText::Search search_;
    std::shared_ptr<const LibrarySearchKeys> keys_;
    LibrarySearchKeys::Needle needle_;
    std::function<bool(std::u16string_view)> foundInField_;
};

}  // namespace quillar

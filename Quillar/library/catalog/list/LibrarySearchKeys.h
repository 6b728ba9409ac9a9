#pragma once
// The primary collation weights of every searched field of the catalogue's documents (title, authors, tags,
// keywords), made once per catalogue revision and locale. They let a search rule out, without running the string
// search, every document whose fields cannot contain the query; the string search still decides every other one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class LibrarySearchKeys {
public:
    // Weights of each field, one 0 between fields (no weight is 0, so a needle never spans two fields).
    using Weights = std::vector<std::uint32_t>;

    LibrarySearchKeys(const std::vector<RemoteDocument>& documents, std::uint64_t revision, std::string locale);

    std::uint64_t revision() const { return revision_; }
    const std::string& locale() const { return locale_; }
    // The weights of the catalogue document with this id; none for an id the catalogue lacks or holds twice.
    const Weights* find(const std::string& documentID) const;
    // The weights of each document of `list` (copies of the catalogue's documents) by position, none where `find`
    // gives none; the answer for the last list asked about is kept. Main thread.
    const std::vector<const Weights*>& alignedTo(const std::shared_ptr<const std::vector<RemoteDocument>>& list) const;
    // Whether the needle's weights occur contiguously in the document's. An empty needle rules nothing out.
    static bool mayContain(const Weights& haystack, const Weights& needle);

private:
    std::uint64_t revision_;
    std::string locale_;
    std::unordered_map<std::string, Weights> byID_;
    mutable std::shared_ptr<const std::vector<RemoteDocument>> alignedList_;
    mutable std::vector<const Weights*> aligned_;
};

}  // namespace quillar

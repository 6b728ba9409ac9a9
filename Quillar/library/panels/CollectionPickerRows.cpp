#include "Quillar/library/panels/CollectionPickerRows.h"

#include <algorithm>

#include "Quillar/library/catalog/list/LibraryFacets.h"

namespace quillar {

bool collectionHoldsAll(const LibraryCatalogState& state, const std::string& collectionID,
                        const std::set<std::string>& documentIDs) {
    if (documentIDs.empty()) return false;
    auto members = state.documentIDsByCollection.find(collectionID);
    if (members == state.documentIDsByCollection.end()) return false;
    return std::includes(members->second.begin(), members->second.end(), documentIDs.begin(), documentIDs.end());
}

std::vector<CollectionPickerRow> collectionPickerRows(const LibraryCatalogState& state, const std::string& locale,
                                                      const std::set<std::string>& membershipDocumentIDs) {
    std::vector<CollectionPickerRow> rows;
    auto add = [&](const RemoteCollection& collection, int depth, auto& self) -> void {
        rows.push_back({collection, depth, collectionHoldsAll(state, collection.id, membershipDocumentIDs)});
        if (depth == CollectionPickerRow::maximumDepth) return;
        for (const auto& child : LibraryFacets::childCollections(state, collection.id, locale))
            self(child, depth + 1, self);
    };
    for (const auto& root : LibraryFacets::rootCollections(state, locale)) add(root, 0, add);
    return rows;
}

}  // namespace quillar

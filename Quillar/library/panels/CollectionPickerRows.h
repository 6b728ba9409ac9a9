#pragma once
// The rows of the add-to-collection picker: each top-level collection, its children and their children, in the
// library's name order, indented by depth; deeper collections are not offered here. A row is marked when every
// paper to add is already in the collection (an empty set of papers marks nothing).
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"

namespace quillar {

struct CollectionPickerRow {
    static constexpr int maximumDepth = 2;
    static constexpr double indentPerLevel = 16;

    RemoteCollection collection;
    int depth = 0;
    bool marked = false;

    double indent() const { return depth * indentPerLevel; }
};

std::vector<CollectionPickerRow> collectionPickerRows(const LibraryCatalogState& state, const std::string& locale,
                                                      const std::set<std::string>& membershipDocumentIDs);

// Whether every id of `documentIDs` is a member of the collection (false for an empty set or an unknown collection).
bool collectionHoldsAll(const LibraryCatalogState& state, const std::string& collectionID,
                        const std::set<std::string>& documentIDs);

}  // namespace quillar

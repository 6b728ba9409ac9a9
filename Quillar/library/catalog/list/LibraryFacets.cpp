#include "Quillar/library/catalog/list/LibraryFacets.h"

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/list/LibraryDocumentList.h"

namespace quillar::LibraryFacets {

namespace {

using Kind = LibraryCollectionFilter::Kind;

bool isRoot(const RemoteCollection& c) { return !c.parentID || c.parentID->empty(); }

// Children of every parent id, each list in name order.
std::unordered_map<std::string, std::vector<const RemoteCollection*>> childrenByParent(
    const std::vector<RemoteCollection>& collections, const std::string& locale) {
    std::unordered_map<std::string, std::vector<const RemoteCollection*>> children;
    for (const auto& c : collections)
        if (c.parentID) children[*c.parentID].push_back(&c);
    for (auto& [parent, list] : children)
        std::stable_sort(list.begin(), list.end(), [&](const RemoteCollection* a, const RemoteCollection* b) {
            return LocaleText::ascending(a->name, b->name, locale);
        });
    return children;
}

}  // namespace

Counts smartViewCounts(const std::vector<RemoteDocument>& documents, int trashedCount,
                       const std::set<std::string>& documentsInCollections, int duplicateCount,
                       const std::set<std::string>& storedFileIds, const States& states, TimePoint recentCutoff) {
    int recentlyAdded = 0, recentlyRead = 0, unread = 0, inProgress = 0, favorites = 0, mine = 0, unsorted = 0;
    for (const auto& d : documents) {
        if (d.created.value_or(LibraryDocumentList::distantPast) >= recentCutoff) ++recentlyAdded;
        const auto found = states.find(d.id);
        const DocumentReadingState* s = found == states.end() ? nullptr : &found->second;
        const auto status = s ? s->status() : LibraryReadingStatus::unread;
        if (s && s->lastOpenedAt) ++recentlyRead;
        if (status == LibraryReadingStatus::unread && d.fileID && storedFileIds.count(*d.fileID)) ++unread;
        if (s && status == LibraryReadingStatus::inProgress) ++inProgress;
        if (s && s->starred) ++favorites;
        if (d.authored) ++mine;
        if (!documentsInCollections.count(d.id)) ++unsorted;
    }
    return Counts{{Kind::all, static_cast<int>(documents.size())},
                  {Kind::recentlyAdded, recentlyAdded},
                  {Kind::recentlyRead, recentlyRead},
                  {Kind::unread, unread},
                  {Kind::inProgress, inProgress},
                  {Kind::favorites, favorites},
                  {Kind::myPublications, mine},
                  {Kind::unsorted, unsorted},
                  {Kind::duplicates, duplicateCount},
                  {Kind::trash, trashedCount}};
}

int filterCount(LibraryCatalogState& state, const LibraryCollectionFilter& filter) {
    if (filter.kind() == Kind::collection) return documentCountInCollection(state, filter.collectionName());
    auto found = state.smartViewCountsCache.find(filter);
    return found == state.smartViewCountsCache.end() ? 0 : found->second;
}

int documentCountInCollection(LibraryCatalogState& state, const std::string& collectionID) {
    auto found = state.documentIDsByCollection.find(collectionID);
    if (found == state.documentIDsByCollection.end()) return 0;
    const auto& ids = documentIDSet(state);
    return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                          [&](const std::string& id) { return ids.count(id) > 0; }));
}

const std::set<std::string>& documentIDSet(LibraryCatalogState& state) {
    auto& memo = state.documentIDSetMemo;
    if (!memo || memo->revision != state.documentsRevision) {
        std::set<std::string> ids;
        for (const auto& d : state.documents) ids.insert(d.id);
        memo = LibraryCatalogState::DocumentIDSetMemo{state.documentsRevision, std::move(ids)};
    }
    return memo->value;
}

std::map<LibraryReadingStatus, int> readingStatusCounts(LibraryCatalogState& state,
                                                        const LibraryLocalSources& sources) {
    const auto states = sources.loadStates();
    auto count = [&](const std::vector<RemoteDocument>& documents) {
        std::map<LibraryReadingStatus, int> counts;
        for (const auto& d : documents) {
            auto found = states->find(d.id);
            ++counts[found == states->end() ? LibraryReadingStatus::unread : found->second.status()];
        }
        return counts;
    };
    if (state.collectionFilter.kind() != Kind::all) return count(*LibraryDocumentList::scopedDocuments(state, sources));
    auto& memo = state.readingStatusCountsMemo;
    if (memo && memo->revision == state.documentsRevision && memo->states == *states) return memo->value;
    memo = LibraryCatalogState::ReadingStatusCountsMemo{state.documentsRevision, *states, count(state.documents)};
    return memo->value;
}

std::optional<DocumentReadingState> readingState(const std::string& documentID, const LibraryLocalSources& sources) {
    const auto states = sources.loadStates();
    auto found = states->find(documentID);
    if (found == states->end()) return std::nullopt;
    return found->second;
}

const std::vector<std::pair<std::string, int>>& tagFrequencies(LibraryCatalogState& state,
                                                               const LibraryLocalSources& sources) {
    const std::string locale = sources.currentLocale();
    auto& memo = state.tagFrequencyMemo;
    if (memo && memo->revision == state.documentsRevision && memo->locale == locale) return memo->value;
    std::unordered_map<std::string, int> counts;
    std::vector<std::string> firstSeen;  // a fixed order for ties that still tie
    std::set<std::string> ofDocument;
    for (const auto& d : state.documents) {
        ofDocument.clear();
        ofDocument.insert(d.tags.begin(), d.tags.end());
        ofDocument.insert(d.keywords.begin(), d.keywords.end());
        if (d.readStatus) ofDocument.insert(*d.readStatus);
        for (const auto& tag : ofDocument)
            if (counts[tag]++ == 0) firstSeen.push_back(tag);
    }
    std::vector<std::pair<std::string, int>> list;
    list.reserve(firstSeen.size());
    for (const auto& tag : firstSeen) list.emplace_back(tag, counts[tag]);
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return LocaleText::ascending(a.first, b.first, locale);
    });
    memo = LibraryCatalogState::TagFrequencyMemo{state.documentsRevision, locale, std::move(list)};
    return memo->value;
}

std::vector<LibrarySortOrder> availableSortOrders(LibraryCatalogState& state) {
    std::vector<LibrarySortOrder> orders{LibrarySortOrder::title, LibrarySortOrder::addedNewest,
                                         LibrarySortOrder::yearNewest, LibrarySortOrder::modifiedNewest};
    auto& memo = state.hasCitationCountsMemo;
    if (state.sortOrder != LibrarySortOrder::citationsMost) {
        if (!memo || memo->revision != state.documentsRevision) {
            const bool any = std::any_of(state.documents.begin(), state.documents.end(),
                                         [](const RemoteDocument& d) { return d.citationCount.has_value(); });
            memo = LibraryCatalogState::HasCitationCountsMemo{state.documentsRevision, any};
        }
        if (!memo->value) return orders;
    }
    orders.push_back(LibrarySortOrder::citationsMost);
    return orders;
}

std::vector<RemoteCollection> rootCollections(const LibraryCatalogState& state, const std::string& locale) {
    std::vector<RemoteCollection> roots;
    std::copy_if(state.collections.begin(), state.collections.end(), std::back_inserter(roots), isRoot);
    LibraryDocumentList::sortCollectionsByName(roots, locale);
    return roots;
}

std::vector<RemoteCollection> childCollections(const LibraryCatalogState& state, const std::string& collectionID,
                                               const std::string& locale) {
    std::vector<RemoteCollection> children;
    std::copy_if(state.collections.begin(), state.collections.end(), std::back_inserter(children),
                 [&](const RemoteCollection& c) { return c.parentID && *c.parentID == collectionID; });
    LibraryDocumentList::sortCollectionsByName(children, locale);
    return children;
}

std::vector<TreeEntry> collectionTree(const LibraryCatalogState& state, const std::string& locale) {
    const auto children = childrenByParent(state.collections, locale);
    std::vector<TreeEntry> tree;
    std::unordered_set<std::string> visited;
    // An explicit stack, so that however deep the server nests collections the walk needs no call depth; children
    // go on in reverse so that the first comes off first.
    std::vector<std::pair<const RemoteCollection*, int>> stack;
    const auto roots = rootCollections(state, locale);
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.emplace_back(&*root, 0);
    while (!stack.empty()) {
        auto [collection, depth] = stack.back();
        stack.pop_back();
        if (!visited.insert(collection->id).second) continue;
        tree.push_back(TreeEntry{*collection, depth});
        if (auto found = children.find(collection->id); found != children.end())
            for (auto child = found->second.rbegin(); child != found->second.rend(); ++child)
                stack.emplace_back(*child, depth + 1);
    }
    return tree;
}

SubtreeMembers collectionSubtreeMembers(const LibraryCatalogState& state, const std::string& collectionID) {
    std::unordered_map<std::string, std::vector<std::string>> children;
    for (const auto& c : state.collections)
        if (c.parentID) children[*c.parentID].push_back(c.id);
    SubtreeMembers result;
    std::unordered_set<std::string> visited;
    std::vector<std::string> stack{collectionID};
    while (!stack.empty()) {
        std::string id = std::move(stack.back());
        stack.pop_back();
        if (!visited.insert(id).second) continue;
        if (auto members = state.documentIDsByCollection.find(id); members != state.documentIDsByCollection.end())
            result.documentIDs.insert(members->second.begin(), members->second.end());
        if (auto found = children.find(id); found != children.end())
            stack.insert(stack.end(), found->second.begin(), found->second.end());
    }
    for (const auto& d : state.documents)
        if (d.fileID && result.documentIDs.count(d.id)) result.fileIDs.insert(*d.fileID);
    return result;
}

}  // namespace quillar::LibraryFacets

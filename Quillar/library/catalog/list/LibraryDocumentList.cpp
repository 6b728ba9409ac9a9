#include "Quillar/library/catalog/list/LibraryDocumentList.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/list/LibrarySearchMatcher.h"

namespace quillar::LibraryDocumentList {

namespace {

using Kind = LibraryCollectionFilter::Kind;
using States = LibraryLocalSources::States;

std::shared_ptr<const Documents> share(Documents documents) {
    return std::make_shared<const Documents>(std::move(documents));
}

const DocumentReadingState* stateOf(const States& states, const std::string& id) {
    auto found = states.find(id);
    return found == states.end() ? nullptr : &found->second;
}

// Decides membership of one collection filter for documents of the catalogue; reads the stores it needs once.
class FilterPredicate {
public:
    FilterPredicate(const LibraryCatalogState& state, const LibraryCollectionFilter& filter,
                    const LibraryLocalSources& sources)
        : filter_(filter), state_(state) {
        switch (filter.kind()) {
            case Kind::recentlyAdded: cutoff_ = recentlyAddedCutoff(sources.currentTime()); break;
            case Kind::recentlyRead:
            case Kind::inProgress:
            case Kind::favorites: states_ = sources.loadStates(); break;
            case Kind::unread:
                states_ = sources.loadStates();
                storedFileIds_ = sources.loadStoredFileIds();
                break;
            case Kind::unsorted:
                for (const auto& [id, members] : state.documentIDsByCollection)
                    inSomeCollection_.insert(members.begin(), members.end());
                break;
            case Kind::collection:
                if (auto found = state.documentIDsByCollection.find(filter.collectionName());
                    found != state.documentIDsByCollection.end())
                    members_ = &found->second;
                break;
            default: break;
        }
    }

    bool operator()(const RemoteDocument& d) const {
        switch (filter_.kind()) {
            case Kind::all: return true;
            case Kind::recentlyAdded: return d.created.value_or(distantPast) >= cutoff_;
            case Kind::recentlyRead: {
                const auto* s = stateOf(*states_, d.id);
                return s && s->lastOpenedAt;
            }
            case Kind::unread: {
                const auto* s = stateOf(*states_, d.id);
                const bool unread = !s || s->status() == LibraryReadingStatus::unread;
                return unread && d.fileID && storedFileIds_.count(*d.fileID);
            }
            case Kind::inProgress: {
                const auto* s = stateOf(*states_, d.id);
                return s && s->status() == LibraryReadingStatus::inProgress;
            }
            case Kind::favorites: {
                const auto* s = stateOf(*states_, d.id);
                return s && s->starred;
            }
            case Kind::myPublications: return d.authored;
            case Kind::unsorted: return !inSomeCollection_.count(d.id);
            case Kind::collection: return members_ && members_->count(d.id);
            case Kind::duplicates:
            case Kind::trash: return true;
        }
        return false;
    }

    const States& states() const { return *states_; }

private:
    const LibraryCollectionFilter& filter_;
    const LibraryCatalogState& state_;
    TimePoint cutoff_ = distantPast;
    std::shared_ptr<const States> states_;
    std::set<std::string> storedFileIds_;
    std::unordered_set<std::string> inSomeCollection_;
    const std::set<std::string>* members_ = nullptr;
};

// The views whose documents come from the catalogue in catalogue order and are shown in the chosen sort order:
// their visible list is the sorted catalogue narrowed, since a stable sort narrowed to a subset is the subset
// sorted.
bool narrowsSortedCatalog(Kind kind) {
    switch (kind) {
        case Kind::all:
        case Kind::unread:
        case Kind::favorites:
        case Kind::myPublications:
        case Kind::unsorted:
        case Kind::collection: return true;
        default: return false;
    }
}

TimePoint lastOpened(const States& states, const RemoteDocument& d) {
    const auto* s = stateOf(states, d.id);
    return s && s->lastOpenedAt ? *s->lastOpenedAt : distantPast;
}

void sortByLastOpened(Documents& documents, const States& states) {
    std::stable_sort(documents.begin(), documents.end(), [&](const RemoteDocument& a, const RemoteDocument& b) {
        return lastOpened(states, a) > lastOpened(states, b);
    });
}

void sortByStateUpdate(Documents& documents, const States& states) {
    auto updated = [&](const RemoteDocument& d) {
        const auto* s = stateOf(states, d.id);
        return s ? s->updatedAt : distantPast;
    };
    std::stable_sort(documents.begin(), documents.end(),
                     [&](const RemoteDocument& a, const RemoteDocument& b) { return updated(a) > updated(b); });
}

bool sharesSelectedTag(const RemoteDocument& d, const std::set<std::string>& selected) {
    for (const auto& tag : d.tags)
        if (selected.count(tag)) return true;
    for (const auto& keyword : d.keywords)
        if (selected.count(keyword)) return true;
    return d.readStatus && selected.count(*d.readStatus);
}

// Tags, status and search, in that order, keeping the order of `source`.
// The search weights of the catalogue at its revision in the locale, made when missing or stale.
std::shared_ptr<const LibrarySearchKeys> searchKeys(LibraryCatalogState& state, const std::string& locale) {
    auto& memo = state.searchKeysMemo;
    if (!memo || memo->revision() != state.documentsRevision || memo->locale() != locale)
        memo = std::make_shared<const LibrarySearchKeys>(state.documents, state.documentsRevision, locale);
    return memo;
}

// `fromCatalogue`: the source holds copies of the catalogue's current documents, so their search weights apply.
Documents narrowed(const SharedDocuments& sourceList, LibraryCatalogState& state, const std::string& query,
                   const LibraryLocalSources& sources, const std::string& locale,
                   const std::function<bool(const RemoteDocument&)>& member, bool fromCatalogue) {
    const Documents& source = *sourceList;
    std::shared_ptr<const States> states;
    if (state.readingStatusFilter) states = sources.loadStates();
    std::optional<LibrarySearchMatcher> search;
    const std::vector<const LibrarySearchKeys::Document*>* folded = nullptr;
    if (!query.empty()) {
        auto keys = fromCatalogue ? searchKeys(state, locale) : nullptr;
        search.emplace(query, locale, keys);
        // Looked up once per list rather than once per keystroke and document.
        if (keys && search->hasKeys()) folded = &keys->alignedTo(sourceList);
    }
    // The documents are copied once, into a list of the right size, after every test has run.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto& d = source[i];
        if (member && !member(d)) continue;
        if (!state.selectedTags.empty() && !sharesSelectedTag(d, state.selectedTags)) continue;
        if (states) {
            const auto* s = stateOf(*states, d.id);
            const auto status = s ? s->status() : LibraryReadingStatus::unread;
            if (status != *state.readingStatusFilter) continue;
        }
        if (search && !(folded ? search->matches(d, (*folded)[i]) : search->matches(d))) continue;
        kept.push_back(i);
    }
    Documents out;
    out.reserve(kept.size());
    for (std::size_t i : kept) out.push_back(source[i]);
    return out;
}

}  // namespace

TimePoint recentlyAddedCutoff(TimePoint now) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    if (U_FAILURE(status) || !calendar) return distantPast;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    calendar->setTime(static_cast<UDate>(ms), status);
    calendar->add(UCAL_DATE, -14, status);
    const UDate shifted = calendar->getTime(status);
    if (U_FAILURE(status)) return distantPast;
    // Keep the sub-millisecond part of now, so that "exactly 14 days before" compares equal.
    const auto rest = now.time_since_epoch() - std::chrono::milliseconds(ms);
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::milliseconds(static_cast<std::int64_t>(shifted))) + rest);
}

bool matchesSearch(const RemoteDocument& document, const std::string& query, const std::string& locale) {
    return LibrarySearchMatcher(query, locale).matches(document);
}

void sortByTitle(Documents& documents, const std::string& locale) {
    std::stable_sort(documents.begin(), documents.end(), [&](const RemoteDocument& a, const RemoteDocument& b) {
        return LocaleText::ascending(a.title, b.title, locale);
    });
}

void sortByAdded(Documents& documents) {
    std::stable_sort(documents.begin(), documents.end(), [](const RemoteDocument& a, const RemoteDocument& b) {
        return a.created.value_or(distantPast) > b.created.value_or(distantPast);
    });
}

void sortCollectionsByName(std::vector<RemoteCollection>& collections, const std::string& locale) {
    std::stable_sort(collections.begin(), collections.end(), [&](const RemoteCollection& a, const RemoteCollection& b) {
        return LocaleText::ascending(a.name, b.name, locale);
    });
}

Documents sortDocuments(Documents documents, LibrarySortOrder order, const std::string& locale) {
    auto by = [&](auto before) { std::stable_sort(documents.begin(), documents.end(), before); };
    switch (order) {
        case LibrarySortOrder::title: sortByTitle(documents, locale); break;
        case LibrarySortOrder::addedNewest: sortByAdded(documents); break;
        case LibrarySortOrder::yearNewest:
            by([](const RemoteDocument& a, const RemoteDocument& b) { return a.year.value_or(0) > b.year.value_or(0); });
            break;
        case LibrarySortOrder::modifiedNewest:
            by([](const RemoteDocument& a, const RemoteDocument& b) {
                return a.modified.value_or(distantPast) > b.modified.value_or(distantPast);
            });
            break;
        case LibrarySortOrder::citationsMost:
            by([&](const RemoteDocument& a, const RemoteDocument& b) {
                const std::int64_t ca = a.citationCount ? a.citationCount->count : -1;
                const std::int64_t cb = b.citationCount ? b.citationCount->count : -1;
                if (ca != cb) return ca > cb;
                return LocaleText::ascending(a.title, b.title, locale);
            });
            break;
    }
    return documents;
}

Documents documentsMatchingFilter(const LibraryCatalogState& state, const LibraryCollectionFilter& filter,
                                  const LibraryLocalSources& sources) {
    switch (filter.kind()) {
        case Kind::trash: return state.trashedDocuments;
        case Kind::duplicates: {
            Documents joined;
            for (const auto& group : state.duplicateGroupsCache) joined.insert(joined.end(), group.begin(), group.end());
            return joined;
        }
        default: break;
    }
    FilterPredicate member(state, filter, sources);
    Documents out;
    std::copy_if(state.documents.begin(), state.documents.end(), std::back_inserter(out), std::cref(member));
    if (filter.kind() == Kind::recentlyRead) sortByLastOpened(out, member.states());
    return out;
}

SharedDocuments sortedCatalog(LibraryCatalogState& state, const LibraryLocalSources& sources) {
    const std::string locale = sources.currentLocale();
    auto& memo = state.sortedCatalogMemo;
    if (memo && memo->revision == state.documentsRevision && memo->order == state.sortOrder && memo->locale == locale)
        return memo->value;
    memo = LibraryCatalogState::SortedCatalogMemo{state.documentsRevision, state.sortOrder, locale,
                                                  share(sortDocuments(state.documents, state.sortOrder, locale))};
    return memo->value;
}

SharedDocuments scopedDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources) {
    if (!state.scopedDocumentsMemo)
        state.scopedDocumentsMemo = share(documentsMatchingFilter(state, state.collectionFilter, sources));
    return state.scopedDocumentsMemo;
}

SharedDocuments visibleDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources) {
    const std::string query = trimmingWhitespaceAndNewlines(std::string_view(state.searchQuery));
    const auto& filter = state.collectionFilter;
    const bool narrowing = !state.selectedTags.empty() || state.readingStatusFilter || !query.empty();
    if (filter.kind() == Kind::all && !narrowing) return sortedCatalog(state, sources);
    const std::string locale = sources.currentLocale();

    if (narrowsSortedCatalog(filter.kind())) {
        const auto sorted = sortedCatalog(state, sources);
        if (filter.kind() == Kind::all) return share(narrowed(sorted, state, query, sources, locale, nullptr, true));
        FilterPredicate member(state, filter, sources);
        return share(narrowed(sorted, state, query, sources, locale, std::cref(member), true));
    }

    const auto scoped = scopedDocuments(state, sources);
    const bool fromCatalogue = filter.kind() != Kind::trash && filter.kind() != Kind::duplicates;
    Documents list = narrowing ? narrowed(scoped, state, query, sources, locale, nullptr, fromCatalogue) : *scoped;
    switch (filter.kind()) {
        case Kind::inProgress: sortByStateUpdate(list, *sources.loadStates()); break;
        case Kind::recentlyRead: sortByLastOpened(list, *sources.loadStates()); break;
        case Kind::recentlyAdded: sortByAdded(list); break;
        default: list = sortDocuments(std::move(list), state.sortOrder, locale); break;
    }
    return share(std::move(list));
}

SharedDocuments filteredDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources) {
    if (!state.filteredDocumentsMemo) state.filteredDocumentsMemo = visibleDocuments(state, sources);
    return state.filteredDocumentsMemo;
}

}  // namespace quillar::LibraryDocumentList

#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"

#include "Quillar/foundation/records/Hasher.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

using Kind = LibraryCollectionFilter::Kind;

struct ViewFacts {
    const char* id;
    const char* labelKey;
    const char* symbol;
};

ViewFacts facts(Kind kind) {
    switch (kind) {
        case Kind::collection: return {"collection", "", "folder"};
        case Kind::all: return {"all", "library.filter.all", "books.vertical"};
        case Kind::recentlyAdded: return {"recentlyAdded", "library.filter.recently_added", "clock"};
        case Kind::recentlyRead: return {"recentlyRead", "library.filter.recently_read", "book"};
        case Kind::unread: return {"unread", "library.filter.unread", "envelope.badge"};
        case Kind::inProgress: return {"inProgress", "library.filter.in_progress", "book.pages"};
        case Kind::favorites: return {"favorites", "library.filter.favorites", "star.fill"};
        case Kind::myPublications: return {"myPublications", "library.filter.my_publications", "person.text.rectangle"};
        case Kind::unsorted: return {"unsorted", "library.filter.unsorted", "tray"};
        case Kind::duplicates: return {"duplicates", "library.filter.duplicates", "doc.on.doc"};
        case Kind::trash: return {"trash", "library.filter.trash", "trash"};
    }
    return {"all", "library.filter.all", "books.vertical"};
}

}  // namespace

LibraryCollectionFilter LibraryCollectionFilter::collection(std::string name) {
    LibraryCollectionFilter filter(Kind::collection);
    filter.name_ = std::move(name);
    return filter;
}

const std::array<LibraryCollectionFilter, 10>& LibraryCollectionFilter::fixedViews() {
    static const std::array<LibraryCollectionFilter, 10> views{
        Kind::all,        Kind::recentlyAdded,  Kind::recentlyRead, Kind::unread,     Kind::inProgress,
        Kind::favorites,  Kind::myPublications, Kind::unsorted,     Kind::duplicates, Kind::trash};
    return views;
}

std::string LibraryCollectionFilter::id() const {
    if (kind_ == Kind::collection) return "collection:" + name_;
    return facts(kind_).id;
}

std::string LibraryCollectionFilter::labelKey() const { return facts(kind_).labelKey; }

std::string LibraryCollectionFilter::localizedLabel() const {
    if (kind_ == Kind::collection) return {};
    return L10nCatalog::localizedText(labelKey());
}

std::string LibraryCollectionFilter::systemImage() const { return facts(kind_).symbol; }

bool operator==(const LibraryCollectionFilter& a, const LibraryCollectionFilter& b) {
    return a.kind() == b.kind() && canonicallyEqual(a.collectionName(), b.collectionName());
}

std::size_t hashValue(const LibraryCollectionFilter& filter) {
    Hasher hasher;
    hasher.combine(std::uint64_t(filter.kind()));
    hasher.combine(canonicalForm(filter.collectionName()));
    return hasher.finalize();
}

}  // namespace quillar

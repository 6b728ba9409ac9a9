#pragma once
// What the document list shows: one collection (carried by name) or one of ten fixed views. Two filters are equal
// when they are the same view, or both a collection with the same name (letter case counts).
#include <array>
#include <cstddef>
#include <string>

namespace quillar {

class LibraryCollectionFilter {
public:
    enum class Kind {
        collection,
        all,
        recentlyAdded,
        recentlyRead,
        unread,
        inProgress,
        favorites,
        myPublications,
        unsorted,
        duplicates,
        trash,
    };

    // A fixed view; `Kind::collection` gives the collection with the empty name.
    constexpr LibraryCollectionFilter(Kind kind = Kind::all) : kind_(kind) {}
    static LibraryCollectionFilter collection(std::string name);
    // The ten fixed views in declaration order.
    static const std::array<LibraryCollectionFilter, 10>& fixedViews();

    Kind kind() const { return kind_; }
    // The collection's name; empty for a fixed view.
    const std::string& collectionName() const { return name_; }

    // The sidebar's row identity: "collection:" and the name unchanged, else the view's case name.
    std::string id() const;
    // The view's label; the empty text for a collection (the sidebar shows the collection's own name).
    std::string localizedLabel() const;
    // The catalogue key of the label; empty for a collection.
    std::string labelKey() const;
    // The name of the view's symbol image.
    std::string systemImage() const;

private:
    Kind kind_;
    std::string name_;
};

bool operator==(const LibraryCollectionFilter& a, const LibraryCollectionFilter& b);
std::size_t hashValue(const LibraryCollectionFilter& filter);

}  // namespace quillar

template <>
struct std::hash<quillar::LibraryCollectionFilter> {
    std::size_t operator()(const quillar::LibraryCollectionFilter& filter) const { return hashValue(filter); }
};

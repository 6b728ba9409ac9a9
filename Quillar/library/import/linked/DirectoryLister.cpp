#include "Quillar/library/import/linked/DirectoryLister.h"

#include <algorithm>

namespace quillar {

std::vector<LinkedDirectoryEntry> DirectoryLister::sortedList(const std::vector<std::string>& components) {
    auto entries = list(components);
    sortByName(entries);
    return entries;
}

void DirectoryLister::sortByName(std::vector<LinkedDirectoryEntry>& entries) {
    // UTF-8 compared byte by byte (as unsigned) orders by code point.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LinkedDirectoryEntry& a, const LinkedDirectoryEntry& b) { return a.name < b.name; });
}

}  // namespace quillar

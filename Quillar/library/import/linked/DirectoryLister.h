#pragma once
// Lists folders below a root: the path resolver of linked files walks the linked base folder through one.
#include <string>
#include <vector>

#include "Quillar/library/import/linked/LinkedDirectoryEntry.h"

namespace quillar {

class DirectoryLister {
public:
    virtual ~DirectoryLister() = default;
    // The entries of the folder named by `components` below the root (root first; empty = the root itself), in
    // the order the file system gives them. Throws when the folder cannot be read.
    virtual std::vector<LinkedDirectoryEntry> list(const std::vector<std::string>& components) = 0;
    // The same entries in ascending code-point order of their names. A caching lister sorts each listing once.
    virtual std::vector<LinkedDirectoryEntry> sortedList(const std::vector<std::string>& components);

    static void sortByName(std::vector<LinkedDirectoryEntry>& entries);
};

}  // namespace quillar

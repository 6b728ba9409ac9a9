#pragma once
#include <string>

namespace quillar {

// One entry of a folder listing below the linked base folder. A cloud download placeholder (".name.icloud") is
// listed under the name of the file it stands for.
struct LinkedDirectoryEntry {
    std::string name;
    bool isDirectory = false;
    bool operator==(const LinkedDirectoryEntry&) const = default;
};

}  // namespace quillar

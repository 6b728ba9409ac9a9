#pragma once
// Bibliographic facts of a paper as a lookup found them.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct PaperMetadata {
    std::vector<std::string> authors;      // as the source wrote them
    std::vector<std::string> authorNames;  // display names, when the source gives them apart
    std::optional<int> year;
    std::optional<std::string> title;
    std::optional<std::string> journal;
    std::optional<std::string> doi;

    bool operator==(const PaperMetadata&) const = default;
};

}  // namespace quillar

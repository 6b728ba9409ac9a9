#pragma once
// One creator of a Zozudu item as the library writes it: a type ("author", "editor", …) and either a first and
// last name or a single name.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct ZozuduCreatorWrite {
    std::string creatorType;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> name;

    bool operator==(const ZozuduCreatorWrite&) const = default;

    // An author from a name as people write it: "Last, First" splits at the first comma, "First Middle Last"
    // takes the last word as the last name, one word becomes the single name; a blank name gives none.
    static std::optional<ZozuduCreatorWrite> fromAuthorName(const std::string& authorName);
    // The authors of the names that give one, in order.
    static std::vector<ZozuduCreatorWrite> authors(const std::vector<std::string>& names);
};

}  // namespace quillar

#pragma once
// Added items the user threw away whose deletion failed. Each waits here, in the user defaults, until a later
// catalogue refresh of its account deletes it, so a discarded add does not stay behind in the library. Reading
// never fails: a missing or malformed key reads as none.
#include <optional>
#include <string>
#include <vector>

#include "Platform/defaults/Defaults.h"

namespace quillar {

class OwedAddDiscardStore {
public:
    static constexpr const char* key = "quillar.owedAddDiscards";

    struct Item {
        std::string userID;
        std::string id;  // the item's key
        std::optional<std::string> groupID;

        bool operator==(const Item&) const = default;
    };

    static std::vector<Item> load(const platform::Defaults& defaults = platform::Defaults::standard());
    // Adds the item unless it is recorded already.
    static void record(const Item& item, platform::Defaults& defaults = platform::Defaults::standard());
    static void forget(const Item& item, platform::Defaults& defaults = platform::Defaults::standard());
};

}  // namespace quillar

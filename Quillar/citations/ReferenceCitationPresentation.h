#pragma once
// What the reference card of a clicked citation marker shows: the reference items the marker resolves to, each
// with the library paper it matches when there is one.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct ReferenceCitationPresentation {
    struct Item {
        std::string title;
        std::string detail;                     // authors and year, as the reference list gives them
        std::optional<std::string> documentID;  // the library paper it matches
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items;
    bool operator==(const ReferenceCitationPresentation&) const = default;
};

}  // namespace quillar

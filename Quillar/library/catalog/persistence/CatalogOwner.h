#pragma once
// The account whose catalogue the library model holds; an absent id is a catalogue of no account.
#include <optional>
#include <string>

namespace quillar {

struct CatalogOwner {
    std::optional<std::string> accountID;
    bool operator==(const CatalogOwner&) const = default;
};

}  // namespace quillar

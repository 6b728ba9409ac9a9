#pragma once
// The orders the user can sort the catalogue by. The raw value is the case name.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class LibrarySortOrder { title, addedNewest, yearNewest, modifiedNewest, citationsMost };

// Every case in declaration order.
const std::array<LibrarySortOrder, 5>& allLibrarySortOrders();
std::string_view rawValue(LibrarySortOrder order);
// None for a text that names no case (exact, case-sensitive).
std::optional<LibrarySortOrder> enumFromRawValue(std::type_identity<LibrarySortOrder>, std::string_view raw);
// "library.sort.title", "library.sort.added", "library.sort.year", "library.sort.modified", "library.sort.citations".
std::string labelKey(LibrarySortOrder order);
std::string localizedLabel(LibrarySortOrder order);

}  // namespace quillar

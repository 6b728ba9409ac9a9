#pragma once
// Where the user stands with a paper, as the library's status filter, counts and badges show it.
#include <optional>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class LibraryReadingStatus { unread, inProgress, read };

// "unread", "inProgress", "read".
std::string_view rawValue(LibraryReadingStatus status);
std::optional<LibraryReadingStatus> enumFromRawValue(std::type_identity<LibraryReadingStatus>, std::string_view raw);

}  // namespace quillar

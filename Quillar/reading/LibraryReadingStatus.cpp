#include "Quillar/reading/LibraryReadingStatus.h"

#include <type_traits>

namespace quillar {

std::string_view rawValue(LibraryReadingStatus status) {
    switch (status) {
        case LibraryReadingStatus::unread: return "unread";
        case LibraryReadingStatus::inProgress: return "inProgress";
        case LibraryReadingStatus::read: return "read";
    }
    return "unread";
}

std::optional<LibraryReadingStatus> enumFromRawValue(std::type_identity<LibraryReadingStatus>, std::string_view raw) {
    for (auto status : {LibraryReadingStatus::unread, LibraryReadingStatus::inProgress, LibraryReadingStatus::read})
        if (rawValue(status) == raw) return status;
    return std::nullopt;
}

}  // namespace quillar

#pragma once
// Which columns of the library's split view are shown.
#include <string_view>

namespace quillar {

enum class ColumnVisibility { automatic, all, detailOnly };

// The case's name, as log lines show it.
constexpr std::string_view columnVisibilityName(ColumnVisibility visibility) {
    switch (visibility) {
    case ColumnVisibility::automatic: return "automatic";
    case ColumnVisibility::all: return "all";
    case ColumnVisibility::detailOnly: return "detailOnly";
    }
    return "automatic";
}

// The sidebar toggle: hidden sidebar shows it again, anything else hides it.
inline ColumnVisibility toggleLibraryColumn(ColumnVisibility current) {
    return current == ColumnVisibility::detailOnly ? ColumnVisibility::all : ColumnVisibility::detailOnly;
}

}  // namespace quillar

#pragma once
// Which columns of the library's split view are shown.
namespace quillar {

enum class ColumnVisibility { automatic, all, detailOnly };

// The sidebar toggle: hidden sidebar shows it again, anything else hides it.
inline ColumnVisibility toggleLibraryColumn(ColumnVisibility current) {
    return current == ColumnVisibility::detailOnly ? ColumnVisibility::all : ColumnVisibility::detailOnly;
}

}  // namespace quillar

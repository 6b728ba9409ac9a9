#pragma once
// The one test for the reader's compact layout, asked by the edge strips, the chrome, the tool rail, selection
// translation and reading-mode search. The size class comes from the window's width (compact below 600 points);
// this desktop app never runs on a phone, so no device idiom forces the compact layout.
#include <optional>

#include "Quillar/library/screen/LibraryNavigationPath.h"

namespace quillar {

// True exactly for a compact size class; none or regular gives false.
constexpr bool usesCompactReaderLayout(std::optional<SizeClass> sizeClass) {
    return sizeClass == SizeClass::compact;
}

}  // namespace quillar

#pragma once
// The library window's navigation path: the documents route (in a compact window, the list after the sidebar)
// and the reader route. Both are markers without data, so the path is a list of kinds.
#include <algorithm>
#include <vector>

namespace quillar {

enum class LibraryRoute { documents, reader };

struct LibraryNavigationPath {
    std::vector<LibraryRoute> routes;

    int count() const { return static_cast<int>(routes.size()); }
    bool contains(LibraryRoute route) const { return std::ranges::find(routes, route) != routes.end(); }
    // The screen's key commands act while at most the documents route is on the path.
    bool isInFront() const { return routes.size() < 2; }
    bool operator==(const LibraryNavigationPath&) const = default;
};

// Whether a change of the path or the columns is animated.
enum class NavigationAnimation { animated, none };

// Below 600 points a window lays the library out in one column.
enum class SizeClass { compact, regular };
inline SizeClass sizeClassForWidth(double width) { return width < 600 ? SizeClass::compact : SizeClass::regular; }

}  // namespace quillar

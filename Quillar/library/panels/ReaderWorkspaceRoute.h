#pragma once
// The navigation value that pushes the reader workspace onto the library's path. It has no fields: all values are
// equal, so the path holds the reader at most once when callers check before appending.
#include <cstddef>
#include <functional>

namespace quillar {

struct ReaderWorkspaceRoute {
    bool operator==(const ReaderWorkspaceRoute&) const = default;
};

}  // namespace quillar

template <>
struct std::hash<quillar::ReaderWorkspaceRoute> {
    std::size_t operator()(const quillar::ReaderWorkspaceRoute&) const noexcept { return 0; }
};

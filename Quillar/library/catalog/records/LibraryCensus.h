#pragma once
// The counts of the remote library that the sync details sheet shows; each absent until counted.
#include <cstdint>
#include <optional>

namespace quillar {

struct LibraryCensus {
    std::optional<std::int64_t> topLevelItems;
    std::optional<std::int64_t> standaloneNotes;
    std::optional<std::int64_t> standaloneAttachments;
    std::optional<std::int64_t> collections;
    std::optional<std::int64_t> trashedCollections;
    std::optional<std::int64_t> trashedItems;

    bool operator==(const LibraryCensus&) const = default;
};

}  // namespace quillar

#pragma once
// Why the sidecar write guard refused to replace a paper's stored annotations: the new file would hold none of the
// stored ones, far fewer of them, or the stored file could not be read (so what it holds is unknown and may still be
// recovered). Totals count tombstones: deleting through the interface keeps the record and never trips the guard.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace quillar {

struct WriteRefusal {
    enum class Case { emptyOverwrite, suddenDrop, unreadable };

    Case kind = Case::unreadable;
    std::int64_t storedLive = 0;   // emptyOverwrite: the live annotations of the stored file
    std::int64_t storedTotal = 0;  // suddenDrop
    std::int64_t newTotal = 0;     // suddenDrop

    static WriteRefusal emptyOverwrite(std::int64_t storedLive) { return {Case::emptyOverwrite, storedLive, 0, 0}; }
    static WriteRefusal suddenDrop(std::int64_t storedTotal, std::int64_t newTotal) {
        return {Case::suddenDrop, 0, storedTotal, newTotal};
    }
    static WriteRefusal unreadable() { return {Case::unreadable, 0, 0, 0}; }

    // The guard: `stored` is (total, live) of the stored sidecar, (0, 0) without one, none when it exists but cannot
    // be read; `newTotal` counts every annotation of the file about to be written. Refuses an unreadable stored
    // file, an empty file over a non-empty one, and a drop of more than half from at least four stored (exactly
    // half passes).
    static std::optional<WriteRefusal> assess(const std::optional<std::pair<std::int64_t, std::int64_t>>& stored,
                                              std::int64_t newTotal);

    // "empty_overwrite", "sudden_drop" or "unreadable".
    std::string reasonCode() const;

    bool operator==(const WriteRefusal&) const = default;
};

}  // namespace quillar

#pragma once
// Where the reading-mode ink of a paper is drawn on the current reading layout: the answer of one placement run,
// an immutable value the page ink document keeps under its cache lock. So far the fields the document reads: the
// content version each bucket was placed at, the buckets drawn in their own rows, duplicate strokes, a memo per
// bucket and the counts of the settlement line.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/reading/index/ReadingModeIndex.h"

namespace quillar {

struct ReadingInkPlacementTable {
    // One bucket as the build saw it.
    struct BucketMemo {
        std::map<std::int64_t, std::string> fingerprints;  // stroke index → stroke key

        bool operator==(const BucketMemo&) const = default;
    };

    std::map<std::int64_t, std::uint64_t> epochs;  // bucket → the content version it was placed at
    std::set<std::int64_t> nativeOnly;             // buckets drawn entirely in their own row
    // A stroke skipped as a duplicate → the drawn stroke it duplicates.
    std::map<InkPlacementResolver::Key, InkPlacementResolver::Key> copySources;
    std::map<std::int64_t, BucketMemo> memo;
    std::int64_t unplacedCount = 0;
    std::int64_t drawnCount = 0;
    std::int64_t bucketCount = 0;
    std::map<InkPlacementResolver::Rung, std::int64_t> placedByRung;
    std::map<InkPlacementResolver::Reason, std::int64_t> unplacedByReason;
    std::optional<ReadingModeIndex::DocumentSignature> rowsKey;  // the rows the table was built against

    bool operator==(const ReadingInkPlacementTable&) const = default;
};

}  // namespace quillar

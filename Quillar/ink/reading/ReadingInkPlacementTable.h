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
#include <vector>

#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/reading/index/ReadingModeIndex.h"
#include "Quillar/reading/layout/ReadingCardFrame.h"

namespace quillar {

struct ReadingInkPlacementTable {
    // One bucket as the build saw it.
    struct BucketMemo {
        std::map<std::int64_t, std::string> fingerprints;  // stroke index → stroke key
        std::optional<ReadingCardFrame::FigureRow> storedFigureRow;  // the figure row its card ink was written in

        bool operator==(const BucketMemo&) const = default;
    };

    // One stroke to draw in a block's row.
    struct Entry {
        std::int64_t bucket = 0;
        std::int64_t index = 0;        // position in the bucket's drawing
        std::string fingerprint;       // stroke key; empty when unknown
        std::uint64_t geometry = 0;    // content hash; 0 when unknown
        InkPlacementResolver::Placement placement;

        bool operator==(const Entry&) const = default;
    };

    std::map<InkPlacementResolver::Key, InkPlacementResolver::Placement> placements;
    std::map<std::string, std::vector<Entry>> drawn;  // target block id → strokes to draw there, in build order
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

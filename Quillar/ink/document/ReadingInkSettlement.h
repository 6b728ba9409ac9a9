#pragma once
// What one reading-ink settlement did, in counts: the legacy ink carried over, the bases captured, and how the
// strokes were placed on (or, with placement off, drawn in) the rows of the current reading layout. Reading mode
// writes its one-line summary to the diagnostics log.
#include <cstdint>
#include <map>
#include <string>

#include "Quillar/ink/reading/ReadingInkPlacementTable.h"

namespace quillar {

struct ReadingInkSettlement {
    std::int64_t migratedPages = 0;   // legacy pages handed to the carry-over
    std::int64_t orphanPages = 0;     // of those, the pages whose legacy bucket matched no row
    std::int64_t capturedBases = 0;   // buckets whose stored basis the capture added or changed
    std::int64_t unplacedStrokes = 0;
    std::int64_t drawnStrokes = 0;
    std::map<std::string, std::int64_t> placedByRung;      // by rung code ("P0" … "card"); empty with placement off
    std::map<std::string, std::int64_t> unplacedByReason;  // by reason name; empty with placement off
    std::int64_t buckets = 0;
    bool placementEnabled = true;  // false only when the strokes were counted natively by bucket number

    bool operator==(const ReadingInkSettlement&) const = default;

    // The table's counts under rung codes and reason names; the other fields stay as they are.
    void takeCounts(const ReadingInkPlacementTable& table);

    // "reading ink settled: placement=on buckets=3 drawn=10 [P0=4 P3=6] unplaced=2 [textNotFound=2] bases
    // captured=1 carried=0 orphans=0" (one line); an empty count table prints as "-".
    std::string summary() const;
};

}  // namespace quillar

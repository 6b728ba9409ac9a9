#pragma once
// Two small tables of the cloud backup's deletion of backed-up ink pages, kept in the standard user defaults:
//   owed deletions   file id → page numbers whose backup record must still be deleted but was held back
//                    (an integrity hold, a tripped mass-deletion breaker);
//   deletion window  file id → times of the backup deletions of the last ten minutes, from which the backup judges
//                    whether a paper is losing too many pages at once.
// The ledger holds no policy: the backup decides what to hold back, count and record.
//
// Each table is one data value of plain JSON (page lists ascending without duplicates; dates as seconds since
// 2001-01-01 UTC). A value that does not decode reads as an empty table and is replaced by the next save; a list
// that is empty is never stored. One process-wide lock guards both cached tables and both stored values; a
// read-modify-save operation holds it for its whole length, so two callers never lose each other's change.
// Any thread; nothing throws.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class CloudKitInkDeletionLedger {
public:
    using OwedTable = std::map<std::string, std::vector<std::int64_t>>;
    using WindowTable = std::map<std::string, std::vector<TimePoint>>;

    static constexpr const char* owedKey = "lexomir.cloudkit.inkDeletionsOwed";
    static constexpr const char* windowKey = "lexomir.cloudkit.inkDeletionWindow";
    // A deletion counts as recent for this long.
    static constexpr Duration windowLength = std::chrono::seconds(600);
    // A time further ahead than this is not a deletion of this clock (it stepped back since): neither recent nor
    // kept, so a paper does not stay "losing many pages" until the clock catches up.
    static constexpr Duration futureTolerance = std::chrono::seconds(600);
    static constexpr std::size_t maximumWindowPapers = 500;

    // ---- owed deletions
    static OwedTable owedDeletions();
    // The file ids with pages owed, ascending.
    static std::vector<std::string> owedFileIds();
    // Adds the page to the paper's list; a page already owed writes nothing.
    static void addOwedDeletion(const std::string& fileId, std::int64_t page);
    // Removes the paper's entry and returns its pages ascending; empty, and nothing written, when it had none.
    static std::vector<std::int64_t> takeOwedDeletions(const std::string& fileId);
    static void saveOwedDeletions(OwedTable table);

    // ---- deletion window
    static WindowTable deletionWindow();
    // The paper's deletion times, in stored order, that are recent at `now`.
    static std::vector<TimePoint> recentDeletions(const std::string& fileId, TimePoint now);
    // Records a deletion at `now`; the paper's times that are no longer recent go.
    static void recordDeletion(const std::string& fileId, TimePoint now);
    // Empty lists go; past 500 papers, those with the latest deletions stay.
    static void saveDeletionWindow(WindowTable table);

    // Less than ten minutes old, and not further ahead than the tolerance.
    static bool isRecent(TimePoint time, TimePoint now);

    // Forgets both cached tables, so the next load reads the defaults again (after a test replaced them).
    static void resetCachesForTesting();
};

}  // namespace quillar

#pragma once
// The ink pages that still owe a cloud backup, under "lexomir.cloudkit.pendingInkBackups": ink page key (the
// backup document id, "|" and the page index in decimal) → the newest change of that page the cloud has not seen.
// The page ink documents mark a page when they queue it (and trim the table to 4000); uploads clear it. No entry
// holds payload data: the backup rebuilds an upload from the paper's files. Any thread; nothing throws.
#include <cstdint>
#include <map>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/sync/QuillarDefaultsBackedTable.h"

namespace quillar {

class QuillarCloudPendingInkLedger {
public:
    struct Entry {
        std::string documentId;  // the backup document id, as the first part of the key
        std::string fileId;
        std::int64_t pageIndex = 0;
        TimePoint updatedAt{};
        bool operator==(const Entry&) const = default;
    };
    using Table = std::map<std::string, Entry>;

    static constexpr const char* defaultsKey = "lexomir.cloudkit.pendingInkBackups";
    static constexpr std::size_t maximumEntries = 4000;

    // "<document id>|<page>"; a document id holding a bar goes in unchanged.
    static std::string key(const std::string& documentId, std::int64_t pageIndex);

    static Table load();
    static void save(Table table);
    // At most `limit` entries, the most recently updated (ties: the earlier key stays). Reads and writes nothing.
    static Table trim(Table table, std::size_t limit);
    // Sets the page's entry (replacing any), trims the table to the maximum and saves it, in one step.
    static void markPending(const Entry& entry);
    // Drops the page's entry whatever its time; nothing is written when it has none.
    static void clear(const std::string& documentId, std::int64_t pageIndex);
    // After an upload of the change stamped `uploadedAt`: drops the entry unless a newer change was marked since.
    static void clearIfNotNewer(const std::string& documentId, std::int64_t pageIndex, TimePoint uploadedAt);

    static QuillarDefaultsBackedTable<Entry>& table();
};

}  // namespace quillar

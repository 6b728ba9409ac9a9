#pragma once
// Which papers still owe an annotation backup: one entry per backup document id with the paper's file id and the
// time of its newest change not yet backed up. Kept in the user defaults under
// "lexomir.cloudkit.pendingAnnotationBackups" so that owed backups survive a restart; the controller rebuilds each
// upload from the paper's files. Any thread.
#include <map>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/sync/QuillarDefaultsBackedTable.h"

namespace quillar {

class QuillarCloudPendingBackupLedger {
public:
    static constexpr const char* defaultsKey = "lexomir.cloudkit.pendingAnnotationBackups";

    struct Entry {
        std::string fileId;
        TimePoint updatedAt{};
        bool operator==(const Entry&) const = default;
    };
    using Table = std::map<std::string, Entry>;

    static Table load();
    // The paper's annotations changed at `updatedAt` and owe a backup; replaces any earlier entry, also a later
    // one. Nothing for an empty document id.
    static void markPending(const std::string& documentId, const std::string& fileId, TimePoint updatedAt);
    // After an upload of the change stamped `uploadedAt` went through: drops the entry unless a newer change was
    // marked meanwhile.
    static void clearIfNotNewer(const std::string& documentId, TimePoint uploadedAt);
    // Drops the entry whatever its time.
    static void clear(const std::string& documentId);
    // The process-wide table under the defaults key.
    static QuillarDefaultsBackedTable<Entry>& table();
};

}  // namespace quillar

#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"

#include "Quillar/sync/QuillarDefaultsBackedTableCoding.h"

namespace quillar {

constexpr auto recordFields(std::type_identity<QuillarCloudPendingBackupLedger::Entry>) {
    using R = QuillarCloudPendingBackupLedger::Entry;
    return std::tuple{recordField("fileId", &R::fileId), recordField<ReferenceDateCoding>("updatedAt", &R::updatedAt)};
}

QuillarDefaultsBackedTable<QuillarCloudPendingBackupLedger::Entry>& QuillarCloudPendingBackupLedger::table() {
    static QuillarDefaultsBackedTable<Entry> shared(defaultsKey, defaultsTableRecordCoding<Entry>(defaultsKey));
    return shared;
}

QuillarCloudPendingBackupLedger::Table QuillarCloudPendingBackupLedger::load() { return table().load(); }

void QuillarCloudPendingBackupLedger::markPending(const std::string& documentId, const std::string& fileId,
                                                  TimePoint updatedAt) {
    if (documentId.empty()) return;
    table().update([&](Table& entries) {
        entries[documentId] = Entry{fileId, updatedAt};  // also over a later entry
        return true;
    });
}

void QuillarCloudPendingBackupLedger::clearIfNotNewer(const std::string& documentId, TimePoint uploadedAt) {
    table().update([&](Table& entries) {
        auto found = entries.find(documentId);
        if (found == entries.end() || found->second.updatedAt > uploadedAt) return false;
        entries.erase(found);
        return true;
    });
}

void QuillarCloudPendingBackupLedger::clear(const std::string& documentId) {
    table().update([&](Table& entries) { return entries.erase(documentId) > 0; });
}

}  // namespace quillar

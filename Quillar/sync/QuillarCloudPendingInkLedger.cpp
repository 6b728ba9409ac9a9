#include "Quillar/sync/QuillarCloudPendingInkLedger.h"

#include <algorithm>
#include <vector>

#include "Quillar/sync/QuillarDefaultsBackedTableCoding.h"

namespace quillar {

constexpr auto recordFields(std::type_identity<QuillarCloudPendingInkLedger::Entry>) {
    using R = QuillarCloudPendingInkLedger::Entry;
    return std::tuple{recordField("documentId", &R::documentId), recordField("fileId", &R::fileId),
                      recordField("pageIndex", &R::pageIndex),
                      recordField<ReferenceDateCoding>("updatedAt", &R::updatedAt)};
}

QuillarDefaultsBackedTable<QuillarCloudPendingInkLedger::Entry>& QuillarCloudPendingInkLedger::table() {
    static QuillarDefaultsBackedTable<Entry> shared(defaultsKey, defaultsTableRecordCoding<Entry>(defaultsKey));
    return shared;
}

std::string QuillarCloudPendingInkLedger::key(const std::string& documentId, std::int64_t pageIndex) {
    return documentId + "|" + std::to_string(pageIndex);
}

QuillarCloudPendingInkLedger::Table QuillarCloudPendingInkLedger::load() { return table().load(); }

void QuillarCloudPendingInkLedger::save(Table entries) { table().save(std::move(entries)); }

QuillarCloudPendingInkLedger::Table QuillarCloudPendingInkLedger::trim(Table entries, std::size_t limit) {
    if (entries.size() <= limit) return entries;
    std::vector<std::pair<std::string, Entry>> sorted(std::make_move_iterator(entries.begin()),
                                                      std::make_move_iterator(entries.end()));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.updatedAt > b.second.updatedAt; });
    sorted.resize(limit);
    return {std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end())};
}

void QuillarCloudPendingInkLedger::markPending(const Entry& entry) {
    table().update([&](Table& entries) {
        entries[key(entry.documentId, entry.pageIndex)] = entry;
        entries = trim(std::move(entries), maximumEntries);
        return true;
    });
}

void QuillarCloudPendingInkLedger::clear(const std::string& documentId, std::int64_t pageIndex) {
    table().update([&](Table& entries) { return entries.erase(key(documentId, pageIndex)) > 0; });
}

void QuillarCloudPendingInkLedger::clearIfNotNewer(const std::string& documentId, std::int64_t pageIndex,
                                                   TimePoint uploadedAt) {
    table().update([&](Table& entries) {
        auto found = entries.find(key(documentId, pageIndex));
        if (found == entries.end() || found->second.updatedAt > uploadedAt) return false;
        entries.erase(found);
        return true;
    });
}

}  // namespace quillar

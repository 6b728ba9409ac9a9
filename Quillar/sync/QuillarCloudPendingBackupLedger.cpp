#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/defaults/Defaults.h"

namespace quillar {

namespace {

using Entry = QuillarCloudPendingBackupLedger::Entry;
using Table = std::map<std::string, Entry>;

// Dates are stored as seconds since 2001-01-01 UTC, the reference date of the stored form.
constexpr double referenceDateSeconds = 978307200;

double storedDate(TimePoint t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count() - referenceDateSeconds;
}

TimePoint dateFromStored(double seconds) {
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds + referenceDateSeconds)));
}

// The table as one JSON object under the defaults key, cached after the first read; a value that does not decode
// whole reads as an empty table.
class PendingTable {
public:
    Table load() {
        std::lock_guard lock(mutex_);
        if (cache_) return *cache_;
        Table table;
        try {
            if (auto data = platform::Defaults::standard().dataForKey(QuillarCloudPendingBackupLedger::defaultsKey)) {
                const auto json = nlohmann::json::parse(data->bytes.begin(), data->bytes.end());
                for (const auto& [key, value] : json.items())
                    table[key] = Entry{value.at("fileId").get<std::string>(),
                                       dateFromStored(value.at("updatedAt").get<double>())};
            }
        } catch (const std::exception&) {
            table.clear();
        }
        cache_ = table;
        return table;
    }

    void save(const Table& table) {
        std::lock_guard lock(mutex_);
        cache_ = table;
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, entry] : table)
            json[key] = {{"fileId", entry.fileId}, {"updatedAt", storedDate(entry.updatedAt)}};
        std::string text;
        try {
            text = json.dump();
        } catch (const std::exception&) {
            return;  // the cache goes on with the new content; the defaults keep the previous value
        }
        platform::Defaults::standard().set(QuillarCloudPendingBackupLedger::defaultsKey,
                                           platform::PropertyData{{text.begin(), text.end()}});
    }

    void resetCache() {
        std::lock_guard lock(mutex_);
        cache_.reset();
    }

private:
    std::mutex mutex_;
    std::optional<Table> cache_;
};

PendingTable& table() {
    static PendingTable* shared = new PendingTable;  // lives until the process ends
    return *shared;
}

}  // namespace

void QuillarCloudPendingBackupLedger::resetCacheForTesting() { table().resetCache(); }

std::map<std::string, Entry> QuillarCloudPendingBackupLedger::load() { return table().load(); }

void QuillarCloudPendingBackupLedger::markPending(const std::string& documentId, const std::string& fileId,
                                                  TimePoint updatedAt) {
    if (documentId.empty()) return;
    Table entries = table().load();
    entries[documentId] = Entry{fileId, updatedAt};
    table().save(entries);
}

void QuillarCloudPendingBackupLedger::clearIfNotNewer(const std::string& documentId, TimePoint uploadedAt) {
    const Table entries = table().load();
    auto found = entries.find(documentId);
    if (found == entries.end() || found->second.updatedAt > uploadedAt) return;
    Table fresh = table().load();
    fresh.erase(documentId);
    table().save(fresh);
}

void QuillarCloudPendingBackupLedger::clear(const std::string& documentId) {
    if (!table().load().contains(documentId)) return;
    Table fresh = table().load();
    fresh.erase(documentId);
    table().save(fresh);
}

}  // namespace quillar

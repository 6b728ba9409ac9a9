#pragma once
// A small bookkeeping table of the cloud backup that survives a restart: text keys to entries, stored as one JSON
// object (a member per key, each entry an object of its fields) in one data value of the standard user defaults.
// One instance per ledger, made once for the process and never copied.
//
// The first load reads the defaults; from then on the cache is the truth for the rest of the process (a change
// made by anything else under the same key is not seen, and is overwritten by the next save). A value that is
// missing, not data, or does not decode in full loads as an empty table; every save writes the whole table at once
// (an empty one as {}). A failed encode keeps the defaults as they were while the cache takes the new content.
//
// The lock covers each load and save, and `update` holds it from its load to its save, so a read-modify-write
// made through it never loses a change made at the same time on another thread. Any thread; nothing throws.
//
// The JSON form of the entries comes from the ledger (QuillarDefaultsBackedTableCoding.h builds it from the
// entry's record fields), so this header stays free of the JSON library.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/defaults/Defaults.h"

namespace quillar {

template <class Entry>
class QuillarDefaultsBackedTable {
public:
    using Table = std::map<std::string, Entry>;
    struct Coding {
        // None when the bytes are not a table of entries.
        std::function<std::optional<Table>(const std::vector<std::uint8_t>& bytes)> decode;
        // None when the table cannot be encoded.
        std::function<std::optional<std::string>(const Table& table)> encode;
    };

    QuillarDefaultsBackedTable(std::string defaultsKey, Coding coding)
        : defaultsKey_(std::move(defaultsKey)), coding_(std::move(coding)) {}
    QuillarDefaultsBackedTable(const QuillarDefaultsBackedTable&) = delete;
    QuillarDefaultsBackedTable& operator=(const QuillarDefaultsBackedTable&) = delete;

    const std::string& defaultsKey() const { return defaultsKey_; }

    Table load() {
        std::lock_guard lock(mutex_);
        return loadLocked();
    }

    void save(Table table) {
        std::lock_guard lock(mutex_);
        saveLocked(std::move(table));
    }

    // Loads, lets `change` edit the table and saves it when `change` answers true, all under the lock.
    template <class Change>
    bool update(Change&& change) {
        std::lock_guard lock(mutex_);
        Table table = loadLocked();
        if (!change(table)) return false;
        saveLocked(std::move(table));
        return true;
    }

    // Forgets the cache, so the next load reads the defaults again (after a test replaced them).
    void resetCacheForTesting() {
        std::lock_guard lock(mutex_);
        cache_.reset();
    }

private:
    Table loadLocked() {
        if (cache_) return *cache_;
        Table table;
        if (auto data = platform::Defaults::standard().dataForKey(defaultsKey_))
            if (auto decoded = coding_.decode(data->bytes)) table = std::move(*decoded);
        cache_ = table;
        return table;
    }

    void saveLocked(Table table) {
        auto bytes = coding_.encode(table);
        cache_ = std::move(table);
        if (!bytes) return;
        platform::Defaults::standard().set(
            defaultsKey_, platform::PropertyData{std::vector<std::uint8_t>(bytes->begin(), bytes->end())});
    }

    const std::string defaultsKey_;
    const Coding coding_;
    std::mutex mutex_;
    std::optional<Table> cache_;
};

}  // namespace quillar

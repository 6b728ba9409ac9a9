#include "Quillar/ink/storage/CloudKitInkDeletionLedger.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

namespace {

// Both tables together stay far below this (500 papers in the window); anything larger is not one of them.
constexpr std::size_t maximumStoredBytes = 8 << 20;

struct LedgerState {
    std::mutex mutex;
    std::optional<CloudKitInkDeletionLedger::OwedTable> owed;
    std::optional<CloudKitInkDeletionLedger::WindowTable> window;
};

LedgerState& state() {
    static LedgerState ledger;
    return ledger;
}

// The stored JSON object of a table, or none (logged) when the value is missing or unreadable.
std::optional<JSON> storedObject(const char* key) {
    auto data = platform::Defaults::standard().dataForKey(key);
    if (!data) return std::nullopt;
    try {
        if (data->bytes.size() > maximumStoredBytes) throw std::length_error("too large");
        auto json = JSON::parse(data->bytes.begin(), data->bytes.end());
        if (!json.is_object()) throw std::invalid_argument("not an object");
        return json;
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("ink", std::string("deletion ledger ") + key, error.what());
        return std::nullopt;
    }
}

CloudKitInkDeletionLedger::OwedTable loadOwedLocked(LedgerState& s) {
    if (s.owed) return *s.owed;
    CloudKitInkDeletionLedger::OwedTable table;
    if (auto json = storedObject(CloudKitInkDeletionLedger::owedKey)) {
        try {
            for (const auto& [fileId, pages] : json->items()) {
                if (!pages.is_array()) throw std::invalid_argument(fileId + ": not a list");
                auto& list = table[fileId];
                for (const auto& page : pages) {
                    if (!page.is_number_integer()) throw std::invalid_argument(fileId + ": not a page number");
                    list.push_back(page.get<std::int64_t>());
                }
            }
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("ink", std::string("deletion ledger ") + CloudKitInkDeletionLedger::owedKey,
                                          error.what());
            table.clear();
        }
    }
    s.owed = table;
    return table;
}

CloudKitInkDeletionLedger::WindowTable loadWindowLocked(LedgerState& s) {
    if (s.window) return *s.window;
    CloudKitInkDeletionLedger::WindowTable table;
    if (auto json = storedObject(CloudKitInkDeletionLedger::windowKey)) {
        try {
            for (const auto& [fileId, times] : json->items()) {
                if (!times.is_array()) throw std::invalid_argument(fileId + ": not a list");
                auto& list = table[fileId];
                for (const auto& time : times) {
                    TimePoint value{};
                    ReferenceDateCoding::decode(time, value, CodingPath());
                    list.push_back(value);
                }
            }
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("ink", std::string("deletion ledger ") + CloudKitInkDeletionLedger::windowKey,
                                          error.what());
            table.clear();
        }
    }
    s.window = table;
    return table;
}

void store(const char* key, const std::string& bytes) {
    platform::Defaults::standard().set(key, platform::PropertyData{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

// Empty lists are dropped by the callers first.
void saveOwedLocked(LedgerState& s, CloudKitInkDeletionLedger::OwedTable table) {
    s.owed = table;
    std::string bytes;
    try {
        OrderedJSON json = OrderedJSON::object();
        for (const auto& [fileId, pages] : table) json[fileId] = pages;
        bytes = json.dump();
    } catch (const std::exception& error) {
        // The cache goes on with the new table; the defaults keep the old value.
        DiagnosticsLog::appendFailure("ink", "deletion ledger encode", error.what());
        return;
    }
    store(CloudKitInkDeletionLedger::owedKey, bytes);
}

void saveWindowLocked(LedgerState& s, CloudKitInkDeletionLedger::WindowTable table) {
    s.window = table;
    std::string bytes;
    try {
        OrderedJSON json = OrderedJSON::object();
        for (const auto& [fileId, times] : table) {
            OrderedJSON list = OrderedJSON::array();
            for (auto time : times) list.push_back(ReferenceDateCoding::encode(time, CodingPath()));
            json[fileId] = std::move(list);
        }
        bytes = json.dump();
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("ink", "deletion ledger encode", error.what());
        return;
    }
    store(CloudKitInkDeletionLedger::windowKey, bytes);
}

template <class Table>
void dropEmptyLists(Table& table) {
    std::erase_if(table, [](const auto& entry) { return entry.second.empty(); });
}

CloudKitInkDeletionLedger::WindowTable boundedWindow(CloudKitInkDeletionLedger::WindowTable table) {
    dropEmptyLists(table);
    if (table.size() <= CloudKitInkDeletionLedger::maximumWindowPapers) return table;
    using Entry = std::pair<std::string, std::vector<TimePoint>>;
    std::vector<Entry> entries(std::make_move_iterator(table.begin()), std::make_move_iterator(table.end()));
    auto latest = [](const Entry& entry) { return *std::max_element(entry.second.begin(), entry.second.end()); };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return latest(a) > latest(b); });
    entries.resize(CloudKitInkDeletionLedger::maximumWindowPapers);
    return {std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end())};
}

}  // namespace

bool CloudKitInkDeletionLedger::isRecent(TimePoint time, TimePoint now) {
    if (time > now) return time - now <= futureTolerance;
    return now - time < windowLength;
}

// ---- owed deletions

CloudKitInkDeletionLedger::OwedTable CloudKitInkDeletionLedger::owedDeletions() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return loadOwedLocked(s);
}

std::vector<std::string> CloudKitInkDeletionLedger::owedFileIds() {
    std::vector<std::string> ids;
    for (const auto& [fileId, pages] : owedDeletions())
        if (!pages.empty()) ids.push_back(fileId);
    return ids;  // the table is ordered by file id
}

void CloudKitInkDeletionLedger::addOwedDeletion(const std::string& fileId, std::int64_t page) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto table = loadOwedLocked(s);
    auto& stored = table[fileId];
    std::set<std::int64_t> pages(stored.begin(), stored.end());
    if (!pages.insert(page).second) return;
    stored.assign(pages.begin(), pages.end());
    dropEmptyLists(table);
    saveOwedLocked(s, std::move(table));
}

std::vector<std::int64_t> CloudKitInkDeletionLedger::takeOwedDeletions(const std::string& fileId) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto table = loadOwedLocked(s);
    auto found = table.find(fileId);
    if (found == table.end()) return {};
    auto pages = std::move(found->second);
    table.erase(found);
    dropEmptyLists(table);
    saveOwedLocked(s, std::move(table));
    std::sort(pages.begin(), pages.end());
    return pages;
}

void CloudKitInkDeletionLedger::saveOwedDeletions(OwedTable table) {
    dropEmptyLists(table);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    saveOwedLocked(s, std::move(table));
}

// ---- deletion window

CloudKitInkDeletionLedger::WindowTable CloudKitInkDeletionLedger::deletionWindow() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return loadWindowLocked(s);
}

std::vector<TimePoint> CloudKitInkDeletionLedger::recentDeletions(const std::string& fileId, TimePoint now) {
    const auto table = deletionWindow();
    std::vector<TimePoint> recent;
    if (auto found = table.find(fileId); found != table.end())
        for (auto time : found->second)
            if (isRecent(time, now)) recent.push_back(time);
    return recent;
}

void CloudKitInkDeletionLedger::recordDeletion(const std::string& fileId, TimePoint now) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto table = loadWindowLocked(s);
    auto& times = table[fileId];
    std::erase_if(times, [&](TimePoint time) { return !isRecent(time, now); });
    times.push_back(now);
    saveWindowLocked(s, boundedWindow(std::move(table)));
}

void CloudKitInkDeletionLedger::saveDeletionWindow(WindowTable table) {
    table = boundedWindow(std::move(table));
    auto& s = state();
    std::lock_guard lock(s.mutex);
    saveWindowLocked(s, std::move(table));
}

void CloudKitInkDeletionLedger::resetCachesForTesting() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.owed.reset();
    s.window.reset();
}

}  // namespace quillar

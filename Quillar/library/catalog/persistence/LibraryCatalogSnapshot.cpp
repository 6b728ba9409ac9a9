#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"

#include <mutex>
#include <system_error>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/records/ISO8601UTCDateCoding.h"
#include "Quillar/foundation/records/JSONSolidusEscaping.h"

namespace quillar {

namespace {

// A catalogue of a hundred thousand papers stays far below this.
constexpr std::size_t maximumFileBytes = std::size_t(1) << 30;

using FileTime = std::filesystem::file_time_type;

struct ReadCacheEntry {
    std::filesystem::path path;
    std::optional<FileTime> mtime;
    std::optional<LibraryCatalogSnapshot> snapshot;
};

struct LookupCacheEntry {
    std::filesystem::path path;  // the catalogue the tables were built from
    TimePoint at;
    LibraryCatalogSnapshot::LookupTables tables;
};

std::mutex readCacheLock;
std::optional<ReadCacheEntry> readCache;
std::mutex lookupCacheLock;
std::optional<LookupCacheEntry> lookupCache;

std::optional<FileTime> modificationTime(const std::filesystem::path& path) {
    std::error_code error;
    auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

// ---- encoding: sorted keys at every level

JSON sorted(const OrderedJSON& value) {
    if (value.is_object()) {
        JSON object = JSON::object();
        for (const auto& [key, element] : value.items()) object[key] = sorted(element);
        return object;
    }
    if (value.is_array()) {
        JSON array = JSON::array();
        for (const auto& element : value) array.push_back(sorted(element));
        return array;
    }
    switch (value.type()) {
        case OrderedJSON::value_t::string: return value.get_ref<const std::string&>();
        case OrderedJSON::value_t::boolean: return value.get<bool>();
        case OrderedJSON::value_t::number_integer: return value.get<std::int64_t>();
        case OrderedJSON::value_t::number_unsigned: return value.get<std::uint64_t>();
        case OrderedJSON::value_t::number_float: return value.get<double>();
        default: return nullptr;
    }
}

template <class R>
JSON encodeList(const std::vector<R>& records, const char* key) {
    CodingPath root;
    auto path = root.child(key);
    JSON array = JSON::array();
    for (std::size_t i = 0; i < records.size(); ++i) array.push_back(sorted(encodeRecordValue(records[i], path.element(i))));
    return array;
}

// ---- decoding

template <class R>
std::vector<R> decodeList(const JSON& object, const char* key, const CodingPath& root) {
    std::vector<R> records;
    decodeRecordValue(requiredMember(object, key, root), records, root.child(key));
    return records;
}

std::optional<LibraryCatalogSnapshot> readSnapshot(const std::filesystem::path& path) {
    try {
        auto bytes = platform::readFileIfExists(path, maximumFileBytes);
        if (!bytes) return std::nullopt;
        auto snapshot = LibraryCatalogSnapshot::decode(*bytes);
        if (snapshot.schemaVersion != LibraryCatalogSnapshot::currentSchemaVersion) return std::nullopt;
        snapshot.normalize();
        return snapshot;
    } catch (const std::exception&) {
        return std::nullopt;  // unreadable reads as no catalogue
    }
}

std::optional<LibraryCatalogSnapshot> loadCached(const std::filesystem::path& path) {
    const auto mtime = modificationTime(path);
    {
        std::lock_guard lock(readCacheLock);
        if (readCache && readCache->path == path && readCache->mtime == mtime) return readCache->snapshot;
    }
    auto snapshot = readSnapshot(path);
    std::lock_guard lock(readCacheLock);
    readCache = ReadCacheEntry{path, mtime, snapshot};
    return snapshot;
}

std::filesystem::path activeFile() { return AccountDataRoot::activeRoot() / LibraryCatalogSnapshot::fileName; }

LibraryCatalogSnapshot::LookupTables buildTables(const std::optional<LibraryCatalogSnapshot>& snapshot) {
    auto byFileId = std::make_shared<LibraryCatalogSnapshot::LookupTables::Table>();
    auto byItemId = std::make_shared<LibraryCatalogSnapshot::LookupTables::Table>();
    if (snapshot) {
        for (const auto& document : snapshot->documents) {
            (*byItemId)[document.id] = document;
            if (document.fileID) (*byFileId)[*document.fileID] = document;
        }
    }
    return {std::move(byFileId), std::move(byItemId)};
}

void clearLookupCache() {
    std::lock_guard lock(lookupCacheLock);
    lookupCache.reset();
}

}  // namespace

void LibraryCatalogSnapshot::normalize() {
    for (const auto& collection : collections) documentIDsByCollection.try_emplace(collection.id);
}

std::string LibraryCatalogSnapshot::encode(const LibraryCatalogSnapshot& snapshot) {
    JSON root = JSON::object();
    root["schemaVersion"] = snapshot.schemaVersion;
    root["scopeKey"] = snapshot.scopeKey;
    root["syncedAt"] = sorted(ISO8601UTCDateCoding::encode(snapshot.syncedAt, CodingPath().child("syncedAt")));
    root["documents"] = encodeList(snapshot.documents, "documents");
    root["collections"] = encodeList(snapshot.collections, "collections");
    root["groups"] = encodeList(snapshot.groups, "groups");
    JSON membership = JSON::object();
    for (const auto& [collection, ids] : snapshot.documentIDsByCollection) membership[collection] = ids;
    root["documentIDsByCollection"] = std::move(membership);
    if (snapshot.libraryVersion) root["libraryVersion"] = *snapshot.libraryVersion;
    try {
        return escapingSolidus(root.dump(-1, ' ', false, JSON::error_handler_t::strict));
    } catch (const JSON::exception&) {
        throwCodingError(RecordCodingError::Code::wrongType, CodingPath());  // a text that is not UTF-8
    }
}

LibraryCatalogSnapshot LibraryCatalogSnapshot::decode(std::string_view bytes) {
    const JSON json = parseRecordJSON(bytes);
    const CodingPath root;
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, root);
    LibraryCatalogSnapshot snapshot;
    decodeRecordValue(requiredMember(json, "schemaVersion", root), snapshot.schemaVersion, root.child("schemaVersion"));
    decodeRecordValue(requiredMember(json, "scopeKey", root), snapshot.scopeKey, root.child("scopeKey"));
    ISO8601UTCDateCoding::decode(requiredMember(json, "syncedAt", root), snapshot.syncedAt, root.child("syncedAt"));
    snapshot.documents = decodeList<RemoteDocument>(json, "documents", root);
    snapshot.collections = decodeList<RemoteCollection>(json, "collections", root);
    snapshot.groups = decodeList<RemoteGroup>(json, "groups", root);
    const auto membershipPath = root.child("documentIDsByCollection");
    const JSON& membership = requiredMember(json, "documentIDsByCollection", root);
    if (!membership.is_object()) throwCodingError(RecordCodingError::Code::wrongType, membershipPath);
    for (const auto& [collection, ids] : membership.items()) {
        std::vector<std::string> list;
        decodeRecordValue(ids, list, membershipPath.child(collection));
        snapshot.documentIDsByCollection.emplace(collection, std::move(list));
    }
    if (auto found = json.find("libraryVersion"); found != json.end() && !found->is_null()) {
        std::int64_t version = 0;
        decodeRecordValue(*found, version, root.child("libraryVersion"));
        snapshot.libraryVersion = version;
    }
    return snapshot;
}

std::filesystem::path LibraryCatalogSnapshot::fileURL(const std::optional<std::string>& accountID) {
    return AccountDataRoot::root(accountID) / fileName;
}

std::optional<LibraryCatalogSnapshot> LibraryCatalogSnapshot::loadActive() { return loadCached(activeFile()); }

void LibraryCatalogSnapshot::loadActiveInBackground(std::function<void(std::optional<LibraryCatalogSnapshot>)> onMain) {
    static SerialQueue reader("quillar.catalog.read");
    reader.async([onMain = std::move(onMain)] {
        auto snapshot = std::make_shared<std::optional<LibraryCatalogSnapshot>>(loadActive());
        MainQueue::shared().post([onMain, snapshot] { onMain(std::move(*snapshot)); });
    });
}

LibraryCatalogSnapshot::LookupTables LibraryCatalogSnapshot::lookupTables() {
    const auto path = activeFile();
    const auto now = Clock::shared().now();
    std::lock_guard lock(lookupCacheLock);
    // Tables built from another account's catalogue never answer for this one.
    if (lookupCache && lookupCache->path == path && now - lookupCache->at < lookupLifetime) return lookupCache->tables;
    auto tables = buildTables(loadCached(path));
    lookupCache = LookupCacheEntry{path, now, tables};
    return tables;
}

std::optional<RemoteDocument> LibraryCatalogSnapshot::storedDocument(const std::string& fileID,
                                                                     const std::optional<std::string>& itemID) {
    const auto tables = lookupTables();
    if (auto found = tables.byFileId->find(fileID); found != tables.byFileId->end()) return found->second;
    if (itemID) {
        if (auto found = tables.byItemId->find(*itemID); found != tables.byItemId->end()) return found->second;
    }
    return std::nullopt;
}

void LibraryCatalogSnapshot::write(const LibraryCatalogSnapshot& snapshot, const std::optional<std::string>& accountID) {
    // The lookup tables are rebuilt after every attempt, whatever its outcome.
    struct ClearLookupAtEnd {
        ~ClearLookupAtEnd() { clearLookupCache(); }
    } clearAtEnd;
    const auto path = fileURL(accountID);
    const std::string bytes = encode(snapshot);
    {
        std::lock_guard rootLock(AccountDataRoot::dataRootLock());
        // Checked directly under the lock: a write in flight must not bring back a removed account's folder.
        if (accountID && !accountID->empty() && AccountDataRoot::removedAccountIDs().count(*accountID)) return;
        AccountDataRoot::ensureDirectory(path.parent_path());
        platform::writeFileAtomically(path, bytes);
    }
    std::optional<LibraryCatalogSnapshot> written;
    try {
        written = decode(bytes);
        written->normalize();
    } catch (const RecordCodingError&) {
        written.reset();
    }
    const auto mtime = modificationTime(path);
    std::lock_guard lock(readCacheLock);
    if (written)
        readCache = ReadCacheEntry{path, mtime, std::move(written)};
    else
        readCache.reset();
}

void LibraryCatalogSnapshot::resetCachesForTesting() {
    {
        std::lock_guard lock(readCacheLock);
        readCache.reset();
    }
    clearLookupCache();
}

}  // namespace quillar

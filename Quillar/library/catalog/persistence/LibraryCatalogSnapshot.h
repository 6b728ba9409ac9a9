#pragma once
// The stored copy of an account's library catalogue ("library-catalog.json" in the account's data root), so the
// library shows at once at the next start, and any part of the system can find a stored document by file id or item
// id without the library model. Reads and writes are safe from any thread; reading never creates a folder.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/catalog/records/RemoteGroup.h"

namespace quillar {

struct LibraryCatalogSnapshot {
    static constexpr std::int64_t currentSchemaVersion = 1;
    static constexpr const char* fileName = "library-catalog.json";
    // How long the lookup tables serve before they are built again from the file.
    static constexpr std::chrono::seconds lookupLifetime{60};

    std::int64_t schemaVersion = currentSchemaVersion;
    std::string scopeKey;  // "personal", or "group:" and the group id
    TimePoint syncedAt;
    std::vector<RemoteDocument> documents;
    std::vector<RemoteCollection> collections;
    std::vector<RemoteGroup> groups;
    std::map<std::string, std::vector<std::string>> documentIDsByCollection;
    std::optional<std::int64_t> libraryVersion;

    bool operator==(const LibraryCatalogSnapshot&) const = default;

    // Gives every collection without a membership entry an empty one.
    void normalize();

    // The bytes of the file: keys sorted at every level, no white space, "/" written "\/", dates
    // "YYYY-MM-DDTHH:MM:SSZ", absent optional values left out. Throws RecordCodingError.
    static std::string encode(const LibraryCatalogSnapshot& snapshot);
    // Strict: a missing required key, a value of another type or a date in another form fails with
    // RecordCodingError. Unknown keys are ignored; the schema version is not checked here.
    static LibraryCatalogSnapshot decode(std::string_view bytes);

    // The catalogue file of an account (the product folder's own for none or ""); creates nothing. Throws
    // AccountDataRootError for an id that cannot be a folder name.
    static std::filesystem::path fileURL(const std::optional<std::string>& accountID);
    // The active account's catalogue, normalised; none when the file is missing, unreadable or of another schema.
    // Decoded again only when the file's path or modification time changed. Never fails, creates nothing.
    static std::optional<LibraryCatalogSnapshot> loadActive();
    // The same load on a worker thread; the result reaches `onMain` on the main queue.
    static void loadActiveInBackground(std::function<void(std::optional<LibraryCatalogSnapshot>)> onMain);

    struct LookupTables {
        using Table = std::unordered_map<std::string, RemoteDocument>;
        std::shared_ptr<const Table> byFileId;
        std::shared_ptr<const Table> byItemId;
    };
    // The active catalogue's documents by file id and by item id; built at most once a minute per catalogue file.
    static LookupTables lookupTables();
    // The stored document with the file id, else with the item id; none when neither is stored.
    static std::optional<RemoteDocument> storedDocument(const std::string& fileID,
                                                        const std::optional<std::string>& itemID = std::nullopt);

    // Writes an account's file atomically, creating its folder, unless the account's data was removed (then nothing
    // is written and nothing fails). Both caches follow the write. Throws RecordCodingError or
    // platform::FileError.
    static void write(const LibraryCatalogSnapshot& snapshot, const std::optional<std::string>& accountID);

    // Empties both caches. Tests only.
    static void resetCachesForTesting();
};

}  // namespace quillar

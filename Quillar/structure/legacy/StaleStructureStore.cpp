#include "Quillar/structure/legacy/StaleStructureStore.h"

#include <mutex>
#include <set>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/export/StrokeIdentifiers.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

std::mutex sharedMutex;
std::shared_ptr<StaleStructureStore> sharedStore;

std::mutex heldPathsLock;
std::set<std::string>& heldPaths() {
    static std::set<std::string> paths;
    return paths;
}

// Migrations never overlap.
std::mutex migrationLock;

template <class T>
std::optional<T> leniently(const JSON& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    try {
        T value{};
        decodeRecordValue(*found, value, CodingPath());
        return value;
    } catch (const RecordCodingError&) {
        return std::nullopt;
    }
}

std::string rawBaseName(const StaleStructureStore::Header& header, const std::string& fallbackName) {
    bool usableStamp = header.contentSha1 && header.contentSha1->size() == 40 && !containsNonHexDigit(*header.contentSha1);
    std::string name = usableStamp ? *header.contentSha1 : fallbackName;
    name += ".e";
    name += header.estimatorVersion ? std::to_string(*header.estimatorVersion) : "x";
    return name;
}

// Reduces the envelope and keeps its table; throws when either fails.
StaleStructureStore::Outcome keepAsTable(const fs::path& envelope, const std::string& bytes) {
    auto table = StaleStructureStore::reduce(bytes, envelope.stem().string(), Clock::shared().now());
    auto kept = StaleStructureStore::keep(table, StaleStructureStore::staleFolder(envelope));
    std::error_code ignored;
    fs::remove(envelope, ignored);  // left behind, it is migrated again and finds its table kept
    DiagnosticsLog::append("structure", "stale e" + std::to_string(table.estimatorVersion) + " kept as table: " +
                                            std::to_string(table.blocks.size()) + " blocks, " +
                                            std::to_string(bytes.size()) + " → " + std::to_string(kept.bytes) +
                                            " bytes" + (kept.wasThere ? " (already kept)" : ""));
    using Kind = StaleStructureStore::Outcome::Kind;
    return {kept.wasThere ? Kind::alreadyKept : Kind::reduced, kept.url};
}

}  // namespace

StaleStructureStore& StaleStructureStore::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore) sharedStore = std::make_shared<StaleStructureStore>();
    return *sharedStore;
}

void StaleStructureStore::setSharedForTesting(std::shared_ptr<StaleStructureStore> store) {
    std::lock_guard lock(sharedMutex);
    sharedStore = std::move(store);
}

std::string StaleStructureStore::standardizedPath(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

bool StaleStructureStore::isHeld(const fs::path& envelope) {
    auto key = standardizedPath(envelope);
    std::lock_guard lock(heldPathsLock);
    return heldPaths().count(key) > 0;
}

void StaleStructureStore::hold(const fs::path& envelope) {
    auto key = standardizedPath(envelope);
    std::lock_guard lock(heldPathsLock);
    heldPaths().insert(key);
}

void StaleStructureStore::release(const fs::path& envelope) {
    auto key = standardizedPath(envelope);
    std::lock_guard lock(heldPathsLock);
    heldPaths().erase(key);
}

void StaleStructureStore::releaseAllForTesting() {
    std::lock_guard lock(heldPathsLock);
    heldPaths().clear();
}

StaleStructureStore::Header StaleStructureStore::decodeHeader(std::string_view bytes) {
    Header header;
    JSON json = JSON::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return header;
    header.schemaVersion = leniently<std::int64_t>(json, "schemaVersion");
    header.estimatorVersion = leniently<std::int64_t>(json, "estimatorVersion");
    header.normalizerVersion = leniently<std::int64_t>(json, "normalizerVersion");
    header.contentSha1 = leniently<std::string>(json, "contentSha1");
    return header;
}

fs::path StaleStructureStore::staleFolder(const fs::path& envelope) {
    return envelope.parent_path().parent_path() / "ast-stale";
}

fs::path StaleStructureStore::moveRaw(const fs::path& envelope, const std::string& bytes,
                                      const std::string& fallbackName, const fs::path& folder) {
    ensureFolder(folder);
    std::string base = rawBaseName(decodeHeader(bytes), fallbackName);
    for (int n = 1; n <= 999; ++n) {
        fs::path candidate = folder / (n == 1 ? base + ".raw.json" : base + "." + std::to_string(n) + ".raw.json");
        std::optional<std::string> existing;
        try {
            existing = platform::readFileIfExists(candidate, largestFileBytes);
        } catch (const platform::FileError&) {
            continue;  // unreadable: try the next name
        }
        if (existing) {
            if (*existing != bytes) continue;
            std::error_code error;
            if (!fs::remove(envelope, error) || error) throw platform::FileError("cannot remove " + envelope.string());
            return candidate;
        }
        // Never replaces a file that appeared meanwhile; the next name is tried then.
        if (platform::moveFileExclusively(envelope, candidate)) return candidate;
    }
    throw Failure::tooManyTables();
}

StaleStructureStore::Outcome StaleStructureStore::holdInPlace(const fs::path& envelope, const std::string& detail) {
    hold(envelope);
    DiagnosticsLog::appendFailure("structure",
                                  "stale envelope could not be kept; left in place, not saving over it this launch",
                                  detail);
    return Outcome::failed();
}

StaleStructureStore::Outcome StaleStructureStore::migrate(const fs::path& envelope,
                                                          const std::optional<std::string>& expectedBytes) {
    std::lock_guard migration(migrationLock);
    if (isHeld(envelope)) return Outcome::failed();
    std::optional<std::string> bytes;
    try {
        bytes = platform::readFileIfExists(envelope, largestFileBytes);
    } catch (const platform::FileError&) {
        return holdInPlace(envelope, "unreadable");
    }
    if (!bytes || (expectedBytes && *expectedBytes != *bytes)) return {Outcome::Kind::nothingThere, std::nullopt};
    try {
        return keepAsTable(envelope, *bytes);
    } catch (const std::exception&) {
        // Not reducible, or the table cannot be kept: the envelope is kept whole instead.
    }
    try {
        fs::path kept = moveRaw(envelope, *bytes, envelope.stem().string(), staleFolder(envelope));
        DiagnosticsLog::append("structure", "stale envelope not reducible, moved whole: " +
                                                std::to_string(bytes->size()) + " bytes");
        return {Outcome::Kind::movedRaw, kept};
    } catch (const platform::FileError&) {
        return holdInPlace(envelope, "FileError");
    } catch (const Failure&) {
        return holdInPlace(envelope, "Failure");
    } catch (const std::exception&) {
        return holdInPlace(envelope, "Error");
    }
}

}  // namespace quillar

#include "Quillar/structure/legacy/StaleStructureStore.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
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

// Envelopes are a few megabytes; nothing this store keeps comes near this.
constexpr std::size_t largestEnvelopeBytes = std::size_t(1) << 30;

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

bool isContentStamp(const std::string& text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string rawBaseName(const StaleStructureStore::Header& header, const fs::path& envelope) {
    std::string name = header.contentSha1 && isContentStamp(*header.contentSha1) ? *header.contentSha1
                                                                                  : envelope.stem().string();
    name += ".e";
    name += header.estimatorVersion ? std::to_string(*header.estimatorVersion) : "x";
    return name;
}

// Moves the envelope into the stale folder under the first free raw name, or removes it when an identical copy is
// already there. Throws FileError.
fs::path moveRaw(const fs::path& envelope, const std::string& bytes, const fs::path& folder) {
    platform::createDirectories(folder);
    std::string base = rawBaseName(StaleStructureStore::decodeHeader(bytes), envelope);
    for (int n = 1; n <= 999; ++n) {
        fs::path candidate = folder / (n == 1 ? base + ".raw.json" : base + "." + std::to_string(n) + ".raw.json");
        std::optional<std::string> existing;
        try {
            existing = platform::readFileIfExists(candidate, largestEnvelopeBytes);
        } catch (const platform::FileError&) {
            continue;  // unreadable: try the next name
        }
        if (existing) {
            if (*existing != bytes) continue;
            std::error_code error;
            if (!fs::remove(envelope, error) || error) throw platform::FileError("cannot remove " + envelope.string());
            return candidate;
        }
        // Never replaces a file that appeared meanwhile.
        if (::renameat2(AT_FDCWD, envelope.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
            return candidate;
        if (errno == EEXIST) continue;
        throw platform::FileError("cannot move " + envelope.string() + " to " + candidate.string());
    }
    throw platform::FileError("too many stale copies of " + envelope.string());
}

StaleStructureStore::Outcome holdInPlace(const fs::path& envelope, const std::string& detail) {
    StaleStructureStore::hold(envelope);
    DiagnosticsLog::appendFailure("structure",
                                  "stale envelope could not be kept; left in place, not saving over it this launch",
                                  detail);
    return StaleStructureStore::Outcome::failed();
}

}  // namespace

StaleStructureStore& StaleStructureStore::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore) sharedStore = std::make_shared<RawStaleStructureStore>();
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

StaleStructureStore::Outcome RawStaleStructureStore::migrate(const fs::path& envelope,
                                                             const std::optional<std::string>& expectedBytes) {
    std::lock_guard migration(migrationLock);
    if (isHeld(envelope)) return Outcome::failed();
    std::optional<std::string> bytes;
    try {
        bytes = platform::readFileIfExists(envelope, largestEnvelopeBytes);
    } catch (const platform::FileError&) {
        return holdInPlace(envelope, "unreadable");
    }
    if (!bytes || (expectedBytes && *expectedBytes != *bytes)) return {Outcome::Kind::nothingThere, std::nullopt};
    try {
        fs::path kept = moveRaw(envelope, *bytes, staleFolder(envelope));
        DiagnosticsLog::append("structure", "stale envelope not reducible, moved whole: " +
                                                std::to_string(bytes->size()) + " bytes");
        return {Outcome::Kind::movedRaw, kept};
    } catch (const platform::FileError&) {
        return holdInPlace(envelope, "FileError");
    }
}

}  // namespace quillar

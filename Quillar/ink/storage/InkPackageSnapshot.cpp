#include "Quillar/ink/storage/InkPackageSnapshot.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "Platform/files/FileError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/help/AppInfo.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::FileManager;
using platform::standardizedPath;

namespace {

// Process-wide: one snapshot at a time, and what failed attempts learnt about their package's existence.
struct SnapshotState {
    std::mutex mutex;
    std::map<std::string, bool> existed;
};

SnapshotState& state() {
    static SnapshotState shared;
    return shared;
}

// The C++ class of an error, as the log names it ("quillar::platform::FileError").
std::string typeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string orUnknown(std::string text) { return text.empty() ? "?" : text; }

bool containsPageFileName(const fs::path& entry) {
    return entry.filename().string().find(".pkdrawing") != std::string::npos;
}

void removeQuietly(FileManager& files, const fs::path& path) {
    try {
        files.removeItem(path);
    } catch (const FileError&) {
    }
}

}  // namespace

// ---- Info

std::string InkPackageSnapshot::Info::encode() const {
    JSON json = JSON::object();
    json["appVersion"] = appVersion;
    json["build"] = build;
    json["estimatorVersion"] = estimatorVersion;
    json["takenAt"] = ISO8601DateCoding::format(takenAt);
    json["package"] = package;
    json["packageExisted"] = packageExisted;
    json["files"] = files;
    json["bytes"] = bytes;
    json["cloned"] = cloned;
    json["copied"] = copied;
    // File names need not be UTF-8; a bad byte is written as U+FFFD rather than failing the snapshot.
    return json.dump(2, ' ', false, JSON::error_handler_t::replace);
}

InkPackageSnapshot::Info InkPackageSnapshot::Info::decode(std::string_view bytes) {
    const JSON json = parseRecordJSON(bytes);
    const CodingPath root;
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, root);
    auto field = [&](const char* key) -> const JSON& {
        auto found = json.find(key);
        if (found == json.end() || found->is_null()) throwCodingError(RecordCodingError::Code::missingValue, root.child(key));
        return *found;
    };
    Info info;
    decodeRecordValue(field("appVersion"), info.appVersion, root.child("appVersion"));
    decodeRecordValue(field("build"), info.build, root.child("build"));
    decodeRecordValue(field("estimatorVersion"), info.estimatorVersion, root.child("estimatorVersion"));
    ISO8601DateCoding::decode(field("takenAt"), info.takenAt, root.child("takenAt"));
    decodeRecordValue(field("package"), info.package, root.child("package"));
    decodeRecordValue(field("packageExisted"), info.packageExisted, root.child("packageExisted"));
    decodeRecordValue(field("files"), info.files, root.child("files"));
    decodeRecordValue(field("bytes"), info.bytes, root.child("bytes"));
    decodeRecordValue(field("cloned"), info.cloned, root.child("cloned"));
    decodeRecordValue(field("copied"), info.copied, root.child("copied"));
    return info;
}

// ---- places

namespace {

// The folder that receives "ink-snapshots": the ink root's parent for a package in the ink root, else the package's
// folder, or that folder's parent when it is an account's "files" folder.
fs::path snapshotBase(const fs::path& normalPackage, bool liesInInkRoot) {
    const fs::path folder = normalPackage.parent_path();
    if (liesInInkRoot || folder.filename() == "files") return folder.parent_path();
    return folder;
}

}  // namespace

fs::path InkPackageSnapshot::snapshotFolder(const fs::path& package, bool liesInInkRoot) {
    const fs::path normal = standardizedPath(package);
    const fs::path versions = snapshotBase(normal, liesInInkRoot) / "ink-snapshots" / "pre-v14";
    if (liesInInkRoot) return versions / "support" / normal.filename();
    return versions / (normal.stem().string() + "-reading3");
}

void InkPackageSnapshot::removeStalePartials(const std::string& snapshotName, const fs::path& parent, FileManager& files) {
    const std::string prefix = ".partial-" + snapshotName + "-";
    std::vector<fs::path> entries;
    try {
        entries = files.contentsOfDirectory(parent, true);
    } catch (const FileError&) {
        return;
    }
    for (const auto& entry : entries)
        if (entry.filename().string().starts_with(prefix)) removeQuietly(files, entry);
}

std::optional<std::uint64_t> InkPackageSnapshot::regularFileSize(const fs::path& path, FileManager& files) {
    return files.regularFileSize(path);
}

void sortURLsByFileName(std::vector<fs::path>& urls) {
    std::stable_sort(urls.begin(), urls.end(),
                     [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
}

void InkPackageSnapshot::resetForTesting() {
    std::lock_guard lock(state().mutex);
    state().existed.clear();
}

// ---- taking a snapshot

bool InkPackageSnapshot::take(const fs::path& package, bool liesInInkRoot, FileManager& files, const Clock& clock) {
    auto& shared = state();
    std::lock_guard lock(shared.mutex);

    const fs::path snapshot = snapshotFolder(package, liesInInkRoot);
    const fs::path parent = snapshot.parent_path();
    const fs::path base = snapshotBase(standardizedPath(package), liesInInkRoot);
    if (files.isDirectory(snapshot)) return true;

    const std::string key = standardizedPath(package);
    const std::string packageName = fs::path(key).filename().string();
    const std::string failed = "snapshot pre-v14 of " + packageName + " failed";

    // What the package holds now (or, after a failed attempt of this run, nothing and that attempt's answer).
    std::vector<fs::path> entries;
    bool existed = false;
    if (auto memo = shared.existed.find(key); memo != shared.existed.end()) {
        existed = memo->second;
    } else {
        const auto kind = files.kind(package);
        if (kind == platform::FileKind::directory) {
            try {
                entries = files.contentsOfDirectory(package, true);
            } catch (const std::exception& error) {
                DiagnosticsLog::appendFailure("ink", failed, "package unreadable · " + typeName(error));
                throw;
            }
            sortURLsByFileName(entries);
        } else if (kind != platform::FileKind::none) {
            entries.push_back(package);
        }
        existed = !entries.empty() || kind != platform::FileKind::none;
    }
    const bool strokes = std::any_of(entries.begin(), entries.end(), containsPageFileName) ||
                         (entries.size() == 1 && entries.front() == package);

    fs::path staging;
    Info info;
    try {
        if (!files.isDirectory(base)) throw FileError("no such folder " + base.string());
        files.createDirectory(parent);
        removeStalePartials(snapshot.filename().string(), parent, files);
        staging = parent / (".partial-" + snapshot.filename().string() + "-" + makeUUIDString());
        files.createDirectory(staging, false);

        info = Info{.appVersion = orUnknown(AppInfo::shortVersion()), .build = orUnknown(AppInfo::buildNumber()),
                    .estimatorVersion = estimatorVersion, .takenAt = clock.now(), .package = packageName,
                    .packageExisted = existed, .files = std::int64_t(entries.size())};
        for (const auto& entry : entries) {
            const fs::path destination = staging / entry.filename();
            try {
                files.cloneFile(entry, destination);
                ++info.cloned;
            } catch (const FileError&) {
                files.copyItem(entry, destination);
                ++info.copied;
            }
            auto size = regularFileSize(entry, files);
            if (!size) continue;
            auto copiedSize = regularFileSize(destination, files);
            if (!copiedSize || *copiedSize != *size)
                throw FileError("the copy of " + entry.string() + " does not have the size of the original");
            info.bytes += std::int64_t(*size);
        }
        files.writeFileAtomically(staging / "snapshot.json", info.encode());
        files.moveItem(staging, snapshot);
    } catch (const std::exception& error) {
        if (!staging.empty() && files.exists(staging)) removeQuietly(files, staging);
        DiagnosticsLog::appendFailure("ink", failed, typeName(error) + " · strokes: " + (strokes ? "true" : "false"));
        if (strokes) throw;
        shared.existed[key] = existed;
        return false;
    }

    shared.existed.erase(key);
    DiagnosticsLog::append("ink", "snapshot pre-v14 of " + packageName + ": " + std::to_string(info.files) + " files, " +
                                      std::to_string(info.bytes) + " bytes, " + std::to_string(info.cloned) + " cloned");
    return true;
}

}  // namespace quillar

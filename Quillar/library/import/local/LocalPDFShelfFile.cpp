#include "Quillar/library/import/local/LocalPDFShelfFile.h"

#include <algorithm>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

namespace fs = std::filesystem;

constexpr auto recordFields(std::type_identity<LocalPDFShelfEntry>) {
    using R = LocalPDFShelfEntry;
    return std::tuple{recordField("fileId", &R::fileId), recordField("title", &R::title),
                      recordField("addedAt", &R::addedAt), recordField("lastOpenedAt", &R::lastOpenedAt)};
}

constexpr auto recordFields(std::type_identity<LocalPDFShelfFile::Stored>) {
    using R = LocalPDFShelfFile::Stored;
    return std::tuple{recordField("version", &R::version), recordField("entries", &R::entries)};
}

std::vector<LocalPDFShelfEntry> LocalPDFShelfFile::load(const fs::path& folder) {
    const fs::path file = folder / fileName;
    std::optional<std::string> bytes;
    try {
        bytes = platform::readFileIfExists(file, maximumFileBytes);
    } catch (const platform::FileError&) {
        return {};
    }
    if (!bytes) return {};
    try {
        auto entries = decode(*bytes).entries;
        sort(entries);
        return entries;
    } catch (const std::exception&) {
        try {
            platform::moveAside(file);
        } catch (const std::exception& moveError) {
            DiagnosticsLog::appendFailure("local-pdf", "shelf file kept unreadable", moveError.what());
        }
        return {};
    }
}

void LocalPDFShelfFile::write(const std::vector<LocalPDFShelfEntry>& entries, const fs::path& folder) {
    platform::createDirectories(folder);
    platform::writeFileAtomically(folder / fileName, encode(entries));
}

std::string LocalPDFShelfFile::encode(const std::vector<LocalPDFShelfEntry>& entries) {
    Stored stored{currentVersion, entries};
    // A plain JSON object keeps its keys sorted.
    const JSON sorted = JSON::parse(encodeRecordValue(stored, CodingPath()).dump());
    return sorted.dump();
}

LocalPDFShelfFile::Stored LocalPDFShelfFile::decode(std::string_view json) { return decodeRecordJSON<Stored>(json); }

void LocalPDFShelfFile::sort(std::vector<LocalPDFShelfEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const LocalPDFShelfEntry& a, const LocalPDFShelfEntry& b) {
        if (a.lastOpenedAt != b.lastOpenedAt) return a.lastOpenedAt > b.lastOpenedAt;
        if (a.addedAt != b.addedAt) return a.addedAt > b.addedAt;
        return a.fileId < b.fileId;
    });
}

std::vector<LocalPDFShelfEntry> LocalPDFShelfFile::merge(const std::vector<std::pair<std::string, std::string>>& opened,
                                                         std::vector<LocalPDFShelfEntry> entries, TimePoint now) {
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const auto& [fileId, title] = opened[i];
        const TimePoint at = now - std::chrono::milliseconds(i);
        auto existing = std::find_if(entries.begin(), entries.end(),
                                     [&](const LocalPDFShelfEntry& entry) { return entry.fileId == fileId; });
        if (existing != entries.end()) {
            existing->title = title;
            existing->lastOpenedAt = at;
        } else {
            entries.push_back(LocalPDFShelfEntry{fileId, title, at, at});
        }
    }
    sort(entries);
    return entries;
}

std::vector<LocalPDFShelfEntry> LocalPDFShelfFile::markOpened(const std::string& fileId,
                                                              std::vector<LocalPDFShelfEntry> entries, TimePoint date) {
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.fileId == fileId; });
    if (entry == entries.end()) return entries;
    entry->lastOpenedAt = date;
    sort(entries);
    return entries;
}

}  // namespace quillar

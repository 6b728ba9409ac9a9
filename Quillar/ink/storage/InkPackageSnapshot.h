#pragma once
// The "pre-v14" safety copy of an ink package: before the ink store first writes into a reading-ink package, it
// keeps one untouched copy of it (file clones where the file system shares blocks, else plain copies), checks every
// copied file's size and records what it copied in "snapshot.json". Snapshots are never read back or deleted.
//
// Where a snapshot lies: for a package directly in the ink root, <ink root's parent>/ink-snapshots/pre-v14/support/
// <package name>; for any other package, <base>/ink-snapshots/pre-v14/<package name without extension>-reading3,
// the base being the package's folder, or its parent when that folder is "files". An attempt fills a staging folder
// ".partial-<snapshot name>-<UUID>" beside it and renames it into place only when complete.
//
// Every snapshot of the process runs under one lock. An attempt that fails for a package holding page files raises
// (the write that asked must not happen); one that fails for a package without page data returns false, remembers
// whether the package existed, and the next write asks again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/files/FileManager.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class InkPackageSnapshot {
public:
    // The record written as "snapshot.json": ten keys, sorted, pretty-printed, the date as ISO 8601 text.
    struct Info {
        std::string appVersion;  // AppInfo::shortVersion(), "?" when empty
        std::string build;       // AppInfo::buildNumber(), "?" when empty
        std::int64_t estimatorVersion = 20;
        TimePoint takenAt;
        std::string package;  // the package's file or folder name
        bool packageExisted = false;
        std::int64_t files = 0;   // entries copied
        std::int64_t bytes = 0;   // sizes of the regular files among them, each checked against its copy
        std::int64_t cloned = 0;  // entries copied as clones
        std::int64_t copied = 0;  // entries copied plainly after the clone failed

        bool operator==(const Info&) const = default;

        std::string encode() const;
        // Every key required. Throws RecordCodingError.
        static Info decode(std::string_view bytes);
    };

    // The structure estimator version recorded in every snapshot.
    static constexpr std::int64_t estimatorVersion = 20;

    InkPackageSnapshot() = delete;

    // Makes sure the package has its snapshot. True when one exists afterwards; false when this attempt failed for a
    // package without page data (logged). Throws when the package cannot be listed or when the attempt failed for a
    // package with page files or in the older single-file form.
    static bool take(const std::filesystem::path& package, bool liesInInkRoot, platform::FileManager& files,
                     const Clock& clock = Clock::shared());

    // The folder the package's snapshot lies in.
    static std::filesystem::path snapshotFolder(const std::filesystem::path& package, bool liesInInkRoot);

    // Removes the staging folders ".partial-<snapshotName>-…" an interrupted attempt left in `parent`; failures
    // are ignored.
    static void removeStalePartials(const std::string& snapshotName, const std::filesystem::path& parent,
                                    platform::FileManager& files);

    // The size of a regular file (0 when it has none), none for any other entry; throws when unreadable.
    static std::optional<std::uint64_t> regularFileSize(const std::filesystem::path& path,
                                                        platform::FileManager& files);

    // Forgets what failed attempts of this process remembered (tests).
    static void resetForTesting();
};

// Sorts paths by their last component in plain byte order, ascending; equal names keep their order.
void sortURLsByFileName(std::vector<std::filesystem::path>& urls);

}  // namespace quillar

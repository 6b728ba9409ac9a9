#pragma once
// The ink trash: page drawing files the ink store gives up (retired previous generations, pages of a deleted
// package, page files replaced while putting a package back) are moved here instead of deleted, so that ink lost by
// accident can still be found by hand or in a diagnostics bundle. The folder is caches/"Lexomir/Trash/Ink", one
// folder per document (the sanitized document id), one file per trashed file named <page or base>-<ms>.<ext>.
//
// A trashed file carries the time of its trashing as its modification time, so the trash ages a file from the day
// it arrived: a page last drawn months ago is not pruned the moment it is trashed. A prune removes files trashed
// more than 30 days ago and then the oldest until at most 50 MiB remain; it follows a trashing at most once an hour
// per process. Every file-system failure is absorbed: trashing answers false and leaves the file where it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/files/FileManager.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class QuillarInkTrash {
public:
    struct Item {
        std::filesystem::path url;
        std::string documentId;     // the name of the folder holding it
        std::int64_t byteCount = 0;  // 0 when the size cannot be read
        TimePoint trashedAt;         // its modification time (set when trashed); the distant past when unreadable

        bool operator==(const Item&) const = default;
    };

    static constexpr std::chrono::seconds maximumAge{2592000};          // 30 days
    static constexpr std::int64_t maximumTotalBytes = 52428800;         // 50 MiB
    static constexpr std::chrono::seconds pruneInterval{3600};          // at most one prune an hour
    static constexpr std::size_t folderNameLimit = 120;

    QuillarInkTrash() = delete;

    // caches()/"Lexomir/Trash/Ink" (not created here).
    static std::filesystem::path rootDirectory();

    // Moves one file into the trash folder of the document ("unknown" without an id); the name's base is the page
    // number when given, else the file's name without its last extension. True when the file left its place and
    // sits in the trash; a prune may follow.
    static bool trashFile(const std::filesystem::path& file, const std::optional<std::string>& documentId,
                          std::optional<std::int64_t> page, platform::FileManager& files,
                          const Clock& clock = Clock::shared());

    // Trashes every "pkdrawing" entry of a package folder (with its page number when the name is one); the
    // manifest and previous generations are left to the caller. A package that cannot be listed is left alone.
    static void trashPackagePages(const std::filesystem::path& package, const std::string& documentId,
                                  platform::FileManager& files, const Clock& clock = Clock::shared());

    // The folder name of a document id: split at / \ ? % * | " < > :, joined with "-", cut to 120 characters;
    // "", "." and ".." become "unknown".
    static std::string sanitizedFolderName(std::string_view documentId);

    // Everything the trash holds, newest first (equal times keep their listing order).
    static std::vector<Item> items(platform::FileManager& files);

    // Runs a prune unless one ran within the last hour in this process.
    static void pruneIfDue(platform::FileManager& files, const Clock& clock = Clock::shared());

    // Removes files older than 30 days, then the oldest until the total is at most 50 MiB, then the document
    // folders left empty. Answers how many removals it attempted.
    static int prune(TimePoint now, platform::FileManager& files);

    // Forgets the last prune time (tests).
    static void resetPruneGateForTesting();
};

}  // namespace quillar

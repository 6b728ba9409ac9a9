#pragma once
// The linked-file copier of the linked-files settings: finds an attachment's PDF where the user located it by hand
// (its own bookmark, or a path below the base folder) or below the base folder by its stored path, then copies it
// (checking that the copy is a PDF) or only measures it. It works on a snapshot of the settings and reaches the
// manager only through two callbacks. Calls block; run them on a worker.
#include <functional>
#include <memory>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/library/import/linked/LinkedFileCopier.h"
#include "Quillar/library/import/linked/LinkedFilesSettings.h"
#include "Quillar/library/import/linked/LinkedListerCache.h"
#include "Quillar/notes/NotesFolderStore.h"

namespace quillar {

class LinkedBaseFolderCopier final : public LinkedFileCopier {
public:
    // Why a linked source could not be used; `copy` turns it into the LibraryOpenError the user sees.
    class LinkedFailure : public Error {
    public:
        enum class Kind { noBase, notFound, unsafe, noPermission, unreadable };
        explicit LinkedFailure(Kind kind);
        Kind kind() const { return kind_; }
        // "no_base", "not_found", "unsafe", "no_permission", "unreadable": the log text and the signal's outcome.
        static std::string text(Kind kind);
        bool operator==(const LinkedFailure& other) const { return kind_ == other.kind_; }

    private:
        Kind kind_;
    };

    LinkedBaseFolderCopier(LinkedFilesSettings settings, NotesFolderStore::Bookmarks bookmarks,
                           std::shared_ptr<LinkedListerCache> cache,
                           std::function<void(const LinkedPathResolver::Rule&)> learn,
                           std::function<void(const NotesFolderStore::BookmarkData&)> refreshBase);

    // Throws LibraryOpenError for every failure to find or read the source; a failure to make the destination's
    // folder is thrown as the file system's error. Reports the outcome (signal and log line).
    LinkedFileCopy copy(const std::string& fileID, const std::optional<std::string>& attachmentPath,
                        const std::filesystem::path& destination) override;
    // Throws LinkedFailure; reports nothing, but learns rules and refreshes the base bookmark as `copy` does.
    Stamp sourceStamp(const std::string& fileID, const std::optional<std::string>& attachmentPath) override;

    const LinkedFilesSettings& settings() const { return settings_; }

    // The source's size and modification time (ms since 1970, to the nearest ms); both none when it cannot be read.
    static Stamp stampOf(const std::filesystem::path& source);
    // Whether a file, or its cloud placeholder (".<name>.icloud" beside it), is at the path.
    static bool existsOrPlaceholder(const std::filesystem::path& path);
    // A readable, searchable folder.
    static bool isReachableFolder(const std::filesystem::path& folder);

private:
    using Via = QuillarAnalytics::LinkedFileVia;
    using Action = std::function<LinkedFileCopy(const std::filesystem::path& source, Via via)>;

    LinkedFileCopy locate(const std::string& fileID, const std::optional<std::string>& attachmentPath,
                          const Action& action);
    LinkedFileCopy viaBaseFolder(const std::string& fileID, const std::optional<std::string>& attachmentPath,
                                 const Action& action);
    // The hand-located path below the base folder, when it stays inside it.
    std::optional<std::filesystem::path> locatedCandidate(const std::string& fileID,
                                                          const std::filesystem::path& base) const;
    static LinkedFileCopy copyChecked(const std::filesystem::path& source, Via via,
                                      const std::filesystem::path& destination);

    LinkedFilesSettings settings_;
    NotesFolderStore::Bookmarks bookmarks_;
    std::shared_ptr<LinkedListerCache> cache_;
    std::function<void(const LinkedPathResolver::Rule&)> learn_;
    std::function<void(const NotesFolderStore::BookmarkData&)> refreshBase_;
};

}  // namespace quillar

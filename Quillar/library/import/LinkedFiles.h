#pragma once
// The manager of PDFs linked from a folder of the user's choosing: here, its settings and which cloud storage (if
// any) holds the chosen base folder.
#include <map>
#include <optional>
#include <string>

#include "Quillar/notes/NotesFolderStore.h"

namespace quillar {

enum class LinkedCloudProvider { dropbox, googleDrive, oneDrive, iCloudDrive, box, local, other };

// "dropbox", "gdrive", "onedrive", "icloud", "box", "local", "other".
std::string textCode(LinkedCloudProvider provider);

// Judged from the path's text alone (nothing on disk is read).
LinkedCloudProvider cloudProviderOfPath(const std::string& path);

struct LinkedFilesSettings {
    // A linked file that the user found by hand, by its path below the base folder or its own bookmark.
    struct Located {
        std::optional<std::string> relative;
        std::optional<NotesFolderStore::BookmarkData> bookmark;
        bool operator==(const Located&) const = default;
    };

    std::optional<NotesFolderStore::BookmarkData> bookmark;  // the base folder, once chosen
    std::optional<std::string> folderName;
    std::map<std::string, Located> located;  // by file id
};

class LinkedFiles {
public:
    explicit LinkedFiles(LinkedFilesSettings settings = {},
                         NotesFolderStore::Bookmarks bookmarks = NotesFolderStore::Bookmarks::live());

    LinkedFilesSettings settings() const { return settings_; }
    // The kind of storage that holds the base folder; none without a base folder or when its bookmark does not
    // resolve (the failure is not reported: this only feeds diagnostics).
    std::optional<LinkedCloudProvider> baseCloudProvider() const;

private:
    LinkedFilesSettings settings_;
    NotesFolderStore::Bookmarks bookmarks_;
};

}  // namespace quillar

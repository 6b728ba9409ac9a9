#pragma once
// What one account keeps about linked files: the base folder chosen on this computer, the path rules learnt so
// far and the files the user located by hand. Kept in "linked-files.json" in the account's data root.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/library/import/linked/LinkedPathResolver.h"
#include "Quillar/notes/NotesFolderStore.h"

namespace quillar {

struct LinkedFilesSettings {
    // A linked file that the user found by hand, by its path below the base folder or its own bookmark.
    struct Located {
        std::optional<std::string> relative;  // components joined with "/"
        std::optional<NotesFolderStore::BookmarkData> bookmark;
        bool operator==(const Located&) const = default;
    };

    std::optional<NotesFolderStore::BookmarkData> bookmark;  // the base folder, once chosen
    std::optional<std::string> folderName;
    std::vector<LinkedPathResolver::Rule> rules;  // in the order they were learnt
    std::map<std::string, Located> located;       // by file id

    bool operator==(const LinkedFilesSettings&) const = default;

    static constexpr const char* fileName = "linked-files.json";
    // A settings file is a few kilobytes; anything far larger is not one.
    static constexpr std::size_t maximumFileBytes = 16u << 20;

    // "linked-files.json" in the account's data root (the product folder for ""). Creates nothing; throws
    // AccountDataRootError for an id that cannot be a folder name.
    static std::filesystem::path fileURL(const std::string& accountID);
    // Writes the settings under the data-root lock; a save for an account whose data was removed in this run writes
    // nothing. Throws the encoding's or the file system's error.
    void save(const std::string& accountID) const;
    // Makes the file's folder (with its parents) and writes the bytes atomically. Throws platform::FileError.
    static void writeFile(std::string_view bytes, const std::filesystem::path& file);
    // The account's settings as stored; the empty settings when the file is missing, unreadable or not an object.
    static LinkedFilesSettings load(const std::string& accountID);

    // One JSON object, sorted keys, no white space, bytes as Base64 and "/" written "\/".
    std::string encoded() const;
    // Lenient per key: a key whose value does not decode keeps its default, the others are kept. None when the
    // text is not a JSON object.
    static std::optional<LinkedFilesSettings> decoded(std::string_view json);
};

}  // namespace quillar

#include "Quillar/notes/NotesFolderStore.h"

#include <filesystem>
#include <system_error>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

NotesFolderError::NotesFolderError(Code code, std::string detail)
    : Error(L10nCatalog::localizedText("notes.error.bookmark_unresolvable")), code_(code), detail_(std::move(detail)) {}

namespace {

std::string existingFolder(const std::string& path) {
    std::error_code error;
    const std::filesystem::path p(path);
    if (path.empty() || !p.is_absolute() || !std::filesystem::is_directory(p, error))
        throw NotesFolderError(NotesFolderError::Code::bookmarkUnresolvable, path);
    return p.lexically_normal().string();
}

}  // namespace

NotesFolderStore::Bookmarks NotesFolderStore::Bookmarks::live() {
    Bookmarks bookmarks;
    bookmarks.make = [](const std::string& path) {
        const std::string folder = existingFolder(path);
        return BookmarkData(folder.begin(), folder.end());
    };
    bookmarks.resolve = [](const BookmarkData& data) {
        return ResolvedBookmark{existingFolder(std::string(data.begin(), data.end())), false};
    };
    // Desktop folders need no access grant.
    bookmarks.startAccess = [](const std::string&) { return true; };
    bookmarks.stopAccess = [](const std::string&) {};
    return bookmarks;
}

}  // namespace quillar

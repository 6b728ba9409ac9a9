#pragma once
// The notes folder store's folder bookmarks: how a folder the user chose is remembered and found again. On the
// desktop a bookmark is the folder's absolute path; resolving fails when the folder no longer exists.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class NotesFolderError : public Error {
public:
    enum class Code { bookmarkUnresolvable };
    NotesFolderError(Code code, std::string detail);
    Code code() const { return code_; }
    const std::string& detail() const { return detail_; }

private:
    Code code_;
    std::string detail_;
};

class NotesFolderStore {
public:
    using BookmarkData = std::vector<std::uint8_t>;

    struct ResolvedBookmark {
        std::string path;  // absolute folder path
        bool stale = false;
    };

    struct Bookmarks {
        std::function<BookmarkData(const std::string& path)> make;            // throws NotesFolderError
        std::function<ResolvedBookmark(const BookmarkData& data)> resolve;    // throws NotesFolderError
        std::function<bool(const std::string& path)> startAccess;
        std::function<void(const std::string& path)> stopAccess;

        static Bookmarks live();
    };
};

}  // namespace quillar

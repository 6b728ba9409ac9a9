#pragma once
// Finds the PDF of a "linked_file" attachment in the user's linked folder (or where the user located it by hand) and
// copies it, or only measures it. A copier is made per download or refresh from the linked-files settings of the
// moment; calls block, so they run on a worker.
#include <filesystem>
#include <optional>
#include <string>

#include "Quillar/library/import/linked/LinkedFileCopy.h"

namespace quillar {

class LinkedFileCopier {
public:
    // The linked source's size and modification time, as in LinkedFileCopy.
    struct Stamp {
        std::optional<std::int64_t> size;
        std::optional<std::int64_t> mtime;
        bool operator==(const Stamp&) const = default;
    };

    virtual ~LinkedFileCopier() = default;

    // Copies the source of attachment `fileID` (stored path `attachmentPath`) to `destination`, replacing what lies
    // there, and checks that the copy is a PDF. Throws LibraryOpenError (linkedFileNoBase, linkedFileNotFound,
    // linkedFileNoPermission, linkedFileUnreadable) or a file-system error; leaves nothing at `destination` when the
    // copy is unreadable.
    virtual LinkedFileCopy copy(const std::string& fileID, const std::optional<std::string>& attachmentPath,
                                const std::filesystem::path& destination) = 0;
    // Measures the source without copying it; throws when it cannot be found or read (callers take that as "no
    // change").
    virtual Stamp sourceStamp(const std::string& fileID, const std::optional<std::string>& attachmentPath) = 0;
};

}  // namespace quillar

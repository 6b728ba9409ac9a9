#pragma once
// The item a PDF add created: the parent item with the facts it was made from, and its PDF attachment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

struct CreatedZozuduItem {
    std::string id;  // the parent item's key
    std::string title;
    std::vector<std::string> authors;
    std::optional<std::int64_t> year;
    std::optional<std::string> doi;
    std::optional<std::string> arxiv;
    std::optional<std::string> fileID;    // the attachment's key
    std::optional<std::string> filehash;  // lower-case MD5 of the PDF
    std::optional<std::int64_t> fileSize;
    std::optional<std::string> groupID;
    std::optional<std::string> fileName;            // WebDAV adds only
    std::optional<std::int64_t> fileMtime;          // milliseconds since 1970; WebDAV adds only
    std::optional<std::string> fileSource;          // "webdav" after a WebDAV add

    bool operator==(const CreatedZozuduItem&) const = default;

    // The catalogue document of the new item, created and modified `now`: no tags or keywords; with a file id the
    // link mode "imported_file" and the file name.
    RemoteDocument remoteDocument(TimePoint now) const;
};

}  // namespace quillar

#pragma once
// One file attachment of a library item as the remote library lists it. A plain value; not stored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct RemoteFile {
    std::string id;  // attachment key
    std::optional<std::string> documentID;
    std::optional<std::string> fileName;
    std::optional<std::string> mimeType;
    std::optional<std::int64_t> size;
    std::optional<std::string> filehash;
    std::optional<std::string> linkMode;  // "imported_file", "imported_url", "linked_file", …
    std::optional<std::string> path;
    std::optional<std::int64_t> mtime;
    std::optional<bool> inZFS;
    std::optional<std::string> title;
};

// The name menus show: the title, else the file name (each when not blank), else "PDF".
std::string displayName(const RemoteFile& file);

bool operator==(const RemoteFile& a, const RemoteFile& b);
std::size_t hashValue(const RemoteFile& file);

constexpr auto recordFields(std::type_identity<RemoteFile>) {
    using R = RemoteFile;
    return std::tuple{recordField("id", &R::id),           recordField("documentID", &R::documentID),
                      recordField("fileName", &R::fileName), recordField("mimeType", &R::mimeType),
                      recordField("size", &R::size),       recordField("filehash", &R::filehash),
                      recordField("linkMode", &R::linkMode), recordField("path", &R::path),
                      recordField("mtime", &R::mtime),     recordField("inZFS", &R::inZFS),
                      recordField("title", &R::title)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::RemoteFile)

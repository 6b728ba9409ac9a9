#pragma once
// One paper of the active Zozudu library as the system keeps it: the catalogue's description of a paper that the
// library, the transfers, the reader and most features pass around. A plain value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/zozudu/ZozuduExtraField.h"

namespace quillar {

struct RemoteFile;

struct RemoteDocument {
    std::string id;  // item key; "sample-" marks the built-in sample and demo papers
    std::string title;
    std::vector<std::string> authors;
    std::optional<std::int64_t> year;
    std::optional<std::string> fileID;  // key of the PDF attachment applied to the paper
    std::optional<std::string> filehash;
    std::optional<std::int64_t> fileSize;
    std::optional<TimePoint> created;   // JSON: ISO 8601, whole seconds, UTC
    std::optional<TimePoint> modified;  // JSON: ISO 8601, whole seconds, UTC
    std::optional<std::string> groupID;
    std::optional<std::string> doi;
    std::optional<std::string> arxiv;
    std::vector<std::string> tags;
    std::vector<std::string> keywords;
    bool authored = false;
    std::optional<std::string> source;
    std::optional<std::string> volume;
    std::optional<std::string> issue;
    std::optional<std::string> pages;
    std::optional<std::string> citationKey;
    std::optional<ZozuduExtraField::CitationCount> citationCount;
    std::optional<std::string> readStatus;
    std::optional<std::string> fileLinkMode;  // "imported_file", "imported_url", "linked_file", …
    std::optional<std::string> fileName;
    std::optional<std::string> filePath;
    std::optional<std::int64_t> fileMtime;
    std::optional<bool> fileInZFS;

    // ---- the PDF attachment and its local copy
    // Takes the attachment's key and file facts; a "linked_file" attachment (any letter case) keeps no file name.
    void applyAttachment(const RemoteFile& file);
    // The stored copy no longer matches the file the library lists: both the copy's recorded hash and the library's
    // are MD5 texts and they differ. Never for a linked file, a missing copy, an unsafe file id or an unreadable
    // meta record. Reads the file system.
    bool isLocalCopyOutdated() const;
};

bool operator==(const RemoteDocument& a, const RemoteDocument& b);
std::size_t hashValue(const RemoteDocument& document);

// Compact JSON whose keys are the field names; the six plain fields always, the others only with a value.
std::string encodeRemoteDocument(const RemoteDocument& document);
// Strict: a missing or null `id`, `title`, `authors`, `tags`, `keywords` or `authored`, a value of another type or a
// date in another form fails the whole record with RecordCodingError; other keys may be missing or null.
RemoteDocument decodeRemoteDocument(std::string_view json);

struct ISO8601UTCDateCoding;

constexpr auto recordFields(std::type_identity<RemoteDocument>) {
    using R = RemoteDocument;
    return std::tuple{recordField("id", &R::id),
                      recordField("title", &R::title),
                      recordField("authors", &R::authors),
                      recordField("year", &R::year),
                      recordField("fileID", &R::fileID),
                      recordField("filehash", &R::filehash),
                      recordField("fileSize", &R::fileSize),
                      recordField<ISO8601UTCDateCoding>("created", &R::created),
                      recordField<ISO8601UTCDateCoding>("modified", &R::modified),
                      recordField("groupID", &R::groupID),
                      recordField("doi", &R::doi),
                      recordField("arxiv", &R::arxiv),
                      recordField("tags", &R::tags),
                      recordField("keywords", &R::keywords),
                      recordField("authored", &R::authored),
                      recordField("source", &R::source),
                      recordField("volume", &R::volume),
                      recordField("issue", &R::issue),
                      recordField("pages", &R::pages),
                      recordField("citationKey", &R::citationKey),
                      recordField("citationCount", &R::citationCount),
                      recordField("readStatus", &R::readStatus),
                      recordField("fileLinkMode", &R::fileLinkMode),
                      recordField("fileName", &R::fileName),
                      recordField("filePath", &R::filePath),
                      recordField("fileMtime", &R::fileMtime),
                      recordField("fileInZFS", &R::fileInZFS)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::RemoteDocument)

#pragma once
// The stored PDFs of the active account: files/<fileId>.pdf beside a small record meta/<fileId>.json under the
// account's data root. Every call works on the disk under the data root of the moment, so that switching the
// account switches the store; nothing is kept in memory. A file id becomes part of a path only when it is a safe
// path component: any other id has no file here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class PDFFileStore {
public:
    // What the store knows of one stored PDF. Its JSON keeps the keys in field order and leaves absent fields out;
    // "downloadedAt" is a number of seconds since 2001-01-01T00:00:00Z.
    struct Meta {
        std::string fileId;
        std::optional<std::string> documentId;
        std::optional<std::string> apiFilehash;
        std::optional<std::int64_t> size;
        std::string contentSha1;
        TimePoint downloadedAt{};
        std::optional<std::string> groupID;
        std::optional<std::string> source;
        std::optional<std::int64_t> fileMtime;
        std::optional<std::int64_t> linkedSize;
        std::optional<std::int64_t> linkedMtime;

        bool operator==(const Meta&) const = default;
    };

    // Where a downloaded file came from ("zfs", "webdav", "linked"), copied into the meta record as it is.
    struct Origin {
        std::string source;
        std::optional<std::int64_t> fileMtime;
        std::optional<std::int64_t> linkedSize;
        std::optional<std::int64_t> linkedMtime;

        bool operator==(const Origin&) const = default;
    };

    class StoreError : public Error {
    public:
        enum class Code { sizeMismatch, notPDF, writeFailed };
        explicit StoreError(Code code);
        StoreError(std::int64_t expected, std::int64_t actual);
        Code code() const { return code_; }
        std::int64_t expected() const { return expected_; }
        std::int64_t actual() const { return actual_; }

    private:
        Code code_;
        std::int64_t expected_ = 0;
        std::int64_t actual_ = 0;
    };

    struct WriteOptions {
        std::optional<std::string> documentId;
        std::optional<std::string> apiFilehash;
        std::optional<std::int64_t> expectedSize;
        std::optional<std::string> groupID;
        std::optional<Origin> origin;
    };

    // The folder of that name directly under the data root, created with its parents when missing; a failed
    // creation is left to the steps that use the folder.
    static std::filesystem::path folder(const std::string& name);
    static std::filesystem::path filesFolder();
    static std::filesystem::path metaFolder();
    // files/<fileId>.pdf under the data root; none for an id that is not a safe path component. Creates nothing.
    static std::optional<std::filesystem::path> pdfURL(std::string_view fileId);
    // meta/<fileId>.json under the data root; none for an unsafe id. Creates nothing.
    static std::optional<std::filesystem::path> metaURL(std::string_view fileId);
    // True when files/<fileId>.pdf exists for a safe id.
    static bool hasPDF(std::string_view fileId);
    // The stems of the visible "*.pdf" files (any letter case) of the "files" folder that are safe ids.
    static std::set<std::string> storedFileIds();
    // Every readable meta record of the "meta" folder, in ascending file-name order; unreadable ones are skipped.
    static std::vector<Meta> allMetas();
    // The file id of the first record whose content SHA-1 equals the argument, ignoring letter case.
    static std::optional<std::string> meta(std::string_view contentSha1);
    // The record stored for one id; none when it is missing, unreadable or the id is unsafe.
    static std::optional<Meta> storedMeta(std::string_view fileId);

    // Stores a finished file as files/<fileId>.pdf and writes its meta record; returns the stored PDF's path.
    // Checks happen before anything changes: StoreError notPDF or sizeMismatch, or platform::FileError when the file
    // cannot be read, leave the file and the store as they were. The file is copied into the folder and renamed over
    // the old PDF, so an old PDF stays until the new one is in place (writeFailed otherwise, also for an unsafe id).
    // The source file is removed once stored. After that a failing meta record throws, with the PDF stored.
    static std::filesystem::path write(const std::string& fileId, const std::filesystem::path& temporaryFile,
                                       const WriteOptions& options = {});
    // Deletes files/<fileId>.pdf and meta/<fileId>.json when they exist; ignores failures and unsafe ids.
    static void remove(std::string_view fileId);

    // The meta record's JSON and its reading (RecordCodingError on a missing or mistyped required field).
    static std::string encodeMeta(const Meta& meta);
    static Meta decodeMeta(std::string_view json);
    // Encodes the record and writes it atomically to meta/<fileId>.json (making the folder); throws on failure.
    static void writeMeta(const Meta& meta);

    // A meta record is a few hundred bytes; anything far larger is not one.
    static constexpr std::size_t maximumMetaBytes = 1 << 20;
};

// SHA-1 of a file's bytes as 40 lower-case hexadecimal digits, read in 1 MiB chunks; throws platform::FileError
// when the file cannot be opened or read.
std::string sha1HexOfFile(const std::filesystem::path& file);

// SHA-1 of bytes as 40 lower-case hexadecimal digits.
std::string sha1HexString(std::string_view bytes);

}  // namespace quillar

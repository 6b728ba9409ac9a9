#pragma once
// Where structure envelopes go when they are no longer current (written by another estimator or normaliser, or
// unreadable): the structure store hands them over here instead of overwriting or deleting them, so that ink
// anchored to their blocks can still be re-anchored later. An envelope becomes a stale structure table: its blocks
// reduced to ids, kinds, pages, one text, regions and lines, kept as compressed JSON in "ast-stale" beside the
// envelope's folder ("<sha1>.e<estimator version>[.<n>].json.z"). One that cannot be reduced is moved there whole
// ("<name>.e<version or x>[.<n>].raw.json"); one that cannot be moved either stays where it is, and its path is held.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/structure/model/DocumentBlockLegacyEdit.h"

namespace quillar {

class StaleStructureStore {
public:
    // Failures of the store's own checks.
    class Failure : public Error {
    public:
        enum class Code { notReducible, notAZlibStream, tooManyTables };

        static Failure notReducible(std::string reason);
        static Failure notAZlibStream();
        static Failure tooManyTables();

        Code code() const { return code_; }
        // Why an envelope is not reducible; empty for the other codes.
        const std::string& reason() const { return reason_; }

    private:
        Failure(Code code, std::string description, std::string reason);
        Code code_;
        std::string reason_;
    };

    // Which text a table block holds: the wrapped lines joined with their inserted spaces and edits applied, or the
    // text as shown.
    enum class TextForm { lineJoin, display };

    struct Table {
        // One line of a block, as the envelope's line map had it. Coded as an array: the four integers, then the
        // optional parts, null where a later part is present.
        struct Line {
            std::int64_t pageIndex = 0;
            std::int64_t pdfStartIndex = 0;
            std::int64_t utf16Length = 0;
            std::int64_t blockTextOffset = 0;
            std::optional<std::vector<std::int64_t>> insertedSpaces;
            std::optional<std::string> legacyTail;
            std::optional<std::vector<DocumentBlockLegacyEdit>> legacyEdits;
            bool operator==(const Line&) const = default;
        };

        struct Block {
            std::string id;
            std::optional<std::string> kind;
            std::optional<std::int64_t> page;      // of the first quad, as the envelope numbers pages
            std::optional<std::int64_t> lastPage;  // the largest among the quads
            std::optional<std::string> text;
            TextForm textForm = TextForm::display;
            std::optional<std::vector<double>> region;  // [x, y, width, height]
            std::optional<std::uint64_t> fingerprint;
            std::optional<std::int64_t> readingOrder;
            std::optional<std::string> captionBlockId;
            std::optional<std::vector<double>> cropRegion;  // [x, y, width, height]
            std::optional<std::vector<Line>> lineMap;
            bool operator==(const Block&) const = default;
        };

        std::int64_t format = 2;
        std::string contentSha1;
        std::int64_t estimatorVersion = 0;
        std::optional<std::int64_t> schemaVersion;
        std::optional<std::int64_t> normalizerVersion;
        std::optional<std::string> source;
        std::optional<double> savedAtMs;
        std::optional<double> builtAtMs;
        TimePoint capturedAt;  // whole seconds
        std::string capturedBy;
        std::vector<Block> blocks;
        std::optional<std::string> origin;  // "replay" for a table the structure replay made

        // Each block region in table order under the block's caption id, or its own id without one; a later block
        // replaces an earlier one under the same key. A caption looks its own id up here for the region of the
        // figure or table it captions.
        std::map<std::string, std::vector<double>> captionRegions() const;

        bool operator==(const Table&) const = default;
    };

    // What `keep` did: the table file, its size, and whether an identical table was there already.
    struct Kept {
        std::filesystem::path url;
        std::int64_t bytes = 0;
        bool wasThere = false;
        bool operator==(const Kept&) const = default;
    };

    struct Outcome {
        enum class Kind { reduced, alreadyKept, movedRaw, nothingThere, failed };
        Kind kind = Kind::nothingThere;
        std::optional<std::filesystem::path> location;  // reduced, alreadyKept, movedRaw

        static Outcome failed() { return {Kind::failed, std::nullopt}; }
        bool operator==(const Outcome&) const = default;
    };

    // The versions and content stamp of an envelope, each absent when missing or not of its type.
    struct Header {
        std::optional<std::int64_t> schemaVersion;
        std::optional<std::int64_t> estimatorVersion;
        std::optional<std::int64_t> normalizerVersion;
        std::optional<std::string> contentSha1;
    };

    // Table files and envelopes larger than this, read or inflated, are not taken.
    static constexpr std::size_t largestFileBytes = std::size_t(256) << 20;

    virtual ~StaleStructureStore() = default;

    // Keeps what it can of the envelope in the stale folder and removes it from its place: reduced to a table, else
    // moved whole. `failed` means the file stays where it is, and its path is then held. `expectedBytes` are the
    // bytes the caller has just read, when it has read them; a file that no longer holds them is `nothingThere`.
    // Migrations run one at a time. Never throws. Tests replace it to watch what the structure store hands over.
    virtual Outcome migrate(const std::filesystem::path& envelope, const std::optional<std::string>& expectedBytes);

    // The process-wide store.
    static StaleStructureStore& shared();
    static void setSharedForTesting(std::shared_ptr<StaleStructureStore> store);

    // Paths of envelopes that could not be kept: for the rest of the process nothing reads or writes over them.
    // Each call takes the held-paths lock for the set operation only.
    static bool isHeld(const std::filesystem::path& envelope);
    static void hold(const std::filesystem::path& envelope);
    static void release(const std::filesystem::path& envelope);
    static void releaseAllForTesting();

    // The absolute, lexically normal form of a path: the key of the held set.
    static std::string standardizedPath(const std::filesystem::path& path);
    // The header of an envelope's bytes; every field absent when the bytes are no JSON object.
    static Header decodeHeader(std::string_view bytes);
    // The folder that keeps stale envelopes of a structure folder: "ast-stale" beside it.
    static std::filesystem::path staleFolder(const std::filesystem::path& envelope);

    // ---- table files

    // Adler-32 of the bytes; 1 for none.
    static std::uint32_t adler32(std::string_view bytes);
    // A zlib stream: the header 0x78 0x5E, the raw DEFLATE of the bytes, their Adler-32 most significant byte first.
    static std::string zlibDeflate(std::string_view bytes);
    // The bytes of a zlib stream without a preset dictionary. Throws `notAZlibStream` for anything else, for a
    // checksum that does not match and for more than `limit` bytes inflated.
    static std::string zlibInflate(std::string_view stream, std::size_t limit = largestFileBytes);
    // The table as JSON with sorted keys, deflated. Throws RecordCodingError for a number that is not finite.
    static std::string encodeTable(const Table& table);
    // A table from its JSON. Strict: throws RecordCodingError for a missing or mistyped required field.
    static Table decodeTable(std::string_view json);
    // Creates the folder when nothing, or something other than a folder, is there; never creates its parents.
    // Throws platform::FileError.
    static void ensureFolder(const std::filesystem::path& folder);
    // Stores the table once in the folder, under the first free name, never over an existing file: an identical
    // table already stored (same stamp, versions and blocks) is `wasThere`. Throws FileError, RecordCodingError
    // or `tooManyTables` when all 999 names hold other content.
    static Kept keep(const Table& table, const std::filesystem::path& folder);
    // The paper's files "<prefix>.e<version>[.<n>]<suffix>" in the folder, by version ("x" last) then sequence
    // number; empty when the folder cannot be listed.
    static std::vector<std::filesystem::path> files(std::string_view prefix, const std::filesystem::path& folder,
                                                    std::string_view suffix);
    // The table in a file; none when it cannot be read, inflated or decoded.
    static std::optional<Table> readTable(const std::filesystem::path& file);
    // The table's caption regions (Table::captionRegions).
    static std::map<std::string, std::vector<double>> regionsByCaption(const Table& table);

    // ---- reduction

    // The table of an envelope of any estimator version, read leniently. Throws `notReducible` with the reason.
    static Table reduce(std::string_view bytes, const std::string& fallbackName, TimePoint capturedAt);
    // "<short version> (<build number>)" of this build.
    static std::string appVersionString();
    // Kinds whose text is kept in its line-join form.
    static const std::set<std::string>& lineJoinKinds();

    // ---- structure replay

    // The last attempt to run structure version 11 again on one paper, kept as "<sha1>.replay.json" in the stale
    // folder (JSON with sorted keys, ISO 8601 dates in whole seconds).
    struct ReplayRecord {
        TimePoint attemptedAt;
        std::string appVersion;
        std::string runtime;  // the operating system's name and release
        std::int64_t estimatorVersion = 11;
        std::string outcome;
        std::optional<std::int64_t> blocks;       // only for "kept"
        std::optional<std::string> tableFile;     // only for "kept": the table's file name
        bool operator==(const ReplayRecord&) const = default;
    };

    struct ReplayResult {
        enum class Kind { kept, failed, notNeeded, noStructure, unreadable, recorded };
        Kind kind = Kind::noStructure;
        std::int64_t blocks = 0;  // kept
        std::int64_t bytes = 0;   // kept
        bool wasThere = false;    // kept
        std::string text;         // failed: the error; recorded: the earlier outcome

        static ReplayResult kept(std::int64_t blocks, std::int64_t bytes, bool wasThere);
        static ReplayResult failed(std::string error);
        static ReplayResult recorded(std::string outcome);
        static ReplayResult of(Kind kind) { return {kind, 0, 0, false, {}}; }
        // The record's outcome text; empty for notNeeded and recorded, which write no record.
        std::string outcome() const;
        bool operator==(const ReplayResult&) const = default;
    };

    // Runs structure version 11 on the paper's PDF, with its figure completion, and keeps the structure as a table
    // (origin "replay") in the stale folder: at most once per paper and application version, and never when the
    // paper has a table of an estimator before version 12. Every attempt is recorded. A content SHA-1 that is not
    // 40 hexadecimal digits is `unreadable` and nothing is written. Never throws; takes no lock, since `keep` never
    // replaces a file another writer stored meanwhile.
    static ReplayResult replay(const std::filesystem::path& pdfFile, const std::string& contentSha1,
                               const std::string& fileId, const std::filesystem::path& staleFolder, TimePoint now);
    // Writes the record with the result's outcome to "<sha1>.replay.json"; failures are ignored, so the next call
    // tries again. The SHA-1 must have been checked.
    static void recordReplay(const ReplayResult& result, ReplayRecord record, const std::string& contentSha1,
                             const std::filesystem::path& staleFolder);
    // The record of the paper, when one can be read and decoded.
    static std::optional<ReplayRecord> readReplayRecord(const std::string& contentSha1,
                                                        const std::filesystem::path& staleFolder);
    // True when some reading-ink bucket has no basis (none) or one whose source is not "written"; false for none.
    static bool lacksWrittenBasis(const std::vector<std::optional<std::string>>& bucketBasisSources);
    // The operating system's name and release, as `uname` gives them.
    static std::string runtimeString();

    // ---- migration

    // Moves the envelope into `folder` under the first free raw name, or removes it when an identical copy is
    // there already; returns the raw file. Throws platform::FileError or `tooManyTables`.
    static std::filesystem::path moveRaw(const std::filesystem::path& envelope, const std::string& bytes,
                                         const std::string& fallbackName, const std::filesystem::path& folder);
    // Holds the path, logs why and answers `failed`.
    static Outcome holdInPlace(const std::filesystem::path& envelope, const std::string& detail);
};

std::string_view rawValue(StaleStructureStore::TextForm form);
std::optional<StaleStructureStore::TextForm> enumFromRawValue(std::type_identity<StaleStructureStore::TextForm>,
                                                              std::string_view text);

}  // namespace quillar

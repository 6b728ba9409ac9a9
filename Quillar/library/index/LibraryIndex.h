#pragma once
// The library search index: one SQLite database, "index.sqlite", in the active account's data root, holding the
// indexed papers, their structure blocks and the user's annotations with full-text tables, block embeddings,
// handwriting pages and cached Zozudu annotations. The index opens it lazily, creates or resets the schema, follows
// the active account to its own file, and never writes for an account whose data was removed.
//
// Every public method takes the index's lock, so the statements of one operation never interleave with another's;
// the lock is never held while calling out to the sources. The lock is taken before the data-root lock, never after.
// Failures are never shown to the user: reads give empty results, writes are logged under "index" and dropped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/index/BlockRanking.h"
#include "Quillar/library/index/LibraryAnnotationHit.h"
#include "Quillar/library/index/LibraryIndexDatabase.h"
#include "Quillar/library/index/LibraryIndexSources.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

class LibraryIndex {
public:
    static constexpr std::int64_t schemaVersion = 3;
    static constexpr const char* fileName = "index.sqlite";

    // A block that has no embedding yet for a model.
    struct PendingBlock {
        std::string fileId;
        std::string blockId;
        std::string text;
        bool operator==(const PendingBlock&) const = default;
    };
    // A computed embedding to store.
    struct EmbeddingRow {
        std::string fileId;
        std::string blockId;
        std::vector<float> vector;
        bool operator==(const EmbeddingRow&) const = default;
    };
    // One paper's rows for `writePapers`: its blocks from a structure, and its own annotations (the live ones of
    // the list), each only when given.
    struct PaperWrite {
        std::string fileId;
        std::optional<RemoteDocument> document;
        std::optional<std::string> contentSha1;
        std::optional<DocumentAST> structure;
        std::optional<std::vector<TextAnnotation>> annotations;
    };
    // What one catch-up pass did.
    struct CatchUpCounts {
        std::size_t annotationFiles = 0;  // sidecars whose annotations were (re)indexed
        std::size_t structures = 0;       // stored structures copied into the index
        bool operator==(const CatchUpCounts&) const = default;
    };
    // A search query split for the full-text tables: the match expression of the words the tokenizer can split, and
    // the lower-cased words of scripts written without spaces, which are searched literally.
    struct MatchTerms {
        std::optional<std::string> expression;
        std::vector<std::string> literalTerms;
        bool operator==(const MatchTerms&) const = default;
    };

    // One full-text hit on a block.
    struct BlockHit {
        std::string fileId;
        std::string blockId;
        std::vector<std::string> sectionPath;
        std::string snippet;
        std::int64_t page = 0;
        bool operator==(const BlockHit&) const = default;
    };
    // One block found by embedding similarity; `score` is the dot product.
    struct NearestBlock {
        std::string fileId;
        std::string blockId;
        float score = 0;
        std::vector<std::string> sectionPath;
        std::string text;
        std::int64_t page = 0;
        bool operator==(const NearestBlock&) const = default;
    };
    // A hit of the several-vector search, with the index of the query vector that scored best.
    struct NearestToAny {
        NearestBlock block;
        std::size_t query = 0;
        bool operator==(const NearestToAny&) const = default;
    };
    // One note-bearing annotation, own or cached from Zozudu.
    struct OwnNoteRow {
        std::string annotationId;
        std::string fileId;
        std::optional<std::string> documentId;
        std::string title;
        AnnotationKind kind = AnnotationKind::highlight;
        std::int64_t page = 1;
        std::optional<std::string> blockId;
        std::string note;
        std::optional<std::string> quote;
        bool isFromZozudu = false;
        bool operator==(const OwnNoteRow&) const = default;
    };
    // The papers a listing is limited to: a row is in scope when its file or its document is listed.
    struct AnnotationScope {
        std::set<std::string> fileIds;
        std::set<std::string> documentIds;
        bool operator==(const AnnotationScope&) const = default;
    };
    struct Note {
        std::optional<std::string> note;
        std::optional<std::string> quote;
        bool operator==(const Note&) const = default;
    };
    // One annotation cached from a Zozudu library.
    struct ZozuduAnnotationRow {
        std::string key;
        std::string fileId;
        AnnotationKind kind = AnnotationKind::highlight;
        std::int64_t page = 1;
        std::optional<std::string> text;
        std::optional<std::string> comment;
        std::string color;
        std::optional<std::string> sortIndex;
        bool operator==(const ZozuduAnnotationRow&) const = default;
    };
    enum class InkVariant { pdf, reading };
    static std::string_view inkVariantRawValue(InkVariant variant) { return variant == InkVariant::pdf ? "pdf" : "reading"; }
    // A page within one file.
    struct InkPageKey {
        InkVariant variant = InkVariant::pdf;
        std::int64_t pageKey = 0;
        auto operator<=>(const InkPageKey&) const = default;
    };
    // What the index remembers of a stored handwriting page.
    struct InkPageStamp {
        double updatedAt = 0;
        std::string signature;
        std::optional<std::int64_t> pdfPage;
        std::optional<std::string> blockId;
        bool operator==(const InkPageStamp&) const = default;
    };
    // One handwriting page as written; `indexable` is searched but never shown.
    struct InkPageRow {
        std::string fileId;
        InkVariant variant = InkVariant::pdf;
        std::int64_t pageKey = 0;
        std::optional<std::int64_t> pdfPage;
        std::optional<std::string> blockId;
        double updatedAt = 0;
        std::string signature;
        std::string text;
        std::string indexable;
    };
    struct InkHit {
        std::string fileId;
        InkVariant variant = InkVariant::pdf;
        std::int64_t pageKey = 0;
        std::optional<std::int64_t> pdfPage;
        std::optional<std::string> blockId;
        std::string snippet;
        std::string id() const { return fileId + ":" + std::string(inkVariantRawValue(variant)) + ":" + std::to_string(pageKey); }
        bool operator==(const InkHit&) const = default;
    };
    struct Stats {
        std::int64_t documents = 0;
        std::int64_t blocks = 0;
        std::int64_t annotations = 0;
        bool operator==(const Stats&) const = default;
    };

    // The one index the application uses, on the active account's file.
    static LibraryIndex& shared();
    // An index on `urlOverride` when given (kept whatever account is active), else on the active account's file.
    explicit LibraryIndex(std::optional<std::filesystem::path> urlOverride = std::nullopt,
                          LibraryIndexSources sources = LibraryIndexSources::live());
    LibraryIndex(const LibraryIndex&) = delete;
    LibraryIndex& operator=(const LibraryIndex&) = delete;

    // Closes the connection and deletes the database with its "-wal" and "-shm" files; the next operation creates
    // a fresh one. Never fails.
    void deleteDatabaseFiles();

    // ---- writes

    // Rewrites a paper's blocks from its structure in one transaction (the structure build's index write); a
    // failure is logged as "structure failed: …" and leaves the paper as it was.
    void writeBlocks(const std::string& fileId, const std::optional<RemoteDocument>& document,
                     const std::optional<std::string>& contentSha1, const DocumentAST& ast);
    // Many papers in one transaction, the way a library is filled: each paper's blocks and each paper's annotations
    // are written as `writeBlocks` and `replaceAnnotations` write them, and a failing one is logged and left as it
    // was without undoing the others.
    void writePapers(std::vector<PaperWrite> papers);
    // After a bulk fill: merges each full-text table into one segment, so that a search reads each word's rows from
    // one place instead of from every batch that wrote some. Costs a pass over the tables; a failure is logged.
    void mergeSearchTables();
    // Whether the index holds at least one block of the paper; false without a database or on failure.
    bool countBlocks(const std::string& fileId);
    // Whether the index holds the paper's blocks exactly as a structure has them: the same content stamp and the
    // same block ids in the same order. False without a database or on failure.
    bool holdsStructure(const std::string& fileId, const std::string& contentSha1,
                        const std::vector<std::string>& blockIds);
    // Rewrites a paper's annotations from its live ones (tombstoned and pending deletes left out) and stamps the
    // time; an empty list clears them. Without a document the catalogue's is used. An id already indexed for
    // another paper is skipped and logged; a failure is logged as "annotations failed: …".
    void replaceAnnotations(const std::string& fileId, const std::vector<TextAnnotation>& annotations,
                            const std::optional<RemoteDocument>& document = std::nullopt);
    // When the paper's annotations were last indexed; none when never, or without a database.
    std::optional<TimePoint> annotationsIndexedAt(const std::string& fileId);
    // Brings the index up to date from the files on disk: re-indexes every sidecar changed since its paper's last
    // annotation write, and copies the stored structure of every paper without blocks. Builds no structure. Papers
    // are written in batches of `catchUpBatch`, and the search tables merged after more than one batch.
    CatchUpCounts indexStructure();
    static constexpr std::size_t catchUpBatch = 64;

    // The file ids of up to `limit` stored PDFs (files/<id>.pdf under the active data root, in path order) that
    // have no indexed blocks, leaving out ids that are not safe path components and those in `passOver`. Creates
    // no folder; an unreadable folder gives none.
    std::vector<std::string> blockCount(std::size_t limit, const std::set<std::string>& passOver = {});

    // ---- embeddings

    // Paragraphs and captions of at least 80 characters without a vector of the model, longest first.
    std::vector<PendingBlock> blocksMissingEmbeddings(const std::string& model, std::size_t limit);
    // Stores (or replaces) the vectors in one transaction; a failure leaves them pending. An empty list does not
    // touch the database.
    void storeEmbeddings(const std::vector<EmbeddingRow>& rows, const std::string& model);
    void deleteEmbeddingsOfOtherModels(const std::string& model);
    std::int64_t embeddingCount(const std::string& model);
    // A vector's stored form: its floats as IEEE-754 single precision, little-endian, 4 bytes each, no header.
    static LibraryIndexDatabase::Blob vectorBlob(const std::vector<float>& vector);
    // The floats of a stored vector; bytes past the last whole float are ignored.
    static std::vector<float> vectorFromBlob(const LibraryIndexDatabase::Blob& blob);

    // ---- queries (never throw: no database or a failing statement gives an empty result)

    // Blocks matching every word of the query: ranked by relevance when all words are spaced-script words, else
    // paragraphs, headings and captions in file and reading order.
    std::vector<BlockHit> searchBlocks(const std::string& query, std::size_t limit);
    // The blocks of the model's vectors most similar to `query`, best first, optionally leaving out one paper.
    std::vector<NearestBlock> embeddedBlocksExcludingFile(const std::vector<float>& query, const std::string& model,
                                                          std::size_t limit,
                                                          const std::optional<std::string>& excludedFileId);
    // Blocks scoring at least `minimumScore` against any of the query vectors (all of the first one's length).
    std::vector<NearestToAny> embeddedBlocks(const std::vector<std::vector<float>>& queries, const std::string& model,
                                             float minimumScore, std::size_t limit);
    // Annotations carrying a note, own ones first (by paper title, page, creation), then cached Zozudu ones of
    // papers whose own annotations were never indexed.
    std::vector<OwnNoteRow> searchOwnAnnotations(const std::optional<std::string>& zozuduLibraryKey,
                                                 const std::optional<AnnotationScope>& scope, std::size_t limit);
    std::vector<LibraryAnnotationHit> ownAnnotations(const std::optional<AnnotationScope>& scope, std::size_t limit);
    std::vector<LibraryAnnotationHit> searchAnnotations(const std::string& query,
                                                        const std::optional<AnnotationScope>& scope,
                                                        std::size_t limit);
    // ---- Zozudu annotation cache (reads leave out papers whose own annotations are indexed)

    // The Zozudu library version the cache of `libraryKey` reflects; none when unknown.
    std::optional<std::int64_t> zozuduAnnotationsVersion(const std::string& libraryKey);
    // Writes a fetched change set and its version in one transaction: with `fullReplace` the library's rows go
    // first, then the deleted keys, then the rows are upserted. Throws LibraryIndexDatabase::Error (nothing
    // written) when the database is unavailable or a statement fails.
    void applyZozuduAnnotations(bool fullReplace, const std::string& libraryKey,
                                const std::vector<std::string>& deletedKeys,
                                const std::vector<ZozuduAnnotationRow>& rows, std::int64_t version);
    // Removes cached rows and versions kept under the older key form (without "|"); failures are logged.
    void cleanupZozuduAnnotations();
    std::vector<ZozuduAnnotationRow> zozuduAnnotationsOfLibrary(const std::string& libraryKey);
    std::vector<LibraryAnnotationHit> zozuduAnnotations(const std::string& libraryKey,
                                                        const std::optional<std::set<std::string>>& fileIds,
                                                        std::size_t limit);
    // Cached annotations whose text or comment contains every word of the query, in any case.
    std::vector<LibraryAnnotationHit> searchZozuduAnnotations(const std::string& query, const std::string& libraryKey,
                                                              const std::optional<std::set<std::string>>& fileIds,
                                                              std::size_t limit);

    // ---- handwriting pages

    // Writes (or replaces) a page; a failure is logged as "ink page failed: …".
    void upsertInkPage(const InkPageRow& row);
    std::map<InkPageKey, InkPageStamp> inkPageStamps(const std::string& fileId);
    // Removes the pages of every file not in `keep` (all of them when it is empty).
    void pruneInkPages(const std::set<std::string>& keep);
    // Pages whose recognised text contains the query regardless of case and white space, by file, variant, page.
    std::vector<InkHit> searchInkPages(const std::string& query, const std::optional<std::string>& fileId,
                                       std::optional<InkVariant> variant, std::size_t limit);
    // The first trimmed line of `text` that matches the query's key, else the first line; at most 120 characters.
    static std::string inkHitSnippet(std::string_view text, std::string_view query);

    std::map<std::string, std::string> documentTitles(const std::vector<std::string>& fileIds);
    Stats stats();
    // Whether the index holds at least one own annotation; false without a database or on failure.
    bool hasAnnotations();

    // Up to `radius` characters (grapheme clusters) of `text` on each side of the query's first case-insensitive
    // occurrence, with "…" where cut; without a match the text's start.
    static std::string searchSnippet(std::string_view text, std::string_view query, std::size_t radius = 48);

    // The SQL condition that an annotation row of `alias` carries a note.
    static std::string noteClause(const std::string& alias);
    // A note is the comment, or for a sticky note or free text its text; the quote is a marking's text.
    static Note noteText(AnnotationKind kind, const std::optional<std::string>& text,
                         const std::optional<std::string>& comment, const std::optional<std::string>& quote);

    // ---- query text

    // Each white-space separated word, without double quotes and NUL characters, as an FTS5 prefix phrase
    // ("word"*), joined by blanks (all must match); none when no word is left.
    static std::optional<std::string> ftsMatchExpression(std::string_view text);
    static MatchTerms matchTerms(std::string_view query);
    // The ids sorted as a JSON array of strings, for json_each(?); "[]" when they cannot be encoded.
    static std::string jsonIdArray(const std::set<std::string>& ids);

private:
    // The database file the index is on and the account it belongs to (none for the product folder or an override).
    struct Target {
        std::optional<std::string> accountID;
        std::filesystem::path file;
        bool operator==(const Target&) const = default;
    };

    Target currentTarget() const;
    bool isRemovedLocked(const Target& target) const;  // data-root lock held
    // The open connection of the current target, opening it on first use; none while opening fails. Index lock held.
    std::shared_ptr<LibraryIndexDatabase> openDatabase();
    // Runs one write transaction under the data-root lock; false (connection dropped) when the account was removed.
    bool writeTransaction(LibraryIndexDatabase& db, const std::function<void()>& work);
    // A block's text as it is stored: cleaned, and normalised; made before the write takes the lock.
    struct PreparedBlock {
        std::string text;
        std::string normalized;
    };
    // What `writePapers` writes of one paper, without copying it.
    struct PaperRows {
        const std::string* fileId = nullptr;
        const std::optional<RemoteDocument>* document = nullptr;
        const std::optional<std::string>* contentSha1 = nullptr;
        const DocumentAST* structure = nullptr;            // none: the blocks are left alone
        const std::vector<TextAnnotation>* live = nullptr;  // none: the annotations are left alone
        const std::vector<PreparedBlock>* prepared = nullptr;  // one per block of `structure`
    };
    // Prepares the blocks' texts (over a few threads for a large batch), then writes every paper in one
    // transaction; when that fails, each paper in one of its own, so that only the failing ones are lost.
    void writeRows(std::vector<PaperRows> papers);
    // Cleans and normalises the text of every block, and collects the words of those the search reads.
    static void prepareBlocks(std::vector<PaperRows>& papers, BlockRanking& ranking,
                              std::vector<std::vector<PreparedBlock>>& prepared, BlockRanking::Words& words);

    static void createSchema(LibraryIndexDatabase& db);
    // Moves tables of an earlier shape (blocks or annotations without `id`, full-text tables that copy their ids) to
    // the current ones, keeping every row; whether there were any.
    static bool rebuildEarlierShapes(LibraryIndexDatabase& db);
    void dropConnection();
    static void upsertDocument(LibraryIndexDatabase& db, const std::string& fileId,
                               const std::optional<RemoteDocument>& document,
                               const std::optional<std::string>& contentSha1,
                               std::optional<double> structureIndexedAt, std::optional<double> annotationsIndexedAt);
    // The full-text rowids it adds go to `added`.
    static void replaceBlocks(LibraryIndexDatabase& db, const std::string& fileId,
                              const std::optional<RemoteDocument>& document,
                              const std::optional<std::string>& contentSha1, const DocumentAST& ast,
                              const std::vector<PreparedBlock>& prepared, double now, std::vector<std::int64_t>& added);
    // Writes the annotations; the ids it left out because another paper holds them go to `skipped` with that paper.
    static void writeAnnotations(LibraryIndexDatabase& db, const std::string& fileId,
                                 const std::optional<RemoteDocument>& document,
                                 const std::vector<TextAnnotation>& annotations, double now,
                                 std::vector<std::pair<std::string, std::string>>& skipped);
    static void insertEmbedding(const std::vector<EmbeddingRow>& rows, LibraryIndexDatabase& db,
                                const std::string& model);

    std::mutex mutex_;
    std::optional<std::filesystem::path> urlOverride_;
    LibraryIndexSources sources_;
    std::shared_ptr<LibraryIndexDatabase> db_;
    BlockRanking* ranking_ = nullptr;  // installed on `db_` and owned by it
    bool openFailed_ = false;
    std::optional<Target> target_;  // what `db_` and `openFailed_` belong to
};

}  // namespace quillar

#include "Quillar/library/index/LibraryIndex.h"

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/index/BlockRanking.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// A block's `id` is the rowid of its full-text row, and an annotation's `id` that of its own: a paper's search
// rows are found through its rows, and a search's hits lead straight to them. The full-text tables hold only the
// searched text.
constexpr const char* blocksTable = R"sql(
CREATE TABLE IF NOT EXISTS blocks (id INTEGER PRIMARY KEY, fileId TEXT NOT NULL, blockId TEXT NOT NULL,
  kind TEXT NOT NULL, ordinal INTEGER NOT NULL, sectionPath TEXT NOT NULL, text TEXT NOT NULL,
  normalizedText TEXT NOT NULL, fingerprint INTEGER, page INTEGER NOT NULL, UNIQUE (fileId, blockId));
)sql";
constexpr const char* blocksSearchTable = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS blocks_fts USING fts5(text, tokenize='unicode61 remove_diacritics 2');
)sql";
// Every word of blocks_fts (and perhaps words it no longer holds), for spelling out prefix searches.
constexpr const char* blocksWordsTable = R"sql(
CREATE TABLE IF NOT EXISTS blocks_words (word TEXT PRIMARY KEY) WITHOUT ROWID;
)sql";
constexpr const char* annotationsTable = R"sql(
CREATE TABLE IF NOT EXISTS annotations (id INTEGER PRIMARY KEY, annotationId TEXT NOT NULL UNIQUE,
  fileId TEXT NOT NULL, kind TEXT NOT NULL, page INTEGER NOT NULL, blockId TEXT, sectionPath TEXT NOT NULL,
  quote TEXT, text TEXT, comment TEXT, color TEXT NOT NULL, createdAt REAL NOT NULL);
)sql";
constexpr const char* annotationsSearchTable = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS annotations_fts USING fts5(text, comment, quote,
  tokenize='unicode61 remove_diacritics 2');
)sql";

constexpr const char* schemaTables = R"sql(
CREATE TABLE IF NOT EXISTS documents (fileId TEXT PRIMARY KEY, documentId TEXT, groupId TEXT, contentSha1 TEXT,
  title TEXT, authors TEXT, year INTEGER, doi TEXT, arxiv TEXT, structureIndexedAt REAL, annotationsIndexedAt REAL);
CREATE INDEX IF NOT EXISTS annotations_file ON annotations(fileId);
CREATE INDEX IF NOT EXISTS annotations_block ON annotations(fileId, blockId);
CREATE TABLE IF NOT EXISTS embeddings (fileId TEXT NOT NULL, blockId TEXT NOT NULL, model TEXT NOT NULL,
  dims INTEGER NOT NULL, vector BLOB NOT NULL, PRIMARY KEY (fileId, blockId, model));
CREATE TABLE IF NOT EXISTS ink_pages (fileId TEXT NOT NULL, variant TEXT NOT NULL, pageKey INTEGER NOT NULL,
  pdfPage INTEGER, blockId TEXT, updatedAt REAL NOT NULL, signature TEXT NOT NULL, text TEXT NOT NULL,
  searchText TEXT NOT NULL, PRIMARY KEY (fileId, variant, pageKey));
CREATE TABLE IF NOT EXISTS zozudu_annotations (library TEXT NOT NULL, annotationKey TEXT NOT NULL, fileId TEXT NOT NULL,
  kind TEXT NOT NULL, page INTEGER NOT NULL, text TEXT, comment TEXT, color TEXT NOT NULL, sortIndex TEXT,
  PRIMARY KEY (library, annotationKey));
CREATE INDEX IF NOT EXISTS zozudu_annotations_file ON zozudu_annotations(library, fileId);
CREATE INDEX IF NOT EXISTS blocks_fingerprint ON blocks(fingerprint);
)sql";

constexpr int pageCacheKiB = 64 * 1024;

constexpr const char* resetScript =
    "DROP TABLE IF EXISTS annotations_fts; DROP TABLE IF EXISTS blocks_fts; DROP TABLE IF EXISTS embeddings; "
    "DROP TABLE IF EXISTS annotations; DROP TABLE IF EXISTS blocks; DROP TABLE IF EXISTS documents; "
    "DROP TABLE IF EXISTS ink_pages; DROP TABLE IF EXISTS zozudu_annotations; "
    "DELETE FROM meta WHERE key LIKE 'zozuduAnnotations.%';";
// The word list is only known complete in a file this version wrote.
constexpr const char* dropWordsScript =
    "DROP TABLE IF EXISTS blocks_words; DELETE FROM meta WHERE key = 'blocksWords';";

// The active account id when it names a folder of its own; none for no account (the product folder).
std::optional<std::string> activeAccountFolderID() {
    auto id = AccountDataRoot::activeAccountID();
    if (!id || id->empty() || !isSafePathComponent(*id)) return std::nullopt;
    return id;
}

}  // namespace

LibraryIndex& LibraryIndex::shared() {
    static LibraryIndex index;
    return index;
}

LibraryIndex::LibraryIndex(std::optional<fs::path> urlOverride, LibraryIndexSources sources)
    : urlOverride_(std::move(urlOverride)), sources_(std::move(sources)) {}

LibraryIndex::Target LibraryIndex::currentTarget() const {
    if (urlOverride_) return {std::nullopt, *urlOverride_};
    auto accountID = activeAccountFolderID();
    return {accountID, AccountDataRoot::root(accountID) / fileName};
}

bool LibraryIndex::isRemovedLocked(const Target& target) const {
    return target.accountID && AccountDataRoot::removedAccountIDs().count(*target.accountID) > 0;
}

std::shared_ptr<LibraryIndexDatabase> LibraryIndex::openDatabase() {
    Target target = currentTarget();
    if (target_ != target) {
        // Another account became active: its papers belong in its own file.
        dropConnection();
        openFailed_ = false;
        target_ = target;
    }
    std::optional<std::string> failure;
    {
        std::lock_guard rootLock(AccountDataRoot::dataRootLock());
        if (isRemovedLocked(target)) {
            dropConnection();
            return nullptr;
        }
        if (db_ || openFailed_) return db_;
        try {
            auto db = std::make_shared<LibraryIndexDatabase>(target.file);
            // The full-text tables of a library run to hundreds of megabytes; a larger page cache keeps their
            // upper pages in memory for searches and bulk writes alike.
            db->execute("PRAGMA cache_size = -" + std::to_string(pageCacheKiB));
            db->registerUnicodeLower();
            createSchema(*db);
            ranking_ = &BlockRanking::install(*db);
            db_ = std::move(db);
        } catch (const LibraryIndexDatabase::Error& error) {
            // Another process holding the lock is passing; anything else will not mend itself.
            openFailed_ = !error.isBusy();
            failure = error.what();
        } catch (const std::exception& error) {
            openFailed_ = true;
            failure = error.what();
        }
    }
    if (failure) DiagnosticsLog::append("index", "open failed: " + *failure);
    return db_;
}

void LibraryIndex::dropConnection() {
    db_.reset();
    ranking_ = nullptr;
}

bool LibraryIndex::writeTransaction(LibraryIndexDatabase& db, const std::function<void()>& work) {
    std::lock_guard rootLock(AccountDataRoot::dataRootLock());
    if (target_ && isRemovedLocked(*target_)) {
        dropConnection();
        return false;
    }
    db.transaction(work);
    return true;
}

void LibraryIndex::createSchema(LibraryIndexDatabase& db) {
    db.execute("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)");
    std::int64_t stored = 0;
    bool known = true;
    try {
        stored = db.queryInteger("SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'schemaVersion'");
    } catch (const LibraryIndexDatabase::Error&) {
        known = false;
    }
    // Version 2 held the same rows in tables of an earlier shape: they are carried over. Other versions are
    // emptied and filled again by the indexing passes.
    const bool reset = known && stored != 0 && stored != 2 && stored != schemaVersion;
    if (reset) db.execute(resetScript);
    if (!known || stored != schemaVersion) db.execute(dropWordsScript);
    const bool rebuilt = rebuildEarlierShapes(db);
    db.execute(std::string(blocksTable) + blocksSearchTable + blocksWordsTable + annotationsTable + annotationsSearchTable +
               schemaTables + "INSERT OR REPLACE INTO meta (key, value) VALUES ('schemaVersion', '" +
               std::to_string(schemaVersion) + "');");
    // Rows were renumbered or removed under the noses of any kept row lengths.
    if (reset || rebuilt) BlockRanking::advanceGeneration(db);
}

namespace {

bool hasColumn(LibraryIndexDatabase& db, const char* table, const char* column) {
    return db.queryInteger(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table + "') WHERE name = '" +
                           column + "'") > 0;
}

bool hasTable(LibraryIndexDatabase& db, const char* table) {
    return db.queryInteger(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table + "')") > 0;
}

}  // namespace

bool LibraryIndex::rebuildEarlierShapes(LibraryIndexDatabase& db) {
    const bool blocksKept = hasTable(db, "blocks");
    const bool blocksKeyed = !blocksKept || hasColumn(db, "blocks", "id");
    const bool blocksSearchEarlier = hasColumn(db, "blocks_fts", "fileId");
    const bool annotationsKept = hasTable(db, "annotations");
    const bool annotationsKeyed = !annotationsKept || hasColumn(db, "annotations", "id");
    const bool annotationsSearchEarlier = hasColumn(db, "annotations_fts", "annotationId");
    if (blocksKeyed && !blocksSearchEarlier && annotationsKeyed && !annotationsSearchEarlier) return false;
    // Every row is kept (vectors, handwriting and cached annotations are costly to make again); only the keys and
    // the full-text rows are made anew, in one transaction.
    db.transaction([&] {
        if (!blocksKeyed) {
            db.execute("ALTER TABLE blocks RENAME TO blocks_unkeyed");
            db.execute(blocksTable);
            db.execute("INSERT INTO blocks (fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, "
                       "fingerprint, page)\nSELECT fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, "
                       "fingerprint, page FROM blocks_unkeyed ORDER BY rowid;\nDROP TABLE blocks_unkeyed;");
        }
        if (!blocksKeyed || blocksSearchEarlier) {
            db.execute(dropWordsScript);  // made again from the new rows once the ranking is installed
            db.execute("DROP TABLE IF EXISTS blocks_fts");
            db.execute(blocksSearchTable);
            if (blocksKept)
                db.execute("INSERT INTO blocks_fts (rowid, text)\nSELECT id, text FROM blocks "
                           "WHERE kind IN ('heading', 'paragraph', 'caption') AND text <> '' ORDER BY id");
        }
        if (!annotationsKeyed) {
            db.execute("ALTER TABLE annotations RENAME TO annotations_unkeyed");
            db.execute(annotationsTable);
            db.execute("INSERT INTO annotations (annotationId, fileId, kind, page, blockId, sectionPath, quote, text, "
                       "comment, color, createdAt)\nSELECT annotationId, fileId, kind, page, blockId, sectionPath, "
                       "quote, text, comment, color, createdAt FROM annotations_unkeyed ORDER BY rowid;\n"
                       "DROP TABLE annotations_unkeyed;");
        }
        if (!annotationsKeyed || annotationsSearchEarlier) {
            db.execute("DROP TABLE IF EXISTS annotations_fts");
            db.execute(annotationsSearchTable);
            if (annotationsKept)
                db.execute("INSERT INTO annotations_fts (rowid, text, comment, quote)\nSELECT id, COALESCE(text, ''), "
                           "COALESCE(comment, ''), COALESCE(quote, '') FROM annotations ORDER BY id");
        }
        // Filled at once, each table is best searched as one segment.
        if (!blocksKeyed || blocksSearchEarlier)
            db.execute("INSERT INTO blocks_fts (blocks_fts) VALUES ('optimize')");
        if (!annotationsKeyed || annotationsSearchEarlier)
            db.execute("INSERT INTO annotations_fts (annotations_fts) VALUES ('optimize')");
    });
    return true;
}

void LibraryIndex::deleteDatabaseFiles() {
    std::lock_guard lock(mutex_);
    dropConnection();
    openFailed_ = false;
    Target target = currentTarget();
    target_ = target;
    std::lock_guard rootLock(AccountDataRoot::dataRootLock());
    if (isRemovedLocked(target)) return;
    std::error_code ignored;
    fs::remove(target.file, ignored);
    fs::remove(target.file.string() + "-wal", ignored);
    fs::remove(target.file.string() + "-shm", ignored);
}

}  // namespace quillar

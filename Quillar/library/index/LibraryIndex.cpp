#include "Quillar/library/index/LibraryIndex.h"

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// A block's `id` is also the rowid of its full-text row, so a paper's search rows are found through its blocks
// instead of by scanning the full-text table (whose fileId column has no index).
constexpr const char* blocksTable = R"sql(
CREATE TABLE IF NOT EXISTS blocks (id INTEGER PRIMARY KEY, fileId TEXT NOT NULL, blockId TEXT NOT NULL,
  kind TEXT NOT NULL, ordinal INTEGER NOT NULL, sectionPath TEXT NOT NULL, text TEXT NOT NULL,
  normalizedText TEXT NOT NULL, fingerprint INTEGER, page INTEGER NOT NULL, UNIQUE (fileId, blockId));
)sql";
constexpr const char* blocksSearchTable = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS blocks_fts USING fts5(fileId UNINDEXED, blockId UNINDEXED, text,
  tokenize='unicode61 remove_diacritics 2');
)sql";

constexpr const char* schemaTables = R"sql(
CREATE TABLE IF NOT EXISTS documents (fileId TEXT PRIMARY KEY, documentId TEXT, groupId TEXT, contentSha1 TEXT,
  title TEXT, authors TEXT, year INTEGER, doi TEXT, arxiv TEXT, structureIndexedAt REAL, annotationsIndexedAt REAL);
CREATE TABLE IF NOT EXISTS annotations (annotationId TEXT PRIMARY KEY, fileId TEXT NOT NULL, kind TEXT NOT NULL,
  page INTEGER NOT NULL, blockId TEXT, sectionPath TEXT NOT NULL, quote TEXT, text TEXT, comment TEXT,
  color TEXT NOT NULL, createdAt REAL NOT NULL);
CREATE INDEX IF NOT EXISTS annotations_file ON annotations(fileId);
CREATE INDEX IF NOT EXISTS annotations_block ON annotations(fileId, blockId);
CREATE VIRTUAL TABLE IF NOT EXISTS annotations_fts USING fts5(annotationId UNINDEXED, text, comment, quote,
  tokenize='unicode61 remove_diacritics 2');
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

constexpr const char* resetScript =
    "DROP TABLE IF EXISTS annotations_fts; DROP TABLE IF EXISTS blocks_fts; DROP TABLE IF EXISTS embeddings; "
    "DROP TABLE IF EXISTS annotations; DROP TABLE IF EXISTS blocks; DROP TABLE IF EXISTS documents; "
    "DROP TABLE IF EXISTS ink_pages; DROP TABLE IF EXISTS zozudu_annotations; "
    "DELETE FROM meta WHERE key LIKE 'zozuduAnnotations.%';";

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
        db_.reset();
        openFailed_ = false;
        target_ = target;
    }
    std::optional<std::string> failure;
    {
        std::lock_guard rootLock(AccountDataRoot::dataRootLock());
        if (isRemovedLocked(target)) {
            db_.reset();
            return nullptr;
        }
        if (db_ || openFailed_) return db_;
        try {
            auto db = std::make_shared<LibraryIndexDatabase>(target.file);
            db->registerUnicodeLower();
            createSchema(*db);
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

bool LibraryIndex::writeTransaction(LibraryIndexDatabase& db, const std::function<void()>& work) {
    std::lock_guard rootLock(AccountDataRoot::dataRootLock());
    if (target_ && isRemovedLocked(*target_)) {
        db_.reset();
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
    if (known && stored != 0 && stored != schemaVersion) db.execute(resetScript);
    keyBlocks(db);
    db.execute(std::string(blocksTable) + blocksSearchTable + schemaTables + "INSERT OR REPLACE INTO meta (key, value) VALUES ('schemaVersion', '" +
               std::to_string(schemaVersion) + "');");
}

void LibraryIndex::keyBlocks(LibraryIndexDatabase& db) {
    bool hasBlocks = db.queryInteger("SELECT COUNT(*) FROM pragma_table_info('blocks')") > 0;
    bool keyed = db.queryInteger("SELECT COUNT(*) FROM pragma_table_info('blocks') WHERE name = 'id'") > 0;
    if (!hasBlocks || keyed) return;
    // Blocks written before they had an id: give each one and rewrite the full-text rows under those ids, in one
    // transaction, keeping every row (the index's vectors and search rows are costly to make again).
    db.transaction([&] {
        db.execute("ALTER TABLE blocks RENAME TO blocks_unkeyed");
        db.execute(blocksTable);
        db.execute("INSERT INTO blocks (fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, "
                   "fingerprint, page)\nSELECT fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, "
                   "fingerprint, page FROM blocks_unkeyed ORDER BY rowid;\n"
                   "DROP TABLE blocks_unkeyed;\nDROP TABLE IF EXISTS blocks_fts;");
        db.execute(blocksSearchTable);
        db.execute("INSERT INTO blocks_fts (rowid, fileId, blockId, text)\nSELECT id, fileId, blockId, text "
                   "FROM blocks WHERE kind IN ('heading', 'paragraph', 'caption') AND text <> '' ORDER BY id");
    });
}

void LibraryIndex::deleteDatabaseFiles() {
    std::lock_guard lock(mutex_);
    db_.reset();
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

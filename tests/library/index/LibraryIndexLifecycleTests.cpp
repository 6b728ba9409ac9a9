#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::countOf;
using test::makeAST;
using test::makeBlock;
using test::rowsOf;

class LibraryIndexLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { DiagnosticsLog::resetForTesting(); }
    void TearDown() override { DiagnosticsLog::resetForTesting(); }

    static std::size_t logLinesContaining(const std::string& text) {
        auto lines = DiagnosticsLog::recentLines();
        return std::size_t(std::count_if(lines.begin(), lines.end(),
                                         [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    static void writeOneBlock(LibraryIndex& index, const std::string& fileId) {
        index.writeBlocks(fileId, std::nullopt, "sha",
                          makeAST({makeBlock("b1", DocumentBlockKind::paragraph, "Some text")}));
    }
    static std::set<std::string> indexedFiles(const fs::path& file) {
        std::set<std::string> ids;
        for (const auto& row : rowsOf(file, "SELECT fileId FROM blocks")) ids.insert(std::get<std::string>(row["fileId"]));
        return ids;
    }

    test::IsolatedAppFolders folders;
};

TEST_F(LibraryIndexLifecycleTest, FirstUseCreatesTheWholeSchemaInTheDataRoot) {
    LibraryIndex index;
    EXPECT_FALSE(index.countBlocks("none"));
    fs::path file = platform::AppFolders::productFolder() / "index.sqlite";
    ASSERT_TRUE(fs::exists(file));

    std::set<std::string> names;
    for (const auto& row : rowsOf(file, "SELECT name FROM sqlite_master WHERE type IN ('table', 'index') AND "
                                        "name NOT LIKE 'sqlite_%' AND name NOT LIKE '%fts_%'"))
        names.insert(std::get<std::string>(row["name"]));
    EXPECT_EQ(names, (std::set<std::string>{"meta", "documents", "blocks", "blocks_fingerprint", "annotations",
                                            "annotations_file", "annotations_block", "annotations_fts", "embeddings",
                                            "blocks_fts", "blocks_words", "ink_pages", "zozudu_annotations",
                                            "zozudu_annotations_file"}));
    auto version = rowsOf(file, "SELECT value FROM meta WHERE key = 'schemaVersion'");
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(std::get<std::string>(version.front()["value"]), "3");
    EXPECT_EQ(std::get<std::string>(rowsOf(file, "PRAGMA journal_mode").front()["journal_mode"]), "wal");
    EXPECT_EQ(logLinesContaining("open failed"), 0u);
}

TEST_F(LibraryIndexLifecycleTest, AnotherVersionIsEmptiedButAMissingVersionIsOnlyWritten) {
    struct Case {
        const char* storedVersion;  // nullptr: no version row
        bool emptied;
    };
    for (Case c : {Case{"1", true}, Case{"7", true}, Case{nullptr, false}, Case{"2", false}}) {
        fs::path file = folders.root() / ("v" + std::string(c.storedVersion ? c.storedVersion : "none")) / "i.sqlite";
        {
            LibraryIndex first(file);
            writeOneBlock(first, "paper");
        }
        {
            LibraryIndexDatabase db(file);
            db.execute("DELETE FROM meta WHERE key = 'schemaVersion'");
            if (c.storedVersion)
                db.run("INSERT INTO meta (key, value) VALUES ('schemaVersion', ?)", {std::string(c.storedVersion)});
            db.execute("INSERT INTO meta VALUES ('zozuduAnnotations.version.1|personal', '9'), ('own', 'kept')");
        }
        LibraryIndex reopened(file);
        EXPECT_EQ(reopened.countBlocks("paper"), !c.emptied) << c.storedVersion;
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), c.emptied ? 0 : 1);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM meta WHERE key LIKE 'zozuduAnnotations.%'"), c.emptied ? 0 : 1);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM meta WHERE key = 'own'"), 1);
        EXPECT_EQ(countOf(file, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'schemaVersion'"), 3);
        EXPECT_EQ(reopened.searchBlocks("some", 10).size(), c.emptied ? 0u : 1u) << c.storedVersion;
    }
}

TEST_F(LibraryIndexLifecycleTest, AVersion2FileIsRebuiltInPlaceKeepingEveryRow) {
    for (bool keyedBlocks : {true, false}) {
        fs::path file = folders.root() / (keyedBlocks ? "v2" : "v2-unkeyed") / "index.sqlite";
        { LibraryIndex(file).countBlocks("none"); }
        {
            // Version 2: full-text rows that copy their rows' ids, annotations keyed by their own id; the blocks
            // keyed by id or (earlier still) only by file and block id.
            LibraryIndexDatabase db(file);
            db.execute(std::string(R"sql(
DROP TABLE blocks; DROP TABLE blocks_fts; DROP TABLE annotations; DROP TABLE annotations_fts; DROP TABLE blocks_words;
DELETE FROM meta;
INSERT INTO meta VALUES ('schemaVersion', '2'), ('zozuduAnnotations.version.1|personal', '9');
)sql") + (keyedBlocks ? R"sql(
CREATE TABLE blocks (id INTEGER PRIMARY KEY, fileId TEXT NOT NULL, blockId TEXT NOT NULL, kind TEXT NOT NULL,
  ordinal INTEGER NOT NULL, sectionPath TEXT NOT NULL, text TEXT NOT NULL, normalizedText TEXT NOT NULL,
  fingerprint INTEGER, page INTEGER NOT NULL, UNIQUE (fileId, blockId));
)sql" : R"sql(
CREATE TABLE blocks (fileId TEXT NOT NULL, blockId TEXT NOT NULL, kind TEXT NOT NULL, ordinal INTEGER NOT NULL,
  sectionPath TEXT NOT NULL, text TEXT NOT NULL, normalizedText TEXT NOT NULL, fingerprint INTEGER, page INTEGER NOT NULL,
  PRIMARY KEY (fileId, blockId));
)sql") + R"sql(
CREATE VIRTUAL TABLE blocks_fts USING fts5(fileId UNINDEXED, blockId UNINDEXED, text,
  tokenize='unicode61 remove_diacritics 2');
CREATE TABLE annotations (annotationId TEXT PRIMARY KEY, fileId TEXT NOT NULL, kind TEXT NOT NULL,
  page INTEGER NOT NULL, blockId TEXT, sectionPath TEXT NOT NULL, quote TEXT, text TEXT, comment TEXT,
  color TEXT NOT NULL, createdAt REAL NOT NULL);
CREATE INDEX annotations_file ON annotations(fileId);
CREATE VIRTUAL TABLE annotations_fts USING fts5(annotationId UNINDEXED, text, comment, quote,
  tokenize='unicode61 remove_diacritics 2');
INSERT INTO blocks (fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, fingerprint, page) VALUES
  ('f1', 'h', 'heading', 0, '', 'alpha heading', 'alpha heading', 7, 1),
  ('f1', 'p', 'paragraph', 1, 'S', 'alpha words', 'alpha words', NULL, 2),
  ('f1', 't', 'table', 2, '', 'alpha table', 'alpha table', NULL, 2),
  ('f2', 'p', 'paragraph', 0, '', 'Alphabet other', 'alphabet other', NULL, 3);
INSERT INTO blocks_fts (rowid, fileId, blockId, text) VALUES (40, 'f2', 'p', 'Alphabet other'),
  (41, 'f1', 'p', 'alpha words'), (42, 'f1', 'h', 'alpha heading');
INSERT INTO annotations VALUES ('a1', 'f1', 'highlight', 2, 'p', '', NULL, 'alpha words', 'kept note', '#ffd400', 1),
  ('a2', 'f2', 'sticky_note', 3, NULL, '', NULL, 'other body', NULL, '#ffd400', 2);
INSERT INTO annotations_fts VALUES ('a1', 'alpha words', 'kept note', ''), ('a2', 'other body', '', '');
INSERT INTO embeddings VALUES ('f2', 'p', 'm', 1, x'0000803f');
INSERT INTO ink_pages VALUES ('f1', 'pdf', 1, 1, NULL, 5, 'sig', 'ink', 'ink');
INSERT INTO zozudu_annotations VALUES ('1|personal', 'K', 'f9', 'highlight', 1, 'cached', NULL, '#ffd400', NULL);
)sql");
        }
        LibraryIndex index(file);
        auto ids = [&](const std::string& query) {
            std::vector<std::string> found;
            for (const auto& hit : index.searchBlocks(query, 10)) found.push_back(hit.fileId + "/" + hit.blockId);
            std::sort(found.begin(), found.end());
            return found;
        };
        EXPECT_EQ(ids("alpha"), (std::vector<std::string>{"f1/h", "f1/p", "f2/p"})) << keyedBlocks;
        EXPECT_EQ(ids("alphab"), std::vector<std::string>{"f2/p"});
        EXPECT_EQ(countOf(file, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'schemaVersion'"), 3);
        // The full-text rows are the searchable blocks' and the annotations', under their ids.
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts f JOIN blocks b ON b.id = f.rowid AND b.text = f.text"),
                  3);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations_fts f JOIN annotations a ON a.id = f.rowid AND "
                                "a.text = f.text"),
                  2);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_words WHERE word IN ('alpha', 'alphabet', 'words')"), 3);
        // Every row stays.
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks WHERE fingerprint = 7 AND sectionPath = ''"), 1);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('blocks_fingerprint', "
                                "'annotations_file', 'annotations_block')"),
                  3);
        EXPECT_EQ(index.embeddingCount("m"), 1);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM ink_pages"), 1);
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM zozudu_annotations"), 1);
        EXPECT_EQ(index.zozuduAnnotationsVersion("1|personal"), 9);
        auto notes = index.searchAnnotations("kept", std::nullopt, 10);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes.front().annotationId, "a1");

        // Rewriting one paper now leaves the other's search rows alone.
        index.writeBlocks("f1", std::nullopt, std::nullopt,
                          makeAST({makeBlock("p", DocumentBlockKind::paragraph, "beta words")}));
        EXPECT_EQ(ids("alpha"), std::vector<std::string>{"f2/p"});
        EXPECT_EQ(ids("beta"), std::vector<std::string>{"f1/p"});
        EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), 2);
        index.replaceAnnotations("f2", {});
        EXPECT_TRUE(index.searchAnnotations("other", std::nullopt, 10).empty());
        EXPECT_EQ(index.searchAnnotations("kept", std::nullopt, 10).size(), 1u);
    }
}

TEST_F(LibraryIndexLifecycleTest, ACorruptFileFailsOnceUntilTheFilesAreDeleted) {
    fs::path file = folders.root() / "corrupt" / "index.sqlite";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << std::string(8192, 'z');
    std::ofstream(file.string() + "-shm") << "x";

    LibraryIndex index(file);
    EXPECT_FALSE(index.countBlocks("paper"));
    writeOneBlock(index, "paper");
    EXPECT_EQ(index.embeddingCount("m"), 0);
    EXPECT_TRUE(index.blocksMissingEmbeddings("m", 10).empty());
    EXPECT_EQ(logLinesContaining("[index] open failed: sqlite 26: "), 1u);

    index.deleteDatabaseFiles();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    writeOneBlock(index, "paper");
    EXPECT_TRUE(index.countBlocks("paper"));
    EXPECT_EQ(logLinesContaining("open failed"), 1u);

    index.deleteDatabaseFiles();
    index.deleteDatabaseFiles();  // nothing left to delete
    EXPECT_FALSE(index.countBlocks("paper"));
}

TEST_F(LibraryIndexLifecycleTest, AnotherProcessHoldingTheLockOnlyPostponesOpening) {
    fs::path file = folders.root() / "busy.sqlite";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    LibraryIndex index(file);
    EXPECT_FALSE(index.countBlocks("paper"));
    EXPECT_EQ(logLinesContaining("open failed: sqlite 5: "), 1u);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    writeOneBlock(index, "paper");
    EXPECT_TRUE(index.countBlocks("paper"));
}

TEST_F(LibraryIndexLifecycleTest, EachAccountsPapersGoToItsOwnFile) {
    fs::path accounts = platform::AppFolders::productFolder() / "accounts";
    fs::path overrideFile = folders.root() / "fixed.sqlite";
    LibraryIndex index;
    LibraryIndex fixed(overrideFile);

    AccountDataRoot::setActiveAccountID("switch-a");
    writeOneBlock(index, "paperA");
    writeOneBlock(fixed, "paperA");
    AccountDataRoot::setActiveAccountID("switch-b");
    writeOneBlock(index, "paperB");
    writeOneBlock(fixed, "paperB");
    EXPECT_FALSE(index.countBlocks("paperA"));
    AccountDataRoot::setActiveAccountID(std::nullopt);
    writeOneBlock(index, "paperC");
    AccountDataRoot::setActiveAccountID("switch-a");
    EXPECT_TRUE(index.countBlocks("paperA"));

    EXPECT_EQ(indexedFiles(accounts / "switch-a" / "index.sqlite"), std::set<std::string>{"paperA"});
    EXPECT_EQ(indexedFiles(accounts / "switch-b" / "index.sqlite"), std::set<std::string>{"paperB"});
    EXPECT_EQ(indexedFiles(platform::AppFolders::productFolder() / "index.sqlite"), std::set<std::string>{"paperC"});
    EXPECT_EQ(indexedFiles(overrideFile), (std::set<std::string>{"paperA", "paperB"}));
}

TEST_F(LibraryIndexLifecycleTest, ARemovedAccountsFolderIsNeverRecreated) {
    fs::path folder = platform::AppFolders::productFolder() / "accounts" / "removed-1";
    LibraryIndex index;
    AccountDataRoot::setActiveAccountID("removed-1");
    writeOneBlock(index, "paper");
    ASSERT_TRUE(fs::exists(folder / "index.sqlite"));

    AccountDataRoot::removeAccountData("removed-1");
    writeOneBlock(index, "paper");
    index.replaceAnnotations("paper", {test::makeAnnotation("a1")});
    index.storeEmbeddings({{"paper", "b1", {1.0f}}}, "m");
    index.deleteEmbeddingsOfOtherModels("m");
    EXPECT_FALSE(index.countBlocks("paper"));
    index.deleteDatabaseFiles();
    LibraryIndex fresh;
    writeOneBlock(fresh, "paper");
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(logLinesContaining("open failed"), 0u);
    AccountDataRoot::setActiveAccountID(std::nullopt);
}

}  // namespace
}  // namespace quillar

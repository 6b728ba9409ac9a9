#include <gtest/gtest.h>

#include <fstream>

#include "Platform/files/FileError.h"
#include "Quillar/library/index/LibraryIndexDatabase.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Database = LibraryIndexDatabase;
using Blob = Database::Blob;
using Null = Database::Null;

class LibraryIndexDatabaseTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST_F(LibraryIndexDatabaseTest, OpensThroughMissingFoldersInWALModeAndReopens) {
    fs::path file = folder / "a" / "b" / "index.sqlite";
    {
        Database db(file);
        EXPECT_EQ(db.path(), file);
        db.execute("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);");
        auto mode = db.query("PRAGMA journal_mode");
        EXPECT_EQ(std::get<std::string>(mode.front()["journal_mode"]), "wal");
        EXPECT_EQ(db.queryInteger("PRAGMA foreign_keys"), 1);
        EXPECT_EQ(db.queryInteger("PRAGMA synchronous"), 1);  // NORMAL
        EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    }
    Database again(file);
    EXPECT_EQ(again.queryInteger("SELECT x FROM t"), 1);
}

TEST_F(LibraryIndexDatabaseTest, OpeningFailuresAreTyped) {
    fs::path notADatabase = folder / "junk.sqlite";
    std::ofstream(notADatabase) << std::string(4096, 'x');
    try {
        Database db(notADatabase);
        FAIL() << "opened a file that is not a database";
    } catch (const Database::Error& error) {
        EXPECT_EQ(error.code(), 26);  // not a database, reported by the first pragma
        EXPECT_EQ(std::string(error.what()), "sqlite 26: " + error.message());
    }
    fs::create_directories(folder / "dir.sqlite");
    try {
        Database db(folder / "dir.sqlite");
        FAIL() << "opened a folder";
    } catch (const Database::Error& error) {
        EXPECT_EQ(error.code(), 14);
    }
    std::ofstream(folder / "plain") << "x";
    EXPECT_THROW(Database(folder / "plain" / "sub" / "index.sqlite"), platform::FileError);
}

TEST_F(LibraryIndexDatabaseTest, ValuesBindAndReadBackByType) {
    Database db(folder / "v.sqlite");
    db.execute("CREATE TABLE v (i, r, t, b, n)");
    db.run("INSERT INTO v VALUES (?, ?, ?, ?, ?)",
           {std::int64_t(-9'000'000'000'000), 2.5, std::string("cut\0here", 8), Blob{}, Null{}});
    auto rows = db.query("SELECT i, r, t, b, n, length(b) AS blobLength, b IS NULL AS blobIsNull FROM v");
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows.front();
    EXPECT_EQ(std::get<std::int64_t>(row["i"]), -9'000'000'000'000);
    EXPECT_EQ(std::get<double>(row["r"]), 2.5);
    EXPECT_EQ(std::get<std::string>(row["t"]), "cut");  // bound up to the NUL
    EXPECT_EQ(std::get<Blob>(row["b"]), Blob{});
    EXPECT_TRUE(std::holds_alternative<Null>(row["n"]));
    EXPECT_EQ(std::get<std::int64_t>(row["blobLength"]), 0);
    EXPECT_EQ(std::get<std::int64_t>(row["blobIsNull"]), 0);
    EXPECT_TRUE(std::holds_alternative<Null>(row["noSuchColumn"]));

    // Fewer values leave parameters NULL; more are ignored.
    db.run("INSERT INTO v (i, t) VALUES (?, ?)", {std::int64_t(7)});
    db.run("INSERT INTO v (i) VALUES (?)", {std::int64_t(8), std::string("extra")});
    EXPECT_EQ(db.queryInteger("SELECT COUNT(*) FROM v WHERE t IS NULL AND i IN (7, 8)"), 2);
}

TEST_F(LibraryIndexDatabaseTest, QueryIntegerIsZeroForAnythingButAnInteger) {
    Database db(folder / "q.sqlite");
    db.execute("CREATE TABLE e (x)");
    for (const char* sql : {"SELECT COUNT(*) FROM e", "SELECT x FROM e", "SELECT 1.5", "SELECT 'text'",
                            "SELECT NULL", "SELECT x'00'"})
        EXPECT_EQ(db.queryInteger(sql), 0) << sql;
    EXPECT_EQ(db.queryInteger("SELECT 42, 'second'"), 42);

    auto rows = db.query("SELECT 1 AS a, 2 AS a");
    ASSERT_EQ(rows.front().columns().size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(rows.front()["a"]), 2);
}

TEST_F(LibraryIndexDatabaseTest, FailuresCarrySQLiteCodesAndTransactionsRollBack) {
    Database db(folder / "f.sqlite");
    try {
        db.prepare("  -- only a comment");
        FAIL();
    } catch (const Database::Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("sqlite ", 0), 0u);
    }
    EXPECT_THROW(db.query("SELECT * FROM missing"), Database::Error);
    try {
        db.execute("NOT SQL");
        FAIL();
    } catch (const Database::Error& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_NE(error.message().find("syntax error"), std::string::npos);
    }

    db.execute("CREATE TABLE k (id TEXT PRIMARY KEY)");
    db.run("INSERT INTO k VALUES (?)", {std::string("kept")});
    EXPECT_THROW(db.transaction([&] {
                     db.run("INSERT INTO k VALUES (?)", {std::string("new")});
                     db.run("INSERT INTO k VALUES (?)", {std::string("kept")});
                 }),
                 Database::Error);
    EXPECT_EQ(db.queryInteger("SELECT COUNT(*) FROM k"), 1);
    db.transaction([&] { db.run("INSERT INTO k VALUES (?)", {std::string("new")}); });
    EXPECT_EQ(db.queryInteger("SELECT COUNT(*) FROM k"), 2);
}

}  // namespace
}  // namespace quillar

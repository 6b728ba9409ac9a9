#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/crypto/Digest.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Store = StaleStructureStore;
using Kind = Store::ReplayResult::Kind;
using test::TestPDFWriter;

// A page of a title, a heading, body text and a figure drawn above its caption.
std::string paperBytes() {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica");
    std::string content = "BT /F1 18 Tf 72 720 Td (A Study of Things) Tj ET\n";
    content += "BT /F1 14 Tf 72 690 Td (1 Introduction) Tj ET\n";
    for (int row = 0; row < 6; ++row)
        content += "BT /F1 10 Tf 72 " + std::to_string(670 - 12 * row) +
                   " Td (Body text of the paper reads along this row and on to the next one.) Tj ET\n";
    content += "BT /F1 10 Tf 72 580 Td (The results, as Figure 1 shows, hold for every row.) Tj ET\n";
    content += "72 430 300 120 re f\n";
    content += "BT /F1 10 Tf 72 400 Td (Figure 1: The setup.) Tj ET\n";
    writer.addPage({.content = content, .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return writer.bytes();
}

std::string sha1Of(const std::string& bytes) {
    auto digest = platform::sha1(bytes);
    return platform::lowercaseHex(digest.data(), digest.size());
}

std::string uppercased(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class StructureReplayTests : public ::testing::Test {
protected:
    StructureReplayTests() {
        DiagnosticsLog::resetForTesting();
        platform::writeFileAtomically(pdf, bytes);
    }
    ~StructureReplayTests() override {
        DiagnosticsLog::resetForTesting();
        Store::releaseAllForTesting();
    }

    Store::ReplayResult replay(const std::string& contentSha1, const fs::path& file) const {
        return Store::replay(file, contentSha1, "paper", stale, now);
    }
    Store::ReplayResult replay() const { return replay(sha, pdf); }

    Store::ReplayRecord recordOf(std::string outcome, std::string appVersion = Store::appVersionString()) const {
        return {now, std::move(appVersion), "Linux 6", 11, std::move(outcome), std::nullopt, std::nullopt};
    }

    test::IsolatedAppFolders folders;
    test::TemporaryFolder temporary;
    fs::path pdf = temporary / "paper.pdf";
    fs::path stale = temporary / "ast-stale";
    std::string bytes = paperBytes();
    std::string sha = sha1Of(bytes);
    TimePoint now = TimePoint(std::chrono::seconds(1700000000));
};

TEST_F(StructureReplayTests, KeepsTheReplayedStructureOnceAndRecordsIt) {
    Store::ReplayResult result = replay();
    ASSERT_EQ(result.kind, Kind::kept) << result.text;
    EXPECT_FALSE(result.wasThere);
    const fs::path table = stale / (sha + ".e11.json.z");
    ASSERT_TRUE(fs::exists(table));
    EXPECT_EQ(result.bytes, std::int64_t(fs::file_size(table)));

    auto kept = Store::readTable(table);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->origin, "replay");
    EXPECT_EQ(kept->estimatorVersion, 11);
    EXPECT_EQ(std::int64_t(kept->blocks.size()), result.blocks);
    // The figure completion ran: the caption's figure block follows the text blocks.
    auto figure = std::find_if(kept->blocks.begin(), kept->blocks.end(),
                               [](const auto& block) { return block.id.ends_with("/figure"); });
    ASSERT_NE(figure, kept->blocks.end());
    EXPECT_EQ(figure->kind, "figure");

    auto record = Store::readReplayRecord(sha, stale);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->outcome, "kept");
    EXPECT_EQ(record->blocks, result.blocks);
    EXPECT_EQ(record->tableFile, sha + ".e11.json.z");
    EXPECT_EQ(record->appVersion, Store::appVersionString());
    EXPECT_EQ(record->runtime, Store::runtimeString());
    EXPECT_EQ(record->attemptedAt, now);
    std::string json = platform::readFile(stale / (sha + ".replay.json"));
    EXPECT_LT(json.find("\"appVersion\""), json.find("\"attemptedAt\""));
    EXPECT_NE(json.find("\"attemptedAt\":\"2023-11-14T22:13:20Z\""), std::string::npos);

    // The kept table of version 11 makes the next replay unnecessary; without it, the record answers.
    EXPECT_EQ(replay().kind, Kind::notNeeded);
    fs::remove(table);
    EXPECT_EQ(replay(), Store::ReplayResult::recorded("kept"));
}

TEST_F(StructureReplayTests, EarlierTablesAndRecordsDecideBeforeThePDFIsRead) {
    Store::Table older;
    older.contentSha1 = sha;
    older.estimatorVersion = 11;
    older.capturedBy = "1.0 (1)";
    Store::keep(older, stale);
    fs::remove(pdf);
    EXPECT_EQ(replay().kind, Kind::notNeeded);
    EXPECT_FALSE(fs::exists(stale / (sha + ".replay.json")));

    // Tables of the current estimators do not count.
    fs::remove(stale / (sha + ".e11.json.z"));
    older.estimatorVersion = 12;
    Store::keep(older, stale);
    Store::recordReplay(Store::ReplayResult::failed("boom"), recordOf(""), sha, stale);
    EXPECT_EQ(replay(), Store::ReplayResult::recorded("failed: boom"));

    // A record of another version, or one that does not decode, means a new attempt.
    platform::writeFileAtomically(pdf, bytes);
    Store::recordReplay(Store::ReplayResult::of(Kind::unreadable), recordOf("", "0.9 (7)"), sha, stale);
    EXPECT_EQ(replay().kind, Kind::kept);
    fs::remove(stale / (sha + ".e11.json.z"));
    platform::writeFileAtomically(stale / (sha + ".replay.json"), "{\"appVersion\": 3}");
    EXPECT_EQ(replay().kind, Kind::kept);
}

TEST_F(StructureReplayTests, UnreadableAndStructurelessPapersAreRecorded) {
    // Letter case alone is no mismatch.
    EXPECT_EQ(replay(uppercased(sha), pdf).kind, Kind::kept);

    struct Case {
        const char* name;
        std::string contents;  // of the file replayed; empty for no file
        std::string contentSha1;
        Kind kind;
    };
    const std::string other(40, 'a');
    const std::vector<Case> cases = {
        {"another SHA-1", bytes, other, Kind::unreadable},
        {"no file", "", std::string(40, 'b'), Kind::unreadable},
        {"not a PDF", "hello, world", sha1Of("hello, world"), Kind::noStructure},
        {"a PDF without text", TestPDFWriter().bytes(), "", Kind::noStructure},
    };
    for (Case c : cases) {
        fs::path file = temporary / "case.pdf";
        fs::remove(file);
        if (!c.contents.empty()) platform::writeFileAtomically(file, c.contents);
        if (c.contentSha1.empty()) c.contentSha1 = sha1Of(c.contents);
        EXPECT_EQ(replay(c.contentSha1, file).kind, c.kind) << c.name;
        auto record = Store::readReplayRecord(c.contentSha1, stale);
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->outcome, c.kind == Kind::unreadable ? "unreadable" : "noStructure") << c.name;
        EXPECT_FALSE(record->blocks || record->tableFile) << c.name;
    }
}

TEST_F(StructureReplayTests, AContentStampThatIsNoSha1BuildsNoPath) {
    for (const std::string& stamp : {std::string("../x"), std::string(40, 'g'), "../" + std::string(37, 'a'),
                                     std::string(41, 'a'), std::string()}) {
        EXPECT_EQ(replay(stamp, pdf).kind, Kind::unreadable) << stamp;
    }
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(temporary / "x.replay.json"));
}

TEST_F(StructureReplayTests, AReplayAndAMigrationOfTheSamePaperKeepBothTables) {
    for (int round = 0; round < 4; ++round) {
        fs::path root = temporary / ("round" + std::to_string(round));
        fs::path envelope = root / "ast" / (sha + ".json");
        fs::create_directories(envelope.parent_path());
        nlohmann::json migrated = {
            {"schemaVersion", 4}, {"estimatorVersion", 11}, {"normalizerVersion", 1}, {"contentSha1", sha},
            {"savedAt", 1600000000000},
            {"ast", {{"source", "heuristic"}, {"blocks", {{{"id", "stored"}, {"kind", "paragraph"}, {"text", "Old"}}}}}}};
        platform::writeFileAtomically(envelope, migrated.dump());
        const fs::path folder = Store::staleFolder(envelope);

        Store store;
        Store::ReplayResult result;
        std::thread replaying([&] { result = Store::replay(pdf, sha, "paper", folder, now); });
        Store::Outcome outcome = store.migrate(envelope, std::nullopt);
        replaying.join();

        // Whichever comes first, no table is lost: a replay that finds the migrated version-11 table already
        // kept has nothing to do; one that ran alongside keeps its own table beside the migrated one.
        EXPECT_EQ(outcome.kind, Store::Outcome::Kind::reduced);
        ASSERT_TRUE(result.kind == Kind::kept || result.kind == Kind::notNeeded) << result.text;
        std::set<std::optional<std::string>> expected{std::nullopt};
        if (result.kind == Kind::kept) expected.insert("replay");
        auto tables = Store::files(sha, folder, ".json.z");
        ASSERT_EQ(tables.size(), expected.size());
        std::set<std::optional<std::string>> origins;
        for (const auto& table : tables) origins.insert(Store::readTable(table)->origin);
        EXPECT_EQ(origins, expected);
    }
}

TEST(StructureReplayBasis, LacksAWrittenBasisWhenSomeBucketHasNoneOrAnother) {
    using Sources = std::vector<std::optional<std::string>>;
    EXPECT_FALSE(Store::lacksWrittenBasis({}));
    EXPECT_FALSE(Store::lacksWrittenBasis(Sources{"written", "written"}));
    EXPECT_TRUE(Store::lacksWrittenBasis(Sources{"written", std::nullopt}));
    EXPECT_TRUE(Store::lacksWrittenBasis(Sources{"inferred"}));
}

}  // namespace
}  // namespace quillar

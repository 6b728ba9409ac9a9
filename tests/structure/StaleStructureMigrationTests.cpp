#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <fstream>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "tests/structure/DocumentASTSamples.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Store = StaleStructureStore;
using Kind = Store::Outcome::Kind;

const std::string sha = "0123456789abcdef0123456789abcdef01234567";

json quad(double minX, double minY, double maxX, double maxY, int page) {
    return {{"top_left", {{"x", minX}, {"y", maxY}}}, {"bottom_right", {{"x", maxX}, {"y", minY}}}, {"page", page}};
}

json envelopeWithBlocks(std::size_t count) {
    json blocks = json::array();
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back({{"id", "b" + std::to_string(i)},
                          {"kind", i % 10 == 0 ? "figure" : "paragraph"},
                          {"text", "Block " + std::to_string(i)},
                          {"quads", {quad(72, 100 + double(i), 540, 110 + double(i), 1 + int(i / 40))}},
                          {"readingOrder", i}});
    return {{"schemaVersion", 4}, {"estimatorVersion", 14}, {"normalizerVersion", 1}, {"contentSha1", sha},
            {"savedAt", 1700000000000}, {"ast", {{"source", "heuristic"}, {"blocks", blocks}}}};
}

class StaleStructureMigrationTests : public ::testing::Test {
protected:
    StaleStructureMigrationTests() {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(clock);
        fs::create_directories(folder);
    }
    ~StaleStructureMigrationTests() override {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(nullptr);
        Store::releaseAllForTesting();
    }

    fs::path envelopePath(const std::string& name = sha) const { return folder / (name + ".json"); }
    fs::path staleFile(const std::string& name) const { return temporary / "root" / "ast-stale" / name; }

    std::string write(const json& document, const std::string& name = sha) const {
        std::string bytes = document.dump();
        platform::writeFileAtomically(envelopePath(name), bytes);
        return bytes;
    }

    std::vector<std::string> structureLines() const {
        std::vector<std::string> lines;
        for (const auto& line : DiagnosticsLog::recentLines())
            if (line.find("[structure]") != std::string::npos) lines.push_back(line);
        return lines;
    }

    bool lastLineEndsWith(const std::string& text) const {
        auto lines = structureLines();
        return !lines.empty() && lines.back().ends_with(text);
    }

    test::IsolatedAppFolders folders;  // the diagnostics log writes below it
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1700000000)));
    test::TemporaryFolder temporary;
    fs::path folder = temporary / "root" / "ast";
    Store store;
};

TEST_F(StaleStructureMigrationTests, HeldMissingUnreadableAndChangedFiles) {
    EXPECT_EQ(store.migrate(envelopePath(), std::nullopt).kind, Kind::nothingThere);

    std::string bytes = write(envelopeWithBlocks(3));
    EXPECT_EQ(store.migrate(envelopePath(), std::string("what the caller read earlier")).kind, Kind::nothingThere);
    EXPECT_EQ(platform::readFile(envelopePath()), bytes);

    Store::hold(envelopePath());
    EXPECT_EQ(store.migrate(envelopePath(), std::nullopt), Store::Outcome::failed());
    EXPECT_EQ(platform::readFile(envelopePath()), bytes);
    EXPECT_TRUE(structureLines().empty());
    EXPECT_FALSE(fs::exists(staleFile(""))) << "a held path is not read";

    fs::create_directory(envelopePath("folder"));
    EXPECT_EQ(store.migrate(envelopePath("folder"), std::nullopt), Store::Outcome::failed());
    EXPECT_TRUE(lastLineEndsWith(
        "[structure] ! stale envelope could not be kept; left in place, not saving over it this launch · unreadable"));
    EXPECT_TRUE(Store::isHeld(envelopePath("folder")));
    auto lineCount = structureLines().size();
    EXPECT_EQ(store.migrate(envelopePath("folder"), std::nullopt), Store::Outcome::failed());
    EXPECT_EQ(structureLines().size(), lineCount);
}

TEST_F(StaleStructureMigrationTests, ReducesAnEnvelopeToATableOnce) {
    std::string bytes = write(envelopeWithBlocks(230));
    auto outcome = store.migrate(envelopePath(), bytes);
    fs::path table = staleFile(sha + ".e14.json.z");
    EXPECT_EQ(outcome, (Store::Outcome{Kind::reduced, table}));
    EXPECT_FALSE(fs::exists(envelopePath()));
    auto kept = Store::readTable(table);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->blocks.size(), 230u);
    EXPECT_EQ(kept->blocks[229].lastPage, 6);
    std::string sizes = std::to_string(bytes.size()) + " → " + std::to_string(fs::file_size(table)) + " bytes";
    EXPECT_TRUE(lastLineEndsWith("[structure] stale e14 kept as table: 230 blocks, " + sizes));

    clock->advance(std::chrono::hours(1));
    write(envelopeWithBlocks(230));
    EXPECT_EQ(store.migrate(envelopePath(), std::nullopt), (Store::Outcome{Kind::alreadyKept, table}));
    EXPECT_FALSE(fs::exists(envelopePath()));
    EXPECT_TRUE(lastLineEndsWith(sizes + " (already kept)"));
}

TEST_F(StaleStructureMigrationTests, MovesWholeWhatCannotBeReduced) {
    json noId = envelopeWithBlocks(8);
    noId["ast"]["blocks"][5].erase("id");
    json badStamp = noId;
    badStamp["contentSha1"] = "0123456789ABCDEF0123456789ABCDEF01234567";
    json noVersion = envelopeWithBlocks(2);
    noVersion.erase("estimatorVersion");
    json infinite = envelopeWithBlocks(1);  // a region of infinite width cannot be written into a table
    infinite["ast"]["blocks"][0]["quads"] = {quad(-1e308, 0, 1e308, 1, 1)};
    struct Case {
        const char* name;
        json envelope;
        std::string fileName;
        std::string rawName;
    };
    const std::vector<Case> cases = {
        {"block 5 without id", noId, sha, sha + ".e14.raw.json"},
        {"unusable stamp", badStamp, "named-by-file", "named-by-file.e14.raw.json"},
        {"no estimator version", noVersion, sha, sha + ".ex.raw.json"},
        {"infinite region", infinite, sha, sha + ".e14.2.raw.json"},
    };
    for (const auto& c : cases) {
        std::string bytes = write(c.envelope, c.fileName);
        EXPECT_EQ(store.migrate(envelopePath(c.fileName), std::nullopt),
                  (Store::Outcome{Kind::movedRaw, staleFile(c.rawName)}))
            << c.name;
        EXPECT_FALSE(fs::exists(envelopePath(c.fileName))) << c.name;
        EXPECT_EQ(platform::readFile(staleFile(c.rawName)), bytes) << c.name;
        EXPECT_TRUE(lastLineEndsWith("[structure] stale envelope not reducible, moved whole: " +
                                     std::to_string(bytes.size()) + " bytes"))
            << c.name;
    }
    EXPECT_TRUE(Store::files(sha, staleFile(""), ".json.z").empty()) << "no table for what was moved whole";

    write(noId);  // an identical raw copy is there: the envelope is only removed
    EXPECT_EQ(store.migrate(envelopePath(), std::nullopt),
              (Store::Outcome{Kind::movedRaw, staleFile(sha + ".e14.raw.json")}));
    EXPECT_FALSE(fs::exists(envelopePath()));
    EXPECT_FALSE(fs::exists(staleFile(sha + ".e14.3.raw.json")));
}

TEST_F(StaleStructureMigrationTests, HoldsInPlaceWhenEveryRawNameIsTaken) {
    json noId = envelopeWithBlocks(1);
    noId["ast"]["blocks"][0].erase("id");
    fs::create_directories(staleFile(""));
    std::ofstream(staleFile(sha + ".e14.raw.json")) << "other";
    for (int n = 2; n <= 999; ++n) std::ofstream(staleFile(sha + ".e14." + std::to_string(n) + ".raw.json")) << "other";
    std::string bytes = write(noId);
    EXPECT_EQ(store.migrate(envelopePath(), std::nullopt), Store::Outcome::failed());
    EXPECT_EQ(platform::readFile(envelopePath()), bytes);
    EXPECT_TRUE(Store::isHeld(envelopePath()));
    EXPECT_TRUE(lastLineEndsWith("not saving over it this launch · Failure"));
}

TEST_F(StaleStructureMigrationTests, TheStructureStoreHandsStaleEnvelopesToTheSharedStore) {
    Store::setSharedForTesting(nullptr);
    DocumentASTStore::Envelope envelope;
    envelope.estimatorVersion = 19;
    envelope.contentSha1 = sha;
    envelope.ast = test::completeSampleAST();
    platform::writeFileAtomically(envelopePath(), DocumentASTStore::encodeEnvelope(envelope));

    EXPECT_FALSE(DocumentASTStore::load(sha, "F", folder));
    EXPECT_FALSE(fs::exists(envelopePath()));
    auto table = Store::readTable(staleFile(sha + ".e19.json.z"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->blocks.size(), 3u);
    EXPECT_EQ(table->blocks[0].page, 1);
}

}  // namespace
}  // namespace quillar

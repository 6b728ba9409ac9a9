#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "tests/structure/DocumentASTSamples.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string hashA = "0123456789abcdef0123456789abcdef01234567";
const std::string hashB = "89abcdef0123456789abcdef0123456789abcdef";

// Records every hand-over; answers as told, and takes the file away unless the answer is `failed`.
class RecordingStaleStore : public StaleStructureStore {
public:
    struct Call {
        fs::path file;
        std::optional<std::string> bytes;
    };
    std::vector<Call> calls;
    Outcome::Kind answer = Outcome::Kind::movedRaw;

    Outcome migrate(const fs::path& envelope, const std::optional<std::string>& expectedBytes) override {
        calls.push_back({envelope, expectedBytes});
        if (answer == Outcome::Kind::failed) {
            hold(envelope);
            return Outcome::failed();
        }
        fs::remove(envelope);
        return {answer, std::nullopt};
    }
};

class DocumentASTStoreTests : public ::testing::Test {
protected:
    DocumentASTStoreTests() {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(clock);
    }
    ~DocumentASTStoreTests() override {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(nullptr);
        StaleStructureStore::releaseAllForTesting();
    }

    fs::path envelopePath(const std::string& hash) const { return folder / (hash + ".json"); }

    void writeEnvelope(const std::string& name, std::int64_t estimatorVersion, const std::string& stamp) const {
        DocumentASTStore::Envelope envelope;
        envelope.estimatorVersion = estimatorVersion;
        envelope.contentSha1 = stamp;
        envelope.ast = test::completeSampleAST();
        fs::create_directories(folder);
        platform::writeFileAtomically(envelopePath(name), DocumentASTStore::encodeEnvelope(envelope));
    }

    // An envelope the stale store cannot reduce (a block without an id), so it keeps it whole.
    void writeUnreducibleEnvelope(const std::string& name, std::int64_t estimatorVersion, const std::string& stamp,
                                  const std::string& extra = "") const {
        writeEnvelope(name, estimatorVersion, stamp);
        json envelope = json::parse(platform::readFile(envelopePath(name)));
        envelope["ast"]["blocks"][0].erase("id");
        platform::writeFileAtomically(envelopePath(name), envelope.dump() + extra);
    }

    bool logHas(const std::string& text) const {
        for (const auto& line : DiagnosticsLog::recentLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    test::IsolatedAppFolders folders;  // the diagnostics log writes below it
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(TimePoint(std::chrono::nanoseconds(1700000000000250000LL)));
    quillar::test::TemporaryFolder temporary;
    fs::path folder = DocumentASTStore::structureFolder(temporary / "root");
    RecordingStaleStore stale;
};

TEST_F(DocumentASTStoreTests, SaveWritesTheEnvelopeNamedByTheContentHash) {
    DocumentAST ast = test::completeSampleAST();
    EXPECT_EQ(DocumentASTStore::save(ast, hashA, folder, stale), DocumentASTStore::SaveOutcome::written);

    std::string bytes = platform::readFile(envelopePath(hashA));
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    nlohmann::ordered_json written = nlohmann::ordered_json::parse(bytes);
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "estimatorVersion", "normalizerVersion", "contentSha1",
                                              "savedAt", "ast"}));
    EXPECT_EQ(written["schemaVersion"], 4);
    EXPECT_EQ(written["estimatorVersion"], 20);
    EXPECT_EQ(written["normalizerVersion"], 1);
    EXPECT_EQ(written["contentSha1"], hashA);
    EXPECT_EQ(written["savedAt"].get<double>(), 1700000000000.25);
    EXPECT_TRUE(DocumentASTStore::isCurrentEnvelope(envelopePath(hashA)));
    EXPECT_TRUE(stale.calls.empty());
}

TEST_F(DocumentASTStoreTests, PapersWithTheSameBytesShareOneEnvelope) {
    DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale);
    auto first = DocumentASTStore::load(hashA, "PAPER1", folder, stale);
    auto second = DocumentASTStore::load(hashA, "PAPER2", folder, stale);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fileId, "PAPER1");
    EXPECT_EQ(second->fileId, "PAPER2");
    second->fileId = test::completeSampleAST().fileId;
    EXPECT_EQ(*second, test::completeSampleAST());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DocumentASTStoreTests, StaleEnvelopesAreHandedOverAndThenReplaced) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"estimator 19", [&] { writeEnvelope(hashA, 19, hashA); }},
        {"copied under another name", [&] { writeEnvelope(hashA, 20, hashB); }},
        {"undecodable", [&] {
             fs::create_directories(folder);
             platform::writeFileAtomically(envelopePath(hashA), R"({"schemaVersion":4,"ast":{"fileId":null}})");
         }},
    };
    for (const auto& c : cases) {
        stale.calls.clear();
        c.prepare();
        std::string bytes = platform::readFile(envelopePath(hashA));
        EXPECT_FALSE(DocumentASTStore::isCurrentEnvelope(envelopePath(hashA))) << c.name;

        EXPECT_FALSE(DocumentASTStore::load(hashA, "F", folder, stale)) << c.name;
        ASSERT_EQ(stale.calls.size(), 1u) << c.name;
        EXPECT_EQ(stale.calls[0].file, envelopePath(hashA));
        EXPECT_EQ(stale.calls[0].bytes, bytes) << "load hands over the bytes it read";

        c.prepare();  // the stale store took the file away; put it back for the save
        EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale),
                  DocumentASTStore::SaveOutcome::written)
            << c.name;
        ASSERT_EQ(stale.calls.size(), 2u) << c.name;
        EXPECT_FALSE(stale.calls[1].bytes.has_value()) << "save hands over without bytes";
        EXPECT_TRUE(DocumentASTStore::load(hashA, "F", folder, stale)) << c.name;
        fs::remove(envelopePath(hashA));
    }
}

TEST_F(DocumentASTStoreTests, AStaleFileThatCannotBeKeptIsNeverOverwritten) {
    writeEnvelope(hashA, 19, hashA);
    std::string before = platform::readFile(envelopePath(hashA));
    stale.answer = StaleStructureStore::Outcome::Kind::failed;

    EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale),
              DocumentASTStore::SaveOutcome::staleKept);
    EXPECT_EQ(platform::readFile(envelopePath(hashA)), before);

    // Held from now on: neither read nor written, without asking the stale store again.
    stale.calls.clear();
    EXPECT_FALSE(DocumentASTStore::load(hashA, "F", folder, stale));
    EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale),
              DocumentASTStore::SaveOutcome::heldBack);
    EXPECT_TRUE(stale.calls.empty());
    EXPECT_EQ(platform::readFile(envelopePath(hashA)), before);
}

TEST_F(DocumentASTStoreTests, HeldPathIsNeitherReadNorWritten) {
    DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale);
    StaleStructureStore::hold(folder / "." / (hashA + ".json"));
    EXPECT_FALSE(DocumentASTStore::load(hashA, "F", folder, stale));
    EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale),
              DocumentASTStore::SaveOutcome::heldBack);
    StaleStructureStore::releaseAllForTesting();
    EXPECT_TRUE(DocumentASTStore::load(hashA, "F", folder, stale));
}

TEST_F(DocumentASTStoreTests, SavedAtKeepsItsFraction) {
    writeEnvelope(hashA, 20, hashA);
    json envelope = json::parse(platform::readFile(envelopePath(hashA)));
    std::string text = envelope.dump();
    auto at = text.find("\"savedAt\":");
    auto end = text.find(',', at);
    text.replace(at, end - at, "\"savedAt\":1700000000000.5");
    auto decoded = DocumentASTStore::decodeEnvelope(text);
    EXPECT_EQ(decoded.savedAt, TimePoint(std::chrono::nanoseconds(1700000000000500000LL)));
    EXPECT_EQ(millisecondsSince1970(decoded.savedAt), 1700000000000.5);
}

TEST_F(DocumentASTStoreTests, UnstorableASTOrNameWritesNothing) {
    DocumentAST ast = test::completeSampleAST();
    ast.blocks[0].quads[0].topLeft.x = std::numeric_limits<double>::infinity();
    EXPECT_EQ(DocumentASTStore::save(ast, hashA, folder, stale), DocumentASTStore::SaveOutcome::encodingFailed);
    EXPECT_FALSE(fs::exists(envelopePath(hashA)));
    EXPECT_TRUE(logHas("structure could not be encoded; not saved · ast.blocks[0].quads[0].top_left.x"));

    for (const char* name : {"../escape", "", "a/b"}) {
        EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), name, folder, stale),
                  DocumentASTStore::SaveOutcome::invalidName);
        EXPECT_FALSE(DocumentASTStore::load(name, "F", folder, stale));
    }
    EXPECT_FALSE(fs::exists(temporary / "root" / "escape.json"));
}

TEST_F(DocumentASTStoreTests, FolderSizeAndClearing) {
    EXPECT_EQ(DocumentASTStore::folderSize(folder), 0u);
    fs::create_directories(folder);
    platform::writeFileAtomically(folder / ".hidden", "12345");
    platform::writeFileAtomically(folder / "notes.txt", "123");
    EXPECT_EQ(DocumentASTStore::folderSize(folder), 8u);

    DocumentASTStore::clearFolder(folder, stale);
    EXPECT_FALSE(fs::exists(folder)) << "other files are deleted and then the folder";
    EXPECT_TRUE(stale.calls.empty());

    DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale);
    writeEnvelope(hashB, 19, hashB);
    DocumentASTStore::clearFolder(folder, stale);
    EXPECT_EQ(stale.calls.size(), 2u) << "every envelope goes through the stale store";
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DocumentASTStoreTests, DiscardingDeletesACurrentEnvelopeTheStaleStoreCannotTake) {
    DocumentASTStore::save(test::completeSampleAST(), hashA, folder, stale);
    writeEnvelope(hashB, 19, hashB);
    stale.answer = StaleStructureStore::Outcome::Kind::failed;

    DocumentASTStore::clearFolder(folder, stale);
    EXPECT_FALSE(fs::exists(envelopePath(hashA)));
    EXPECT_FALSE(StaleStructureStore::isHeld(envelopePath(hashA))) << "its path is free again";
    EXPECT_TRUE(fs::exists(envelopePath(hashB))) << "a stale one stays for the stale store";
    EXPECT_TRUE(fs::exists(folder));
}

TEST_F(DocumentASTStoreTests, StaleStoreKeepsUnreducibleEnvelopesWhole) {
    StaleStructureStore raw;
    writeUnreducibleEnvelope(hashA, 19, hashA);
    std::string bytes = platform::readFile(envelopePath(hashA));

    EXPECT_FALSE(DocumentASTStore::load(hashA, "F", folder, raw));
    fs::path kept = temporary / "root" / "ast-stale" / (hashA + ".e19.raw.json");
    EXPECT_FALSE(fs::exists(envelopePath(hashA)));
    EXPECT_EQ(platform::readFile(kept), bytes);
    EXPECT_TRUE(logHas("[structure] stale envelope not reducible, moved whole: " + std::to_string(bytes.size())));

    writeUnreducibleEnvelope(hashA, 19, hashA);  // the same bytes again: the kept copy serves
    auto outcome = raw.migrate(envelopePath(hashA), std::nullopt);
    EXPECT_EQ(outcome, (StaleStructureStore::Outcome{StaleStructureStore::Outcome::Kind::movedRaw, kept}));
    EXPECT_FALSE(fs::exists(envelopePath(hashA)));

    writeUnreducibleEnvelope(hashA, 19, hashA, " ");  // other bytes of the same content and version: a second copy
    raw.migrate(envelopePath(hashA), std::nullopt);
    EXPECT_TRUE(fs::exists(temporary / "root" / "ast-stale" / (hashA + ".e19.2.raw.json")));
    EXPECT_EQ(platform::readFile(kept), bytes);

    writeUnreducibleEnvelope(hashA, 19, hashA);
    EXPECT_EQ(raw.migrate(envelopePath(hashA), std::string("other bytes")).kind,
              StaleStructureStore::Outcome::Kind::nothingThere);
    EXPECT_TRUE(fs::exists(envelopePath(hashA)));
}

TEST_F(DocumentASTStoreTests, StaleStoreHoldsInPlaceAnEnvelopeItCannotMove) {
    StaleStructureStore raw;
    writeEnvelope(hashA, 19, hashA);
    std::string before = platform::readFile(envelopePath(hashA));
    platform::writeFileAtomically(temporary / "root" / "ast-stale", "a file where the stale folder belongs");

    EXPECT_FALSE(DocumentASTStore::load(hashA, "F", folder, raw));
    EXPECT_EQ(platform::readFile(envelopePath(hashA)), before);
    EXPECT_TRUE(StaleStructureStore::isHeld(envelopePath(hashA)));
    EXPECT_TRUE(logHas("[structure] ! stale envelope could not be kept; left in place, not saving over it this launch"
                       " · FileError"));

    EXPECT_EQ(DocumentASTStore::save(test::completeSampleAST(), hashA, folder, raw),
              DocumentASTStore::SaveOutcome::heldBack);
    EXPECT_EQ(raw.migrate(envelopePath(hashA), std::nullopt).kind, StaleStructureStore::Outcome::Kind::failed)
        << "a held path is not tried again this launch";
    EXPECT_EQ(platform::readFile(envelopePath(hashA)), before);
}

}  // namespace
}  // namespace quillar

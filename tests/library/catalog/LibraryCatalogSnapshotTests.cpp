// The stored catalogue file: its exact bytes, what reads as no catalogue, and the lookup of stored documents
// across account switches and removals.
#include <gtest/gtest.h>

#include <future>

#include "Platform/files/AtomicFile.h"
#include "Quillar/library/catalog/persistence/CatalogPersistInputs.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "tests/library/catalog/CatalogTestSupport.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;

void writeActiveFile(const std::string& bytes) {
    const auto path = AccountDataRoot::activeRoot() / LibraryCatalogSnapshot::fileName;
    AccountDataRoot::ensureDirectory(path.parent_path());
    platform::writeFileAtomically(path, bytes);
}

TEST(LibraryCatalogSnapshot, WritesSortedCompactBytesAndReadsThemBack) {
    CatalogWorld world;
    CatalogPersistInputs inputs;
    inputs.scopeKey = "personal";
    inputs.syncedAt = TimePoint(std::chrono::seconds(1714979289));  // 2024-05-06T07:08:09Z
    auto paper = document("D1", std::nullopt, "A/B");
    paper.authors = {"X"};
    paper.doi = "10.1000/x";
    inputs.documents = {paper};
    inputs.collections = {RemoteCollection{"C1", "N", std::nullopt, std::nullopt}};
    inputs.groups = {RemoteGroup{"G", "Grp", std::nullopt, std::nullopt}};
    inputs.documentIDsByCollection = {{"C1", {"b", "a"}}};
    inputs.libraryVersion = 7;

    const auto snapshot = inputs.snapshot();
    EXPECT_EQ(LibraryCatalogSnapshot::encode(snapshot),
              R"({"collections":[{"id":"C1","name":"N"}],"documentIDsByCollection":{"C1":["a","b"]},)"
              R"("documents":[{"authored":false,"authors":["X"],"doi":"10.1000\/x","id":"D1","keywords":[],)"
              R"("tags":[],"title":"A\/B"}],"groups":[{"id":"G","name":"Grp"}],"libraryVersion":7,)"
              R"("schemaVersion":1,"scopeKey":"personal","syncedAt":"2024-05-06T07:08:09Z"})");

    LibraryCatalogSnapshot::write(snapshot, std::nullopt);
    LibraryCatalogSnapshot::resetCachesForTesting();
    EXPECT_EQ(LibraryCatalogSnapshot::loadActive(), snapshot);
}

TEST(LibraryCatalogSnapshot, FilesThatDoNotFitReadAsNoCatalogue) {
    const std::string valid =
        R"({"schemaVersion":1,"scopeKey":"personal","syncedAt":"2024-05-06T07:08:09Z","documents":[],)"
        R"("collections":[],"groups":[],"documentIDsByCollection":{}})";
    const struct {
        const char* what;
        std::string from;
        std::string to;
    } cases[] = {
        {"another schema", R"("schemaVersion":1)", R"("schemaVersion":2)"},
        {"fractional seconds", "07:08:09Z", "07:08:09.5Z"},
        {"a time-zone offset", "07:08:09Z", "09:08:09+02:00"},
        {"a document without tags", R"("documents":[])", R"("documents":[{"id":"a","title":"t","authors":[],"keywords":[],"authored":false}])"},
        {"a year as text", R"("documents":[])", R"("documents":[{"id":"a","title":"t","authors":[],"tags":[],"keywords":[],"authored":false,"year":"2020"}])"},
        {"no membership", R"(,"documentIDsByCollection":{})", ""},
        {"not JSON", valid, "{\"schemaVersion\":"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogWorld world;
        std::string bytes = valid;
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        writeActiveFile(bytes);
        EXPECT_FALSE(LibraryCatalogSnapshot::loadActive());
        EXPECT_TRUE(LibraryCatalogSnapshot::lookupTables().byItemId->empty());
    }
    CatalogWorld world;
    writeActiveFile(valid);
    EXPECT_TRUE(LibraryCatalogSnapshot::loadActive()) << "the valid file itself reads";
}

TEST(LibraryCatalogSnapshot, ACollectionWithoutMembershipReadsEmptyAndUnknownKeysAreIgnored) {
    CatalogWorld world;
    writeActiveFile(R"({"schemaVersion":1,"scopeKey":"group:7","syncedAt":"2024-05-06T07:08:09Z","documents":[],)"
                    R"("collections":[{"id":"C1","name":"One"},{"id":"C2","name":"Two"}],"groups":[],)"
                    R"("documentIDsByCollection":{"C2":["x"],"gone":["y"]},"future":true})");
    auto snapshot = LibraryCatalogSnapshot::loadActive();
    ASSERT_TRUE(snapshot);
    const std::map<std::string, std::vector<std::string>> expected{{"C1", {}}, {"C2", {"x"}}, {"gone", {"y"}}};
    EXPECT_EQ(snapshot->documentIDsByCollection, expected);
}

TEST(LibraryCatalogSnapshot, ALoadInTheBackgroundAnswersOnTheMainQueue) {
    CatalogWorld world;
    LibraryCatalogSnapshot::write(snapshotOf({document("i", "f")}), std::nullopt);
    std::promise<std::optional<LibraryCatalogSnapshot>> loaded;
    LibraryCatalogSnapshot::loadActiveInBackground([&](std::optional<LibraryCatalogSnapshot> snapshot) {
        EXPECT_TRUE(world.queue->isCurrent());
        loaded.set_value(std::move(snapshot));
    });
    auto result = loaded.get_future();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) world.queue->runPending();
    auto snapshot = result.get();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->documents.size(), 1u);
}

TEST(LibraryCatalogSnapshot, StoredDocumentsByFileIdThenItemId) {
    CatalogWorld world;
    auto first = document("item-1", "file-A", "First");
    auto later = document("item-2", "file-A", "Later");
    LibraryCatalogSnapshot::write(snapshotOf({first, later, document("item-3")}), std::nullopt);

    EXPECT_EQ(LibraryCatalogSnapshot::storedDocument("file-A")->title, "Later");
    EXPECT_EQ(LibraryCatalogSnapshot::storedDocument("file-Z", std::string("item-3"))->id, "item-3");
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("file-Z"));
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("file-Z", std::string("item-9")));
}

TEST(LibraryCatalogSnapshot, LookupTablesServeSixtySecondsUnlessAWriteClearsThem) {
    CatalogWorld world;
    EXPECT_TRUE(LibraryCatalogSnapshot::lookupTables().byFileId->empty());

    // A file that appears without a write through this process is seen only once the tables expire.
    writeActiveFile(LibraryCatalogSnapshot::encode(snapshotOf({document("i1", "f1")})));
    world.clock->advance(std::chrono::seconds(59));
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("f1"));
    world.clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(LibraryCatalogSnapshot::storedDocument("f1"));

    LibraryCatalogSnapshot::write(snapshotOf({document("i2", "f2")}), std::nullopt);
    EXPECT_TRUE(LibraryCatalogSnapshot::storedDocument("f2"));
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("f1"));
}

TEST(LibraryCatalogSnapshot, AfterASwitchTheNewAccountsCatalogueAnswers) {
    CatalogWorld world;
    LibraryCatalogSnapshot::write(snapshotOf({document("a-item", "a-file")}), std::string("acct-a"));
    LibraryCatalogSnapshot::write(snapshotOf({document("b-item", "b-file")}), std::string("acct-b"));
    AccountDataRoot::setActiveAccountID(std::string("acct-a"));
    EXPECT_TRUE(LibraryCatalogSnapshot::storedDocument("a-file"));

    // Showing a stored catalogue writes nothing, so nothing else would clear A's tables within the minute.
    AccountDataRoot::setActiveAccountID(std::string("acct-b"));
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("a-file"));
    EXPECT_EQ(LibraryCatalogSnapshot::storedDocument("b-file")->id, "b-item");
}

TEST(LibraryCatalogSnapshot, NoReadOrWriteBringsBackARemovedAccountsFolder) {
    CatalogWorld world;
    // Removed ids stay removed for the process, so each run takes a fresh one.
    static int run = 0;
    const std::string account = "acct-removed-catalogue-" + std::to_string(++run);
    AccountDataRoot::setActiveAccountID(account);
    LibraryCatalogSnapshot::write(snapshotOf({document("i", "f")}), account);
    EXPECT_TRUE(LibraryCatalogSnapshot::storedDocument("f"));
    const fs::path folder = AccountDataRoot::root(account);

    AccountDataRoot::removeAccountData(account);
    EXPECT_NO_THROW(LibraryCatalogSnapshot::write(snapshotOf({document("i", "f")}), account));
    EXPECT_FALSE(LibraryCatalogSnapshot::loadActive());
    EXPECT_FALSE(LibraryCatalogSnapshot::storedDocument("f"));
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace quillar::test

#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/import/samples/DemoLibrary.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/import/samples/SamplePapers.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

class SampleFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setShared(clock);
        ReadingStateStore::resetForTesting();
    }
    void TearDown() override {
        ReadingStateStore::resetForTesting();
        Clock::setShared(nullptr);
    }
    static fs::path pdf(const std::string& fileID) { return AccountDataRoot::activeRoot() / "files" / (fileID + ".pdf"); }
    platform::Defaults& defaults() { return platform::Defaults::standard(); }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

TEST(DemoLibrary, TableRowsBecomeDocuments) {
    const auto clock = std::make_shared<ManualClock>();
    Clock::setShared(clock);
    const auto documents = DemoLibrary::remoteDocuments();
    Clock::setShared(nullptr);
    ASSERT_EQ(documents.size(), 17u);
    int withFiles = 0;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(documents[i].id, "sample-demo-" + std::to_string(i));
        withFiles += documents[i].fileID.has_value();
        EXPECT_TRUE(isSampleFileId(documents[i].fileID) || !documents[i].fileID);
    }
    EXPECT_EQ(withFiles, 4);
    EXPECT_EQ(documents[7].created, clock->now() - std::chrono::seconds(2592000));
    EXPECT_EQ(documents[7].created, documents[7].modified);
    EXPECT_EQ(documents[0].keywords, (std::vector<std::string>{"reading interfaces", "document layout", "annotation",
                                                                "reference management", "tablets"}));
    EXPECT_EQ(documents[14].title, "Research Themes: One Note for Many Papers");
    EXPECT_EQ(documents[6].volume, "35");
    EXPECT_EQ(documents[10].authors.size(), 7u);

    EXPECT_FALSE(DemoLibrary::paper("sample-screenshot-paper"));
    EXPECT_EQ(DemoLibrary::paper("sample-demo-0")->index, 0);
    EXPECT_EQ(DemoLibrary::firstPaperDocument(documents)->id, "sample-demo-0");
    EXPECT_FALSE(DemoLibrary::firstPaperDocument({documents[3]}));

    std::map<std::string, int> memberships;
    for (const auto& [collection, ids] : DemoLibrary::collectionMembership())
        for (const auto& id : ids) ++memberships[id];
    EXPECT_EQ(memberships.size(), 17u);
    EXPECT_EQ(memberships["sample-demo-9"], 2);

    EXPECT_EQ(DemoLibrary::splitKeywords(" a \xC2\xB7 \tb\t \xC2\xB7  \xC2\xB7 c"), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(SamplePapers, SampleFileIds) {
    for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>(""),
                                                std::optional<std::string>("sample-quillar-welcome"),
                                                std::optional<std::string>("Sample-generated")})
        EXPECT_FALSE(isSampleFileId(id)) << id.value_or("(none)");
    for (const char* id : {"sample-quillar-welcome-file", "sample-generated", "sample-companion-search"})
        EXPECT_TRUE(isSampleFileId(std::string(id))) << id;
}

TEST_F(SampleFilesTest, DemoPDFsInstallOnceAndAgainWhenMissingOrOld) {
    const auto documents = DemoLibrary::remoteDocuments();
    EXPECT_FALSE(DemoLibrary::localPDF(documents[5]));
    const auto themes = DemoLibrary::localPDF(documents[14]);
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->fileID, "sample-companion-themes");
    EXPECT_EQ(themes->url, pdf("sample-companion-themes"));
    const auto meta = PDFFileStore::storedMeta("sample-companion-themes");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->documentId, "sample-demo-14");
    EXPECT_EQ(meta->size, std::int64_t(fs::file_size(themes->url)));
    EXPECT_EQ(DemoLibrary::remoteDocuments()[14].fileSize, meta->size);

    EXPECT_TRUE(DemoLibrary::ensureInstalled()) << "the other three";
    EXPECT_FALSE(DemoLibrary::ensureInstalled());
    fs::remove(pdf("sample-screenshot-paper"));
    EXPECT_TRUE(DemoLibrary::ensureInstalled());
    EXPECT_TRUE(fs::exists(pdf("sample-screenshot-paper")));
    defaults().setInteger(DemoLibrary::textRevisionKey("sample-companion-search"), 1);
    EXPECT_TRUE(DemoLibrary::ensureInstalled());
    EXPECT_EQ(defaults().integerForKey(DemoLibrary::textRevisionKey("sample-companion-search")), 2);
}

TEST_F(SampleFilesTest, ReadingProgressOfFilelessPapersIsReset) {
    DocumentReadingState visited;
    visited.visitedPages = {0, 1};
    visited.lastPageIndex = 1;
    const DocumentReadingState untouched;
    ReadingStateStore::saveAll({{"sample-demo-3", visited}, {"sample-demo-0", visited}, {"sample-demo-4", untouched}});
    clock->set(clock->now() + std::chrono::hours(1));
    DemoLibrary::resetReadingStates();
    const auto states = ReadingStateStore::loadAll();
    EXPECT_EQ(states->at("sample-demo-3").status(), LibraryReadingStatus::unread);
    EXPECT_TRUE(states->at("sample-demo-3").visitedPages.empty());
    EXPECT_EQ(states->at("sample-demo-0"), visited);
    EXPECT_EQ(states->at("sample-demo-4"), untouched);
}

TEST_F(SampleFilesTest, WelcomeSampleInstallsPerAccountAndRevision) {
    const auto entry = SamplePapers::installWelcomeSample(defaults());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->id, "sample-quillar-welcome");
    EXPECT_EQ(entry->fileID, "sample-quillar-welcome-file");
    EXPECT_EQ(entry->tags, std::vector<std::string>{"welcome"});
    EXPECT_EQ(entry->created, TimePoint(std::chrono::seconds(1776528000)));
    const fs::path file = pdf("sample-quillar-welcome-file");
    EXPECT_EQ(entry->fileSize, std::int64_t(fs::file_size(file)));
    EXPECT_EQ(PDFFileStore::storedMeta("sample-quillar-welcome-file")->contentSha1, sha1HexOfFile(file));
    EXPECT_EQ(defaults().integerForKey(SamplePapers::welcomeRevisionKey()), 3);

    // Current: nothing is written again.
    const auto firstStored = PDFFileStore::storedMeta("sample-quillar-welcome-file")->downloadedAt;
    clock->set(clock->now() + std::chrono::hours(1));
    SamplePapers::installWelcomeSample(defaults());
    EXPECT_EQ(PDFFileStore::storedMeta("sample-quillar-welcome-file")->downloadedAt, firstStored);

    // An older revision, or a deleted PDF, writes both again.
    defaults().setInteger(SamplePapers::welcomeRevisionKey(), 2);
    SamplePapers::installWelcomeSample(defaults());
    EXPECT_NE(PDFFileStore::storedMeta("sample-quillar-welcome-file")->downloadedAt, firstStored);
    EXPECT_EQ(defaults().integerForKey(SamplePapers::welcomeRevisionKey()), 3);
    fs::remove(file);
    EXPECT_TRUE(SamplePapers::installWelcomeSample(defaults()));
    EXPECT_TRUE(fs::exists(file));

    // Another account has its own key and its own files.
    AccountDataRoot::setActiveAccountID("welcome-other");
    EXPECT_EQ(defaults().integerForKey(SamplePapers::welcomeRevisionKey()), 0);
    EXPECT_TRUE(SamplePapers::installWelcomeSample(defaults()));
    EXPECT_TRUE(fs::exists(pdf("sample-quillar-welcome-file")));
    EXPECT_NE(pdf("sample-quillar-welcome-file"), file);
    AccountDataRoot::setActiveAccountID(std::nullopt);
}

}  // namespace
}  // namespace quillar

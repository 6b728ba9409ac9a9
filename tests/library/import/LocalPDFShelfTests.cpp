#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/library/import/local/LocalPDFShelfFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const TimePoint now = TimePoint(milliseconds(1'700'000'000'000));

LocalPDFShelfEntry entry(const std::string& id, TimePoint added, TimePoint opened) { return {id, id + " title", added, opened}; }

TEST(LocalPDFShelfFile, MergeKeepsBatchOrderAndAddedDates) {
    const std::vector<LocalPDFShelfEntry> stored = {entry("B", now - std::chrono::hours(24), now - std::chrono::hours(1))};
    const auto merged = LocalPDFShelfFile::merge({{"A", "a"}, {"B", "b renamed"}, {"C", "c"}}, stored, now);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], (LocalPDFShelfEntry{"A", "a", now, now}));
    EXPECT_EQ(merged[1], (LocalPDFShelfEntry{"B", "b renamed", now - std::chrono::hours(24), now - milliseconds(1)}));
    EXPECT_EQ(merged[2].lastOpenedAt, now - milliseconds(2));

    std::vector<LocalPDFShelfEntry> ties = {entry("z", now, now), entry("a", now, now), entry("m", now + milliseconds(1), now)};
    LocalPDFShelfFile::sort(ties);
    EXPECT_EQ(ties[0].fileId, "m");
    EXPECT_EQ(ties[1].fileId, "a");
    EXPECT_EQ(ties[2].fileId, "z");

    const auto marked = LocalPDFShelfFile::markOpened("C", merged, now + milliseconds(5));
    EXPECT_EQ(marked[0].fileId, "C");
    EXPECT_EQ(LocalPDFShelfFile::markOpened("nope", merged, now), merged);
}

TEST(LocalPDFShelfFile, WritesSortedKeysAndMillisecondDates) {
    const TimePoint fractional = now + std::chrono::microseconds(250);
    const std::string json = LocalPDFShelfFile::encode({LocalPDFShelfEntry{"F", "T", fractional, now}});
    EXPECT_EQ(json.rfind(R"({"entries":[{"addedAt":1700000000000.25,"fileId":"F","lastOpenedAt":1700000000000.0,"title":"T"}],"version":1})", 0), 0u) << json;
    EXPECT_EQ(LocalPDFShelfFile::decode(json).entries[0].addedAt, fractional);
    EXPECT_EQ(LocalPDFShelfFile::decode(R"({"version":7,"entries":[]})").version, 7);
}

TEST(LocalPDFShelfFile, AnUndecodableFileIsMovedAsideNotOverwritten) {
    test::TemporaryFolder folder;
    const std::string isoDated =
        R"({"entries":[{"addedAt":"2026-01-01T00:00:00Z","fileId":"F","lastOpenedAt":"2026-01-01T00:00:00Z","title":"T"}],"version":1})";
    test::writeBytes(folder / "local-pdfs.json", isoDated);
    EXPECT_TRUE(LocalPDFShelfFile::load(folder.path()).empty());
    EXPECT_FALSE(fs::exists(folder / "local-pdfs.json"));
    std::size_t keptAside = 0;
    for (const auto& item : fs::directory_iterator(folder.path()))
        keptAside += item.path().filename().string().starts_with("local-pdfs.json.corrupt") && test::readBytes(item.path()) == isoDated;
    EXPECT_EQ(keptAside, 1u);
    EXPECT_TRUE(LocalPDFShelfFile::load(folder / "missing").empty());
}

class LocalPDFShelfTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::setShared(queue); }
    void TearDown() override { MainQueue::setShared(nullptr); }

    LocalPDFShelf::Functions functions() {
        return {[this] { return folders.root() / "shelf"; }, [this](const std::string& id) { return present.count(id) > 0; },
                [this] { return clockNow; }};
    }
    LocalPDFImportBatch::Item item(const std::string& id) { return {id, id + " title", "/pdfs/" + id + ".pdf", 1}; }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::set<std::string> present = {"A", "B", "C"};
    TimePoint clockNow = now;
};

TEST_F(LocalPDFShelfTest, RecordsSavesAndPublishesOnlyPresentPDFs) {
    LocalPDFShelf shelf(functions());
    test::SignalCounter changes(&shelf, &LocalPDFShelf::entriesChanged);
    EXPECT_TRUE(shelf.recordOpened({}).empty());
    EXPECT_EQ(changes.count(), 0);

    const auto papers = shelf.recordOpened({item("A"), item("B"), item("GONE")});
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_EQ(papers[0], (OpenPaper{"A", "A title", "/pdfs/A.pdf"}));
    ASSERT_EQ(shelf.entries().size(), 2u);
    EXPECT_EQ(shelf.entries()[0].fileId, "A");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(LocalPDFShelfFile::load(folders.root() / "shelf").size(), 2u);

    // Publishing the same list again tells nobody.
    shelf.publish(shelf.entries());
    EXPECT_EQ(changes.count(), 1);

    // A PDF that disappears drops out of the list and of the file at the next save; it no longer opens.
    present.erase("B");
    const auto b = shelf.entries()[1];
    EXPECT_FALSE(shelf.openPaper(b));
    shelf.save(shelf.entries());
    EXPECT_EQ(shelf.entries().size(), 1u);
    EXPECT_EQ(LocalPDFShelfFile::load(folders.root() / "shelf").size(), 1u);
    EXPECT_EQ(shelf.entriesList().size(), 1);
}

TEST_F(LocalPDFShelfTest, AWriteFailureStillPublishes) {
    test::writeBytes(folders.root() / "shelf", "a file where the folder should be");
    LocalPDFShelf shelf(functions());
    shelf.recordOpened({item("A")});
    EXPECT_EQ(shelf.entries().size(), 1u);
}

TEST_F(LocalPDFShelfTest, SwitchingTheAccountShowsThatAccountsShelf) {
    AccountDataRoot::setActiveAccountID("acct-one");
    const std::string pdf = test::onePagePDF();
    test::writeBytes(folders.root() / "one.pdf", pdf);
    PDFFileStore::write("P1", folders.root() / "one.pdf");
    LocalPDFShelf shelf({.now = [] { return now; }});
    shelf.recordOpened({item("P1")});
    ASSERT_EQ(shelf.entries().size(), 1u);
    const auto paper = shelf.openPaper(shelf.entries()[0]);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->pdfURL, AccountDataRoot::activeRoot() / "files" / "P1.pdf");

    AccountDataRoot::setActiveAccountID("acct-two");
    queue->runPending();
    EXPECT_TRUE(shelf.entries().empty());
    AccountDataRoot::setActiveAccountID("acct-one");
    queue->runPending();
    EXPECT_EQ(shelf.entries().size(), 1u);
    AccountDataRoot::setActiveAccountID(std::nullopt);
}

}  // namespace
}  // namespace quillar

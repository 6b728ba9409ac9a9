// The library screen's local PDFs: the shared open flow over PDFs made by the test PDF writer, drops, handed-over
// files, reopening shelf entries, the drop target's depth rule and the incoming trigger.
#include <gtest/gtest.h>

#include <QUrl>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/LocalPDFShelfFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFDropTargetModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;
using ReaderVia = QuillarAnalytics::ReaderVia;

// The screen's real flows, with the reader shown as the real one does it: the paper enters the open documents.
class ReaderRecordingFlows final : public LibraryFlows {
public:
    ReaderRecordingFlows(LibraryScreenModel& screen, OpenDocumentsSession& session, std::vector<std::string>& presented,
                         int& incomingRuns)
        : LibraryFlows(screen), session_(session), presented_(presented), incomingRuns_(incomingRuns) {}
    void presentReader(const OpenPaper& paper, ReaderVia via) override {
        presented_.push_back(paper.title + ":" + QuillarAnalytics::rawValue(via));
        session_.open(paper);
    }
    void processIncomingPDFs() override { ++incomingRuns_; }

private:
    OpenDocumentsSession& session_;
    std::vector<std::string>& presented_;
    int& incomingRuns_;
};

QCoro::Task<> markDone(QCoro::Task<> task, std::shared_ptr<bool> done) {
    co_await task;
    *done = true;
}

struct FlowWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    InstalledRecordingTelemetry telemetry;
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LocalPDFShelf> shelf;
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    std::vector<std::string> presented;
    int incomingRuns = 0;
    std::unique_ptr<LibraryScreenModel> screen;

    // Signed in before the screen exists, so that the screen's own sign-in work does not start.
    explicit FlowWorld(bool signedIn = false) {
        Clock::setShared(clock);
        ZozuduSession::shared().resetForTesting();
        if (signedIn) ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        shelf = std::make_unique<LocalPDFShelf>();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.shelf = shelf.get();
        dependencies.makeFlows = [this](LibraryScreenModel& s) {
            return std::make_shared<ReaderRecordingFlows>(s, openDocuments, presented, incomingRuns);
        };
        screen = std::make_unique<LibraryScreenModel>(dependencies);
    }
    ~FlowWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        Clock::setShared(nullptr);
    }

    fs::path file(const std::string& name, const std::string& bytes) {
        const auto path = folders.root() / "picked" / name;
        writeBytes(path, bytes);
        return path;
    }
    fs::path pdf(const std::string& name) { return file(name + ".pdf", onePagePDF(name)); }
    void open(std::vector<fs::path> files, std::function<void()> cleanUp = {}, std::vector<std::string> failed = {},
              ReaderVia via = ReaderVia::local) {
        auto done = std::make_shared<bool>(false);
        markDone(screen->openLocalPDFs(std::move(files), std::move(cleanUp), std::move(failed), via), done);
        ASSERT_TRUE(queue->runUntil([&] { return *done; }));
    }
    std::vector<std::string> sessionTitles() const {
        std::vector<std::string> titles;
        for (const auto& paper : openDocuments.papers()) titles.push_back(paper.title);
        return titles;
    }
    std::string notOpened(const std::string& names) const {
        return L10nCatalog::formattedText("local_pdf.error.not_opened", {names});
    }
    std::size_t openFailures() const { return telemetry.analytics->events("Paper.openFailed").size(); }
};

TEST(LocalPDFOpenFlow, PickedPDFsShowTheFirstAndEnterTheOthers) {
    FlowWorld world;
    auto& s = *world.screen;
    s.openLocalPDFPicker();
    EXPECT_TRUE(s.showImporter());
    EXPECT_TRUE(s.importerAllowsSeveral());
    s.handleImportResult({world.pdf("Alpha"), world.pdf("Beta"), world.pdf("Gamma")});
    EXPECT_TRUE(s.importPurpose().isAddToZozudu());
    ASSERT_TRUE(world.queue->runUntil([&] { return s.openDocumentsCount() == 3; }));
    EXPECT_EQ(world.presented, std::vector<std::string>{"Alpha:local"});
    EXPECT_EQ(world.sessionTitles(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_FALSE(s.openDocumentsIsEmpty());
    EXPECT_EQ(s.importError(), std::nullopt);
    ASSERT_EQ(world.shelf->entries().size(), 3u);
    EXPECT_EQ(world.shelf->entries()[0].title, "Alpha");
    EXPECT_EQ(LocalPDFShelfFile::load(AccountDataRoot::activeRoot()).size(), 3u);
}

TEST(LocalPDFOpenFlow, TheSamePDFPickedTwiceOpensOnce) {
    FlowWorld world;
    const auto once = world.pdf("Twice");
    world.open({once, once});
    EXPECT_EQ(world.presented, std::vector<std::string>{"Twice:local"});
    EXPECT_EQ(world.openDocuments.papers().size(), 1u);
    EXPECT_EQ(world.shelf->entries().size(), 1u);
    EXPECT_EQ(world.screen->importError(), std::nullopt);
}

TEST(LocalPDFOpenFlow, AFileThatIsNoPDFIsNamedAndTheOthersOpen) {
    FlowWorld world;
    world.open({world.pdf("Real"), world.file("notes-flow-case.pdf", "just some text\n")});
    EXPECT_EQ(world.presented, std::vector<std::string>{"Real:local"});
    EXPECT_EQ(world.screen->importError(), world.notOpened("notes-flow-case"));
    EXPECT_EQ(world.openFailures(), 1u);
    const auto reported = world.telemetry.analytics->events("Paper.openFailed")[0];
    EXPECT_EQ(reported.at("reason"), "unreadable");
    EXPECT_EQ(reported.at("via"), "local");
}

TEST(LocalPDFOpenFlow, ADropNamesItsUnreadableItemsFirstAndGoesAwayWhenAllFail) {
    FlowWorld world;
    const fs::path folder = world.folders.root() / "drop-copies";
    writeBytes(folder / "0" / "broken-drop-case.pdf", "%PDF-1.4 not really");
    LocalPDFDrop drop{folder, {folder / "0" / "broken-drop-case.pdf"}, {"unreadable-drop-case"}};
    world.screen->openDroppedPDFs(drop);
    ASSERT_TRUE(world.queue->runUntil([&] { return world.screen->importError().has_value(); }));
    EXPECT_EQ(world.screen->importError(), world.notOpened("unreadable-drop-case, broken-drop-case"));
    EXPECT_TRUE(world.presented.empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(world.openFailures(), 2u);
    for (const auto& event : world.telemetry.analytics->events("Paper.openFailed")) EXPECT_EQ(event.at("via"), "drop");

    // The same drop again fails the same way but reports nothing new.
    writeBytes(folder / "0" / "broken-drop-case.pdf", "%PDF-1.4 not really");
    world.screen->clearImportError();
    world.screen->openDroppedPDFs(drop);
    ASSERT_TRUE(world.queue->runUntil([&] { return world.screen->importError().has_value(); }));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(world.openFailures(), 2u);
}

TEST(LocalPDFOpenFlow, AnEmptyOrCancelledImporterOpensNothing) {
    FlowWorld world;
    auto& s = *world.screen;
    s.openLocalPDFPicker();
    s.handleImportResult({});
    s.openLocalPDFPicker();
    s.importerCancelled();
    world.queue->runPending();
    EXPECT_TRUE(s.importPurpose().isAddToZozudu());
    EXPECT_FALSE(s.showImporter());
    EXPECT_TRUE(world.presented.empty());
    EXPECT_EQ(s.importError(), std::nullopt);
}

TEST(LocalPDFOpenFlow, HandedOverFilesLoseOnlyTheAppsInboxCopies) {
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        FlowWorld world(signedIn);
        const fs::path inboxCopy = IncomingPDFStore::documentsFolder() / "Inbox" / "Copy.pdf";
        const fs::path usersOwn = world.folders.root() / "home" / "Documents" / "Inbox" / "Mine.pdf";
        writeBytes(inboxCopy, onePagePDF("Copy"));
        writeBytes(usersOwn, onePagePDF("Mine"));
        world.screen->flows().openIncomingPDFsLocally({inboxCopy, usersOwn});  // as the incoming queue hands them
        if (signedIn) {
            world.queue->runPending();
            EXPECT_TRUE(world.presented.empty());
        } else {
            ASSERT_TRUE(world.queue->runUntil([&] { return world.openDocuments.papers().size() == 2; }));
            EXPECT_EQ(world.presented, std::vector<std::string>{"Copy:external"});
        }
        EXPECT_FALSE(fs::exists(inboxCopy));
        EXPECT_TRUE(fs::exists(usersOwn));
    }
}

TEST(LocalPDFOpenFlow, TenPDFsOpenTheFirstAndSevenMoreButAllGoOnTheShelf) {
    FlowWorld world;
    std::vector<fs::path> files;
    std::vector<std::string> titles;
    for (int i = 0; i < 10; ++i) {
        titles.push_back("Paper " + std::to_string(i));
        files.push_back(world.pdf(titles.back()));
    }
    world.open(files);
    EXPECT_EQ(world.presented, std::vector<std::string>{"Paper 0:local"});
    EXPECT_EQ(world.sessionTitles(), std::vector<std::string>(titles.begin(), titles.begin() + 8));
    EXPECT_EQ(world.screen->openDocumentsCount(), 8);
    EXPECT_EQ(world.shelf->entries().size(), 10u);
}

TEST(LocalPDFOpenFlow, ReopeningAnEntryMovesItToTheFrontAndAGoneOneLeavesTheShelf) {
    FlowWorld world;
    world.open({world.pdf("First"), world.pdf("Second"), world.pdf("Third")});
    world.presented.clear();
    const auto entries = world.shelf->entries();
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_EQ(entries[2].title, "Third");

    world.clock->advance(std::chrono::seconds(5));
    world.screen->openShelfEntry(QString::fromStdString(entries[2].fileId));
    EXPECT_EQ(world.presented, std::vector<std::string>{"Third:local"});
    EXPECT_EQ(world.shelf->entries()[0].title, "Third");
    EXPECT_EQ(LocalPDFShelfFile::load(AccountDataRoot::activeRoot())[0].title, "Third");

    PDFFileStore::remove(entries[1].fileId);
    world.screen->openShelfEntry(entries[1]);
    EXPECT_EQ(world.presented.size(), 1u);
    EXPECT_EQ(world.screen->importError(), world.notOpened("Second"));
    ASSERT_EQ(world.shelf->entries().size(), 2u);
    for (const auto& entry : world.shelf->entries()) EXPECT_NE(entry.title, "Second");
    EXPECT_EQ(LocalPDFShelfFile::load(AccountDataRoot::activeRoot()).size(), 3u);  // kept until the next save
}

TEST(LocalPDFOpenFlow, ReopeningDoesNotSaveOverAShelfFileThatDoesNotDecode) {
    FlowWorld world;
    world.open({world.pdf("Kept")});
    const auto entry = world.shelf->entries().at(0);
    const fs::path file = AccountDataRoot::activeRoot() / "local-pdfs.json";
    writeBytes(file, "{\"entries\": [unfinished");
    world.screen->openShelfEntry(entry);
    EXPECT_EQ(world.presented.back(), "Kept:local");
    EXPECT_FALSE(fs::exists(file));
    std::size_t keptAside = 0;
    for (const auto& item : fs::directory_iterator(file.parent_path()))
        keptAside += item.path().filename().string().starts_with("local-pdfs.json.corrupt") &&
                     readBytes(item.path()) == "{\"entries\": [unfinished";
    EXPECT_EQ(keptAside, 1u);
}

TEST(LocalPDFOpenFlow, TheDropTargetIsOffFromTwoRoutesAndTheResolvedSignInTakesIncomingFiles) {
    FlowWorld world;
    auto& s = *world.screen;
    auto* target = s.localPDFDropTarget();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isEnabled());
    s.setPath({{LibraryRoute::documents}});
    EXPECT_TRUE(target->isEnabled());
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    EXPECT_FALSE(target->isEnabled());
    s.setPath({});
    EXPECT_TRUE(target->isEnabled());

    EXPECT_EQ(world.incomingRuns, 0);
    ZozuduSession::shared().setSignedIn(std::nullopt);  // resolved: nobody signed in
    EXPECT_EQ(world.incomingRuns, 1);
    ZozuduSession::shared().setSignedIn(std::nullopt);  // no change
    EXPECT_EQ(world.incomingRuns, 1);
    ZozuduSession::shared().resetForTesting();  // unresolved again, then resolved once more
    ZozuduSession::shared().setSignedIn(std::nullopt);
    EXPECT_EQ(world.incomingRuns, 2);
}

}  // namespace
}  // namespace quillar::test

// Pulling backed-up pages into an open paper, on a manual main queue with a scripted backup service.
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/ink/models/PageInkDocumentWorld.h"

namespace quillar::test {
namespace {

class ScriptedBackup final : public CloudKitBackupAPI {
public:
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override { return false; }
    std::map<std::int64_t, TimePoint> inkPageTimes(const std::string& documentId) override {
        askedIds.push_back(documentId);
        if (duringDownload) duringDownload();
        std::map<std::int64_t, TimePoint> times;
        for (const auto& [page, remote] : pages) times[page] = remote.updatedAt;
        return times;
    }
    std::optional<RemoteInkPage> downloadInkPage(const std::string&, std::int64_t page) override {
        if (auto found = pages.find(page); found != pages.end()) return found->second;
        return std::nullopt;
    }

    std::map<std::int64_t, RemoteInkPage> pages;
    std::function<void()> duringDownload;
    std::vector<std::string> askedIds;
};

class PageInkDocumentPullTest : public PageInkDocumentTest {
protected:
    PageInkDocumentPullTest() {
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
        controller.resetForTesting();
        controller.setBackup(backup);
        controller.setWorker([](std::function<void()> work) { work(); });
        controller.setInkOptIn(true);
    }
    ~PageInkDocumentPullTest() override {
        controller.resetForTesting();
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
    }
    void backUp(std::int64_t page, const Drawing& drawing, std::int64_t seconds = 500) {
        backup->pages[page] = RemoteInkPage{.pageIndex = page, .drawingData = drawing.encode(), .updatedAt = at(seconds)};
    }
    std::optional<std::string> storedBytes(const std::string& fileId, std::int64_t page) {
        const InkSidecar sidecar = store->load(fileId, std::nullopt);
        if (auto found = sidecar.pages.find(InkSidecar::pageKey(page)); found != sidecar.pages.end())
            return found->second.drawingData;
        return std::nullopt;
    }

    CloudKitBackupController& controller = CloudKitBackupController::shared();
    std::shared_ptr<ScriptedBackup> backup = std::make_shared<ScriptedBackup>();
};

TEST_F(PageInkDocumentPullTest, WithInkBackupOffAPullOnlyCancelsTheRunningOne) {
    controller.setInkOptIn(false);
    backUp(5, three);
    auto document = makeDocument();
    auto running = std::make_shared<CancellableTask>();
    document->setCloudPullTask(running);
    document->startCloudPull();
    drain();
    EXPECT_TRUE(running->isCancelled());
    EXPECT_EQ(document->cloudPullTask(), running);
    EXPECT_TRUE(backup->askedIds.empty());
    EXPECT_TRUE(document->drawing(5).empty());
}

TEST_F(PageInkDocumentPullTest, APaperWithoutDocumentIdIsPulledUnderItsLocalIdAndInstalled) {
    backUp(5, three);
    auto document = makeDocument("F", std::nullopt, "");
    int canvasCalls = 0;
    auto owner = std::make_shared<int>(0);
    document->addCanvasSink(CanvasSink{owner, [&](std::int64_t page, const Drawing& drawing) {
                                           canvasCalls += page == 5 && drawing == three;
                                       }});
    const auto presence = document->inkPresenceRevision();
    const auto history = document->historyRevision();
    document->startCloudPull();
    drain();

    EXPECT_EQ(backup->askedIds, std::vector<std::string>{"local-F"});
    EXPECT_EQ(document->drawing(5), three);
    EXPECT_EQ(storedBytes("F", 5), three.encode());
    EXPECT_EQ(canvasCalls, 1);
    EXPECT_EQ(document->inkPresenceRevision(), presence + 1);
    EXPECT_EQ(document->historyRevision(), history + 1);
    EXPECT_FALSE(document->isInstalling()) << "the install slot is given back";
}

TEST_F(PageInkDocumentPullTest, APageDrawnDuringTheDownloadIsMergedButKeepsTheUsersDrawing) {
    backUp(5, three);
    auto document = makeDocument();
    backup->duringDownload = [&] {
        document->caches()->withLock([&](PageInkCaches::Locked& s) {
            s.drawingCache[5] = one;
            s.advanceWriteEpoch(5);
        });
    };
    document->startCloudPull();
    drain();
    EXPECT_EQ(document->drawing(5), one);
    EXPECT_EQ(storedBytes("F", 5), three.encode()) << "merged on disk; the user's drawing is saved over it later";
    EXPECT_FALSE(document->isInstalling());
}

TEST_F(PageInkDocumentPullTest, InstallingAPageDropsTheEditsThatTouchedIt) {
    backUp(5, three);
    auto document = makeDocument();
    const InkEdit onPage5{{InkEdit::Change{.pageIndex = 5, .before = Drawing().encode(), .after = one.encode()}}, {}};
    const InkEdit onPage6{{InkEdit::Change{.pageIndex = 6, .before = Drawing().encode(), .after = one.encode()}}, {}};
    document->setHistoryStacksForTesting({onPage5, onPage6}, {onPage5});
    document->startCloudPull();
    drain();
    EXPECT_EQ(document->drawing(5), three);
    EXPECT_EQ(document->undoStack(), std::vector<InkEdit>{onPage6});
    EXPECT_TRUE(document->redoStack().empty());

    backUp(5, two, 900);
    document->setHistoryStacksForTesting({onPage5}, {});
    document->startCloudPull();
    drain();
    EXPECT_EQ(document->drawing(5), two);
    EXPECT_FALSE(document->canUndo());
}

TEST_F(PageInkDocumentPullTest, ARebindDuringTheDownloadInstallsNothing) {
    backUp(5, three);
    auto document = makeDocument();
    backup->duringDownload = [&] { document->bind("G", std::nullopt, "D2"); };
    document->startCloudPull();
    drain();
    EXPECT_TRUE(document->drawing(5).empty());
    EXPECT_EQ(storedBytes("G", 5), std::nullopt);
    EXPECT_EQ(storedBytes("F", 5), std::nullopt) << "the pull ends before merging";
}

}  // namespace
}  // namespace quillar::test

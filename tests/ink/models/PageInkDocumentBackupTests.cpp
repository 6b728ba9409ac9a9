// Handing page ink over to the cloud backup controller, on a manual main queue with a recording backup service:
// the gates, the debounce per page, the ledger bound, file or bytes, reading spaces, removals and the opt-in.
#include <fstream>

#include "Platform/defaults/Defaults.h"
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/ink/models/PageInkDocumentWorld.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Payload = CloudKitInkPageBackupPayload;

class RecordingBackup final : public CloudKitBackupAPI {
public:
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override { return false; }
    bool uploadInkPage(const Payload& payload) override {
        uploads.push_back(payload);
        return uploadsGoThrough;
    }
    bool removeInkPage(const std::string& documentId, std::int64_t page, bool force) override {
        removals.emplace_back(documentId, page, force);
        return true;
    }

    bool uploadsGoThrough = false;
    std::vector<Payload> uploads;
    std::vector<std::tuple<std::string, std::int64_t, bool>> removals;
};

class PageInkDocumentBackupTest : public PageInkDocumentTest {
protected:
    PageInkDocumentBackupTest() {
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
        controller.resetForTesting();
        controller.setBackup(backup);
        controller.setWorker([](std::function<void()> work) { work(); });
        controller.setInkOptIn(true);
    }
    ~PageInkDocumentBackupTest() override {
        controller.resetForTesting();
        QuillarCloudPendingInkLedger::table().resetCacheForTesting();
    }

    // A document whose store holds `pages` (written at 100 s, page files included) and whose caches show them.
    std::unique_ptr<PageInkDocument> documentWith(std::map<std::int64_t, Drawing> pages,
                                                  std::optional<std::string> documentId = "D",
                                                  InkStore::Variant variant = InkStore::Variant::pdf,
                                                  std::map<std::string, std::string> spaces = {}) {
        auto document = makeDocument("F", std::nullopt, documentId, variant);
        auto sidecar = sidecarWith(pages, 100, documentId);
        sidecar.readingSpaces = std::move(spaces);
        store->replaceSidecar(sidecar, std::nullopt);
        document->rebuildCaches(sidecar);
        return document;
    }
    std::filesystem::path pageFile(std::int64_t page) {
        return store->packageURL("F", std::nullopt) / (std::to_string(page) + ".pkdrawing");
    }
    bool untouched() {
        return controller.pendingInkPayloads().empty() && controller.debounceTasks().empty() &&
               QuillarCloudPendingInkLedger::load().empty();
    }

    CloudKitBackupController& controller = CloudKitBackupController::shared();
    std::shared_ptr<RecordingBackup> backup = std::make_shared<RecordingBackup>();
};

TEST_F(PageInkDocumentBackupTest, NothingChangesWhileInkBackupIsOffOrTheDocumentHasNoUsableId) {
    controller.setInkOptIn(false);
    {
        auto document = documentWith({{4, one}});
        document->queueCloudBackup();
        document->queueCloudBackupOfPages({4});
        drain();
        document->scheduleCloudPageRemoval({4}, true);
        EXPECT_TRUE(untouched());
    }  // gone before ink backup is switched on, which would queue its pages

    controller.setInkOptIn(true);
    for (std::optional<std::string> id : {std::optional<std::string>(), std::optional<std::string>(" \n ")}) {
        auto blank = documentWith({{4, one}}, id);
        bool done = false;
        blank->queueCloudBackup([&] { done = true; });
        blank->queueCloudBackupOfPages({4});
        drain();
        blank->scheduleCloudPageRemoval({4}, false);
        EXPECT_TRUE(done);
        EXPECT_TRUE(untouched());
    }
    queue->advance(2s);
    EXPECT_TRUE(backup->uploads.empty());
    EXPECT_TRUE(backup->removals.empty());
}

TEST_F(PageInkDocumentBackupTest, APageQueuedTwiceWithinTheDebounceIsUploadedOnceWithTheLaterPayload) {
    auto document = documentWith({{4, one}});
    document->queueCloudBackupOfPages({4});
    drain();
    auto first = controller.debounceTasks().at("ink-D-4");
    queue->advance(1s);
    std::ofstream(pageFile(4), std::ios::app) << "more";  // the page grew meanwhile
    document->queueCloudBackupOfPages({4});
    drain();

    ASSERT_EQ(controller.debounceTasks().size(), 1u);
    EXPECT_TRUE(first->isCancelled());
    const Payload later = controller.pendingInkPayloads().at("ink-D-4");
    EXPECT_EQ(later.byteCount, static_cast<std::int64_t>(std::filesystem::file_size(pageFile(4))));
    EXPECT_EQ(later.drawingFileURL, pageFile(4));
    EXPECT_EQ(later.updatedAt, at(100));
    EXPECT_EQ(later.strokeIDsByFingerprint, store->load("F", std::nullopt).strokeIDs["4"]);
    EXPECT_FALSE(later.readingSpace);
    EXPECT_EQ(QuillarCloudPendingInkLedger::load().at("D|4"),
              (QuillarCloudPendingInkLedger::Entry{"D", "F", 4, at(100)}));

    queue->advance(1400ms);
    EXPECT_TRUE(backup->uploads.empty());
    queue->advance(200ms);
    ASSERT_EQ(backup->uploads.size(), 1u);
    EXPECT_EQ(backup->uploads[0], later);
    EXPECT_TRUE(controller.debounceTasks().empty());
    EXPECT_TRUE(controller.pendingInkPayloads().empty());
    EXPECT_TRUE(QuillarCloudPendingInkLedger::load().contains("D|4"));  // the upload did not go through

    backup->uploadsGoThrough = true;
    document->queueCloudBackupOfPages({4});
    drain();
    queue->advance(2s);
    EXPECT_EQ(backup->uploads.size(), 2u);
    EXPECT_TRUE(QuillarCloudPendingInkLedger::load().empty());
}

TEST_F(PageInkDocumentBackupTest, TheLedgerStaysWithinFourThousandEntries) {
    QuillarCloudPendingInkLedger::Table full;
    for (int page = 0; page < 4000; ++page)
        full[QuillarCloudPendingInkLedger::key("Other", page)] = {"Other", "G", page, at(10 + page)};
    QuillarCloudPendingInkLedger::save(full);
    auto document = documentWith({{4, one}});
    document->queueCloudBackupOfPages({4});
    drain();
    const auto ledger = QuillarCloudPendingInkLedger::load();
    EXPECT_EQ(ledger.size(), 4000u);
    EXPECT_TRUE(ledger.contains("D|4"));
    EXPECT_FALSE(ledger.contains("Other|0"));
}

TEST_F(PageInkDocumentBackupTest, APageWithoutAFileIsSkippedForListedPagesAndSentAsBytesForAllPages) {
    auto document = documentWith({{4, one}, {5, two}});
    std::filesystem::remove(pageFile(5));
    bool done = false;
    document->queueCloudBackupOfPages({5, 4}, [&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(controller.pendingInkPayloads().size(), 1u);
    EXPECT_TRUE(controller.pendingInkPayloads().contains("ink-D-4"));

    document->queueCloudBackup();
    drain();
    const auto& bytes = controller.pendingInkPayloads().at("ink-D-5");
    EXPECT_FALSE(bytes.drawingFileURL);
    EXPECT_EQ(bytes.drawingData, two.encode());
    EXPECT_EQ(bytes.byteCount, static_cast<std::int64_t>(two.encode().size()));
    const auto& file = controller.pendingInkPayloads().at("ink-D-4");
    EXPECT_EQ(file.drawingFileURL, pageFile(4));
    EXPECT_FALSE(file.drawingData);
    EXPECT_EQ(controller.debounceTasks().size(), 2u);
}

TEST_F(PageInkDocumentBackupTest, ReadingBucketsCarryTheirSpaceText) {
    auto document = documentWith({{3, one}, {6, two}}, "D", InkStore::Variant::reading, {{"3", "text3"}, {"6", "row"}});
    document->queueCloudBackup();
    drain();
    EXPECT_EQ(controller.pendingInkPayloads().at("ink-D#reading3-3").readingSpace, "text3");
    EXPECT_EQ(controller.pendingInkPayloads().at("ink-D#reading3-6").readingSpace, "row");
    EXPECT_TRUE(QuillarCloudPendingInkLedger::load().contains("D#reading3|3"));
}

TEST_F(PageInkDocumentBackupTest, ARemovalReplacesThePendingUploadOfThePage) {
    auto document = documentWith({{4, one}, {5, two}});
    document->queueCloudBackupOfPages({4, 5});
    drain();
    auto upload = controller.debounceTasks().at("ink-D-4");
    queue->advance(1s);
    document->scheduleCloudPageRemoval({4}, true);

    EXPECT_TRUE(upload->isCancelled());
    EXPECT_NE(controller.debounceTasks().at("ink-D-4"), upload);
    EXPECT_FALSE(controller.pendingInkPayloads().contains("ink-D-4"));
    EXPECT_FALSE(QuillarCloudPendingInkLedger::load().contains("D|4"));
    EXPECT_TRUE(QuillarCloudPendingInkLedger::load().contains("D|5"));

    queue->advance(1s);
    ASSERT_EQ(backup->removals.size(), 1u);
    EXPECT_EQ(backup->removals[0], std::make_tuple(std::string("D"), std::int64_t(4), true));
    ASSERT_EQ(backup->uploads.size(), 1u);  // page 5 only
    EXPECT_EQ(backup->uploads[0].pageIndex, 5);
    EXPECT_TRUE(controller.debounceTasks().empty());
}

TEST_F(PageInkDocumentBackupTest, SwitchingInkBackupOnQueuesTheOpenDocumentsPages) {
    controller.setInkOptIn(false);
    auto document = documentWith({{4, one}});
    auto gone = documentWith({{7, two}});
    gone.reset();  // its observer goes with it

    controller.setInkOptIn(true);
    EXPECT_TRUE(platform::Defaults::standard().boolForKey(CloudKitBackupController::inkOptInKey));
    EXPECT_TRUE(controller.pendingInkPayloads().empty());  // queued on the main queue, not at once
    drain();
    EXPECT_EQ(controller.pendingInkPayloads().size(), 1u);
    EXPECT_TRUE(controller.pendingInkPayloads().contains("ink-D-4"));

    // queueCloudBackupSoon does nothing for a document that went away before it ran.
    PageInkDocument::queueCloudBackupSoon(document.get());
    document.reset();
    drain();
    EXPECT_EQ(controller.pendingInkPayloads().size(), 1u);
}

}  // namespace
}  // namespace quillar::test

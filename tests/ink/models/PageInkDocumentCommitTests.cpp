// Committing and persisting page drawings: the two halves of a change, superseded changes, failed saves and the
// handwriting-index nudge.
#include "tests/ink/models/PageInkEditWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Variant = InkStore::Variant;

TEST_F(PageInkEditTest, TheFirstHalfReplacesTheDrawingAndAdvancesTheEpochAtOnce) {
    auto document = makeEditedDocument();
    const auto version = document->contentVersion(3);
    auto change = document->prepareChange(3, two, {}, std::nullopt, canvasA.id());
    EXPECT_EQ(change.epoch, 1u);
    EXPECT_EQ(document->drawing(3), two);
    EXPECT_GT(document->contentVersion(3), version);
    EXPECT_EQ(change.before, Drawing().encode());
    EXPECT_EQ(change.after, two.encode());
    EXPECT_TRUE(change.presenceChanged);
    EXPECT_FALSE(change.strokesFiltered);
    EXPECT_TRUE(document->isCurrentWrite(1, 3));
    EXPECT_FALSE(document->isCurrentWrite(1, 4)) << "a page without an epoch is never current";
    document->caches()->withLock([](const PageInkCaches::Locked& s) { EXPECT_EQ(s.pageCountCache, 1); });
}

TEST_F(PageInkEditTest, OnlyTheNewestOfTwoQuickChangesSavesPushesAndRecords) {
    auto document = makeEditedDocument();
    document->changePage(3, one, {}, std::nullopt, canvasA.id());  // epoch 1, its commit runs late
    document->changePage(3, two, {}, std::nullopt, canvasA.id());  // epoch 2
    queue->runPending();
    EXPECT_EQ(document->inFlightPersistCount(), 1) << "the stale commit ended at once, the newer one saves";
    bool waited = false;
    document->awaitPendingPersists([&] { waited = true; });
    drain();
    EXPECT_TRUE(waited);
    ASSERT_EQ(store->saves.size(), 1u);
    EXPECT_EQ(store->saves[0].drawing, two);
    EXPECT_TRUE(canvasA.applied.empty()) << "the canvas that drew gets nothing back";
    ASSERT_EQ(canvasB.applied.size(), 1u);
    EXPECT_EQ(canvasB.applied[0].second, two);
    ASSERT_EQ(document->undoStack().size(), 1u);
    EXPECT_EQ(document->undoStack()[0].changes[0].before, one.encode()) << "its before holds the first stroke";
    EXPECT_EQ(document->undoStack()[0].changes[0].after, two.encode());
    EXPECT_EQ(stored().pages.at("3").drawingData, two.encode());
    EXPECT_EQ(document->inFlightPersistCount(), 0);
    EXPECT_FALSE(document->lastPersistError());
}

TEST_F(PageInkEditTest, AReportIdenticalOnceFilteredRecordsNoEditButReachesEveryCanvasAndSaves) {
    auto document = makeEditedDocument();
    document->changePage(2, one);
    drain();
    clock->advance(1s);
    document->changePage(2, two);
    drain();
    document->undo();  // strokeAt(100) goes; canvas A still shows it
    drain();
    const auto edits = document->undoStack().size();
    const auto saves = store->saves.size();
    canvasA.applied.clear();
    canvasB.applied.clear();

    document->changePage(2, two, {}, std::nullopt, canvasA.id());
    drain();
    EXPECT_EQ(document->drawing(2), one);
    EXPECT_EQ(document->undoStack().size(), edits);
    EXPECT_TRUE(document->canRedo()) << "no new edit, so redo stays";
    ASSERT_EQ(canvasA.applied.size(), 1u);
    EXPECT_EQ(canvasA.applied[0].second, one);
    ASSERT_EQ(canvasB.applied.size(), 1u);
    EXPECT_EQ(store->saves.size(), saves + 1);

    // Without filtered strokes, an identical report reaches no canvas.
    canvasA.applied.clear();
    canvasB.applied.clear();
    document->changePage(2, one, {}, std::nullopt, canvasA.id());
    drain();
    EXPECT_TRUE(canvasA.applied.empty());
    EXPECT_TRUE(canvasB.applied.empty());
}

TEST_F(PageInkEditTest, ErasingTheLastStrokeDropsThePageAndItsBucketCaches) {
    auto document = makeEditedDocument(Variant::reading);
    InkSidecar sidecar = sidecarWith({{6, one}});
    sidecar.blockIdentities["6"] = richIdentity();
    sidecar.readingSpaces["6"] = "row";
    document->rebuildCaches(sidecar);
    SignalCounter presence(document.get(), &PageInkDocument::inkPresenceRevisionChanged);

    document->changePage(6, Drawing());
    document->caches()->withLock([](const PageInkCaches::Locked& s) {
        EXPECT_FALSE(s.drawingCache.contains(6));
        EXPECT_FALSE(s.blockIdentityCache.contains(6));
        EXPECT_FALSE(s.readingSpaceCache.contains(6));
        EXPECT_EQ(s.pageCountCache, 0);
        EXPECT_EQ(s.lastKnownAttributes.at(6).identity, richIdentity()) << "kept for the ink's return";
    });
    drain();
    EXPECT_EQ(presence.count(), 1);
    EXPECT_TRUE(stored().tombstones.contains("6"));
}

TEST_F(PageInkEditTest, AFailedSaveKeepsThePendingAttributesForTheNextSave) {
    auto document = makeEditedDocument(Variant::reading);
    const ReadingInkBasis written = basis("written", at(50));
    store->saveFailures = {"The disk is full."};
    document->changePage(5, one,
                         {.identity = richIdentity(), .space = ReadingInkSpace::textScaled, .anchorWidth = 40,
                          .basis = written});
    drain();
    EXPECT_EQ(document->lastPersistError(), "The disk is full.");
    EXPECT_EQ(document->drawing(5), one) << "the cache keeps the drawing";
    EXPECT_EQ(document->undoStack().size(), 1u) << "and the edit stays";

    clock->advance(1s);
    document->changePage(5, two);
    drain();
    ASSERT_EQ(store->saves.size(), 2u);
    const auto& retried = store->saves[1];
    EXPECT_EQ(retried.blockIdentity, richIdentity());
    EXPECT_EQ(retried.readingSpace, ReadingInkSpace::textScaled);
    EXPECT_EQ(retried.anchorWidth, 40.0);
    EXPECT_EQ(retried.readingBasis, written);
    EXPECT_FALSE(document->lastPersistError()) << "a later success clears the error";
    const InkSidecar saved = stored();
    EXPECT_EQ(saved.readingSpaces.at("5"), "text3");
    EXPECT_EQ(saved.readingAnchorWidths.at("5"), 40.0);

    // The next save has nothing pending any more.
    document->changePage(5, three);
    drain();
    EXPECT_FALSE(store->saves.back().anchorWidth);
}

TEST_F(PageInkEditTest, PendingAttributesOfOnePaperNeverReachAnother) {
    auto document = makeEditedDocument(Variant::reading);
    store->saveFailures = {"The disk is full."};
    document->changePage(5, one, {.identity = richIdentity(), .space = ReadingInkSpace::textScaled, .anchorWidth = 40});
    drain();
    ASSERT_EQ(document->lastPersistError(), "The disk is full.") << "the attributes went back to the pending maps";

    document->bind("G", std::nullopt, "E");
    document->changePage(5, two);
    drain();
    ASSERT_EQ(store->saves.size(), 2u);
    const auto& other = store->saves[1];
    EXPECT_EQ(other.fileId, "G");
    EXPECT_FALSE(other.blockIdentity);
    EXPECT_FALSE(other.readingSpace);
    EXPECT_FALSE(other.anchorWidth);
}

TEST_F(PageInkEditTest, AFailedSaveGivesBackNothingThatANewerChangeReplaced) {
    auto document = makeEditedDocument(Variant::reading);
    store->saveFailures = {"The disk is full."};
    document->changePage(5, one, {.anchorWidth = 40});
    queue->runPending();  // the first save is on its way
    ASSERT_EQ(work.pending(), 1u);
    document->changePage(5, two, {.anchorWidth = 50});
    queue->runPending();  // the second save took 50
    drain();
    ASSERT_EQ(store->saves.size(), 2u);
    EXPECT_EQ(store->saves[1].anchorWidth, 50.0);
    EXPECT_FALSE(document->lastPersistError()) << "the failed change was no longer current";

    document->changePage(5, three);
    drain();
    EXPECT_FALSE(store->saves.back().anchorWidth) << "the older width did not come back";
    EXPECT_EQ(stored().readingAnchorWidths.at("5"), 50.0);
}

TEST_F(PageInkEditTest, TheHandwritingIndexIsNudgedOnlyWhenAvailableAndSwitchedOn) {
    struct Case {
        bool available;
        std::optional<bool> searchEnabled;  // unset reads as on
        std::size_t nudges;
    } cases[] = {
        {true, std::nullopt, 1},
        {true, true, 1},
        {true, false, 0},
        {false, true, 0},
    };
    for (const auto& c : cases) {
        indexer->available = c.available;
        indexer->nudges.clear();
        if (c.searchEnabled)
            platform::Defaults::standard().setBool(Preferences::Keys::handwritingSearchEnabled, *c.searchEnabled);
        else
            platform::Defaults::standard().remove(Preferences::Keys::handwritingSearchEnabled);
        auto document = makeEditedDocument();
        document->changePage(1, one);
        drain();
        EXPECT_EQ(indexer->nudges.size(), c.nudges) << c.available << " " << c.searchEnabled.value_or(true);
        if (c.nudges) EXPECT_EQ(indexer->nudges[0], "F");
    }
}

// ---- the backup hand-over

TEST_F(PageInkHandOverTest, OnlyTheNewestOfTwoQuickChangesIsHandedOver) {
    auto document = makeEditedDocument();
    document->changePage(3, one);
    document->changePage(3, two);
    drain();
    ASSERT_EQ(store->saves.size(), 1u);
    ASSERT_EQ(controller.pendingInkPayloads().size(), 1u);
    const auto payload = controller.pendingInkPayloads().at("ink-D-3");
    const auto file = store->packageURL("F", std::nullopt) / "3.pkdrawing";
    EXPECT_EQ(payload.drawingFileURL, file);
    EXPECT_EQ(payload.byteCount, static_cast<std::int64_t>(std::filesystem::file_size(file)));
    EXPECT_EQ(payload.updatedAt, stored().pages.at("3").updatedAt);
    EXPECT_EQ(payload.strokeIDsByFingerprint, stored().strokeIDs.at("3"));
    EXPECT_TRUE(QuillarCloudPendingInkLedger::load().contains("D|3"));

    queue->advance(PageInkDocument::strokeCoalescingWindow + CloudKitBackupController::inkUploadDelay);
    ASSERT_EQ(backup->uploads.size(), 1u);
    EXPECT_EQ(backup->uploads[0], payload);
}

TEST_F(PageInkHandOverTest, ErasingTheLastStrokeHandsOverARemoval) {
    auto document = makeEditedDocument();
    document->changePage(3, one);
    drain();
    ASSERT_TRUE(controller.pendingInkPayloads().contains("ink-D-3"));

    document->changePage(3, Drawing());
    drain();
    EXPECT_TRUE(controller.pendingInkPayloads().empty()) << "the pending upload gave way";
    EXPECT_TRUE(controller.debounceTasks().contains("ink-D-3"));
    EXPECT_FALSE(QuillarCloudPendingInkLedger::load().contains("D|3"));
    queue->advance(CloudKitBackupController::inkUploadDelay);
    EXPECT_TRUE(backup->uploads.empty());
    EXPECT_EQ(backup->removals, std::vector<std::int64_t>{3});
}

TEST_F(PageInkHandOverTest, NothingIsHandedOverForAFailedSaveOrWhileInkBackupIsOff) {
    {
        auto document = makeEditedDocument();
        store->saveFailures = {"The disk is full."};
        document->changePage(3, one);
        drain();
        EXPECT_TRUE(nothingHandedOver());
    }
    {
        auto document = makeEditedDocument(Variant::reading);
        store->saveFailures = {"The disk is full."};
        document->writeReadingBucket({.bucket = 2, .drawing = one, .space = ReadingInkSpace::row});
        drain();
        EXPECT_TRUE(nothingHandedOver()) << "a failed bucket write queues no backup";
        document->writeReadingBucket({.bucket = 2, .drawing = two, .space = ReadingInkSpace::textScaled});
        drain();
        ASSERT_TRUE(controller.pendingInkPayloads().contains("ink-D#reading3-2"));
        EXPECT_EQ(controller.pendingInkPayloads().at("ink-D#reading3-2").readingSpace, "text3");
        controller.pendingInkPayloads().clear();
        for (auto& [key, task] : controller.debounceTasks()) task->cancel();
        controller.debounceTasks().clear();
        QuillarCloudPendingInkLedger::save({});
    }
    {
        controller.setInkOptIn(false);
        auto document = makeEditedDocument();
        document->changePage(4, one);
        drain();
        document->changePage(4, Drawing());
        drain();
        EXPECT_TRUE(nothingHandedOver());
        EXPECT_EQ(store->saves.size(), 2u) << "the pages were saved all the same";
    }
}

TEST_F(PageInkHandOverTest, ATimedStepThatInksAnUnknownPageIsSavedButNotHandedOver) {
    auto document = makeEditedDocument();
    document->applyHistory(one.encode(), 7, at(500));
    drain();
    ASSERT_TRUE(stored().pages.contains("7"));
    EXPECT_TRUE(nothingHandedOver());

    // Once the store knows the page, a timed step is this device's to back up.
    document->applyHistory(two.encode(), 7, at(600));
    drain();
    EXPECT_TRUE(controller.pendingInkPayloads().contains("ink-D-7"));
}

}  // namespace
}  // namespace quillar::test

// Applying stored drawings to pages: history steps, stroke removals propagated between reading-ink buckets, and
// clearing a page or bucket.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "tests/ink/models/PageInkEditWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Variant = InkStore::Variant;

TEST_F(PageInkEditTest, EmptyBytesEmptyThePageForEveryCanvasAndSaveIt) {
    auto document = makeEditedDocument();
    document->changePage(3, two);
    drain();
    SignalCounter presence(document.get(), &PageInkDocument::inkPresenceRevisionChanged);
    canvasA.applied.clear();
    canvasB.applied.clear();

    EXPECT_TRUE(document->applyHistory("", 3).empty());
    EXPECT_TRUE(document->drawing(3).empty());
    document->caches()->withLock([](const PageInkCaches::Locked& s) {
        EXPECT_FALSE(s.drawingCache.contains(3));
        EXPECT_EQ(s.pageCountCache, 0);
    });
    EXPECT_EQ(presence.count(), 1);
    ASSERT_EQ(canvasA.applied.size(), 1u);
    EXPECT_TRUE(canvasA.applied[0].second.empty());
    ASSERT_EQ(canvasB.applied.size(), 1u);
    EXPECT_EQ(document->undoStack().size(), 1u) << "a history step records no edit";

    const auto savesBefore = store->saves.size();
    drain();
    ASSERT_EQ(store->saves.size(), savesBefore + 1);
    EXPECT_TRUE(store->saves.back().drawing.empty());
    EXPECT_TRUE(stored().tombstones.contains("3"));
    EXPECT_EQ(document->inFlightPersistCount(), 0);
}

TEST_F(PageInkEditTest, TheSameBytesTwiceAreTwoSteps) {
    auto document = makeEditedDocument();
    const std::string bytes = two.encode();
    const auto epoch = document->writeEpoch(4);
    const auto version = document->contentVersion(4);
    document->applyHistory(bytes, 4);
    drain();
    const auto versionAfterOne = document->contentVersion(4);
    document->applyHistory(bytes, 4);
    drain();
    EXPECT_EQ(document->writeEpoch(4), epoch + 2);
    EXPECT_GT(versionAfterOne, version);
    EXPECT_GT(document->contentVersion(4), versionAfterOne);
    EXPECT_EQ(store->saves.size(), 2u);
    EXPECT_EQ(document->drawing(4), two);
}

TEST_F(PageInkEditTest, BytesThatAreNoDrawingChangeNothingButTheError) {
    auto document = makeEditedDocument();
    document->changePage(3, one);
    drain();
    const auto epoch = document->writeEpoch(3);
    const auto version = document->contentVersion(3);
    const auto saves = store->saves.size();
    canvasA.applied.clear();

    EXPECT_TRUE(document->applyHistory("not a drawing", 3).empty());
    const std::string expected = L10nCatalog::localizedText("integrity.error.ink_history_unreadable");
    EXPECT_NE(expected, "integrity.error.ink_history_unreadable") << "the English table has the text";
    EXPECT_EQ(document->lastPersistError(), expected);
    EXPECT_EQ(document->drawing(3), one);
    EXPECT_EQ(document->writeEpoch(3), epoch);
    EXPECT_EQ(document->contentVersion(3), version);
    EXPECT_TRUE(canvasA.applied.empty());
    drain();
    EXPECT_EQ(store->saves.size(), saves);

    // Undo of an edit whose bytes do not read reports it and still moves the edit on.
    document->setHistoryStacksForTesting({InkEdit{.changes = {{3, "garbage", one.encode(), 1, 1}}, .group = {}}}, {});
    document->undo();
    EXPECT_EQ(document->drawing(3), one);
    EXPECT_EQ(document->redoStack().size(), 1u);
}

TEST_F(PageInkEditTest, UndoOfAStrokeCopiedIntoAnotherBucketRemovesTheCopy) {
    auto document = makeEditedDocument(Variant::reading);
    const Stroke drawn = strokeAt(0);
    const Stroke copy = strokeAt(500);  // the same stroke as placed on another row
    const Stroke other = strokeAt(900);
    document->changePage(1, drawingOf({drawn}));
    drain();
    // The ids the placement gave: the copy in bucket 2 carries the id of the stroke in bucket 1.
    document->caches()->withLock([&](PageInkCaches::Locked& s) {
        s.strokeIDCache[1] = {{strokeKey(drawn), "ID-1"}};
        s.drawingCache[2] = drawingOf({copy, other});
        s.strokeIDCache[2] = {{strokeKey(copy), "ID-1"}, {strokeKey(other), "ID-2"}};
    });
    const auto epochOfCopy = document->writeEpoch(2);
    const auto saves = store->saves.size();

    canvasA.applied.clear();
    document->undo();
    EXPECT_TRUE(document->drawing(1).empty());
    EXPECT_EQ(document->drawing(2), drawingOf({other}));
    EXPECT_EQ(document->writeEpoch(2), epochOfCopy + 1) << "a history step of its own";
    ASSERT_EQ(canvasA.applied.size(), 2u);
    EXPECT_EQ(canvasA.applied[1].first, 2);
    drain();
    ASSERT_EQ(store->saves.size(), saves + 2);
    EXPECT_EQ(store->saves.back().page, 2);
    // Redo brings the stroke back to bucket 1 only.
    document->redo();
    EXPECT_EQ(document->drawing(1), drawingOf({drawn}));
    EXPECT_EQ(document->drawing(2), drawingOf({other}));
}

TEST_F(PageInkEditTest, RestoredInkBringsBackTheClearedIdentityAndSpace) {
    auto document = makeEditedDocument(Variant::reading);
    InkSidecar sidecar = sidecarWith({{4, one}});
    sidecar.blockIdentities["4"] = richIdentity();
    sidecar.readingSpaces["4"] = "text3";
    sidecar.readingAnchorWidths["4"] = 320;
    store->replaceSidecar(sidecar, std::nullopt);
    document->rebuildCaches(sidecar);

    document->changePage(4, Drawing());
    EXPECT_FALSE(document->blockIdentity(4).has_value());
    EXPECT_FALSE(document->readingSpace(4).has_value());
    drain();
    ASSERT_TRUE(stored().tombstones.contains("4"));

    document->undo();
    EXPECT_EQ(document->blockIdentity(4), richIdentity());
    EXPECT_EQ(document->readingSpace(4), ReadingInkSpace::textScaled);
    drain();
    const auto& save = store->saves.back();
    EXPECT_EQ(save.blockIdentity, richIdentity());
    EXPECT_EQ(save.readingSpace, ReadingInkSpace::textScaled);
    EXPECT_EQ(save.anchorWidth, 320.0);
    const InkSidecar after = stored();
    EXPECT_EQ(after.blockIdentities.at("4"), richIdentity());
    EXPECT_EQ(after.readingSpaces.at("4"), "text3");
    EXPECT_EQ(after.readingAnchorWidths.at("4"), 320.0);
}

TEST_F(PageInkEditTest, ClearingABucketKeepsCopiesFromOthersAndRemovesItsOwnCopiesElsewhere) {
    const Stroke own = strokeAt(0);
    const Stroke copyFromTwo = strokeAt(300);   // shown in bucket 1, drawn in bucket 2
    const Stroke copyOfOwn = strokeAt(600);     // shown in bucket 3, drawn in bucket 1
    const Stroke drawnInTwo = strokeAt(900);
    auto prepare = [&](PageInkDocument& document) {
        document.caches()->withLock([&](PageInkCaches::Locked& s) {
            s.drawingCache[1] = drawingOf({own, copyFromTwo});
            s.drawingCache[2] = drawingOf({drawnInTwo});
            s.drawingCache[3] = drawingOf({copyOfOwn});
            s.strokeIDCache[1] = {{strokeKey(own), "OWN"}, {strokeKey(copyFromTwo), "TWO"}};
            s.strokeIDCache[2] = {{strokeKey(drawnInTwo), "TWO"}};
            auto table = std::make_shared<ReadingInkPlacementTable>();
            table->copySources[{1, 1}] = {2, 0};
            table->copySources[{3, 0}] = {1, 0};
            table->memo[1].fingerprints = {{0, strokeKey(own)}, {1, strokeKey(copyFromTwo)}};
            table->memo[3].fingerprints = {{0, strokeKey(copyOfOwn)}};
            s.placementTable = table;
        });
    };

    {
        auto document = makeEditedDocument(Variant::reading);
        prepare(*document);
        document->clearInk(1);
        EXPECT_EQ(document->drawing(1), drawingOf({copyFromTwo}));
        EXPECT_TRUE(document->drawing(3).empty());
        EXPECT_EQ(document->drawing(2), drawingOf({drawnInTwo}));
        drain();
        EXPECT_EQ(document->undoStack().size(), 1u) << "the clear itself is an edit";
    }
    {
        // Placement switched off: every stroke of the bucket goes, and only ids reach other buckets.
        platform::Defaults::standard().setBool(Preferences::Keys::readingInkPlacement, false);
        auto document = makeEditedDocument(Variant::reading);
        prepare(*document);
        document->clearInk(1);
        EXPECT_TRUE(document->drawing(1).empty());
        EXPECT_EQ(document->drawing(3), drawingOf({copyOfOwn}));
        EXPECT_TRUE(document->drawing(2).empty()) << "the stroke with id TWO";
        drain();
    }
    {
        // A PDF page is simply committed empty.
        auto document = makeEditedDocument(Variant::pdf);
        document->changePage(1, two);
        drain();
        document->clearInk(1);
        EXPECT_TRUE(document->drawing(1).empty());
        drain();
        EXPECT_TRUE(stored().tombstones.contains("1"));
    }
}

}  // namespace
}  // namespace quillar::test

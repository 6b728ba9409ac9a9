// Writing one reading-ink bucket: the gate on the caller's epoch and version, the caches and canvases, the store
// write and the stroke caches after it.
#include "tests/ink/models/PageInkEditWorld.h"

namespace quillar::test {
namespace {

using Variant = InkStore::Variant;

TEST_F(PageInkEditTest, ABucketWriteGoesOnlyWhileTheCallersViewIsCurrent) {
    struct Case {
        std::optional<std::uint64_t> epoch;
        std::optional<std::uint64_t> version;
        bool written;
    };
    auto document = makeEditedDocument(Variant::reading);
    const Case newBucket[] = {{0, 0, true}, {std::nullopt, std::nullopt, true}};
    for (const auto& c : newBucket) {
        auto fresh = makeEditedDocument(Variant::reading);
        fresh->writeReadingBucket({.bucket = 11, .drawing = one, .expectedEpoch = c.epoch, .expectedVersion = c.version});
        EXPECT_EQ(fresh->drawing(11), one);
        EXPECT_EQ(fresh->writeEpoch(11), 1u);
        drain();
    }

    document->caches()->withLock([](PageInkCaches::Locked& s) { s.writeEpochByPage[8] = 4; });
    const auto version = document->contentVersion(8);
    const Case stale[] = {{3, std::nullopt, false}, {4, version + 1, false}, {4, version, true}};
    for (const auto& c : stale) {
        const auto epochBefore = document->writeEpoch(8);
        const auto saves = store->saves.size();
        canvasA.applied.clear();
        bool done = false;
        document->writeReadingBucket(
            {.bucket = 8, .drawing = two, .expectedEpoch = c.epoch, .expectedVersion = c.version},
            [&] { done = true; });
        drain();
        EXPECT_TRUE(done);
        EXPECT_EQ(document->drawing(8).empty(), !c.written) << *c.epoch;
        EXPECT_EQ(document->writeEpoch(8), epochBefore + (c.written ? 1 : 0));
        EXPECT_EQ(canvasA.applied.size(), c.written ? 1u : 0u);
        EXPECT_EQ(store->saves.size(), saves + (c.written ? 1 : 0));
    }
    EXPECT_TRUE(document->undoStack().empty()) << "bucket writes record no edit";
}

TEST_F(PageInkEditTest, AnEmptyBucketWriteTombstonesTheBucketWhileTheCacheHoldsItEmpty) {
    auto document = makeEditedDocument(Variant::reading);
    document->writeReadingBucket({.bucket = 5, .drawing = two, .space = ReadingInkSpace::textFixed,
                                  .identity = richIdentity(), .anchorWidth = 300});
    drain();
    ASSERT_TRUE(stored().pages.contains("5"));

    document->writeReadingBucket({.bucket = 5, .drawing = Drawing(), .space = ReadingInkSpace::textFixed});
    document->caches()->withLock([](const PageInkCaches::Locked& s) {
        ASSERT_TRUE(s.drawingCache.contains(5));
        EXPECT_TRUE(s.drawingCache.at(5).empty());
        EXPECT_EQ(s.readingSpaceCache.at(5), ReadingInkSpace::textFixed);
    });
    drain();
    const InkSidecar sidecar = stored();
    EXPECT_TRUE(sidecar.tombstones.contains("5"));
    EXPECT_FALSE(sidecar.pages.contains("5"));
    EXPECT_EQ(sidecar.history.front().action, InkHistoryAction::erased);

    // Written again without an identity, the bucket takes the one kept at the erase.
    document->writeReadingBucket({.bucket = 5, .drawing = one, .space = ReadingInkSpace::textFixed});
    drain();
    EXPECT_EQ(stored().blockIdentities.at("5"), richIdentity());
}

TEST_F(PageInkEditTest, AfterABucketWriteTheStrokeCacheHoldsTheSidecarsIds) {
    auto document = makeEditedDocument(Variant::reading);
    const Drawing drawing = drawingOf({strokeAt(0), strokeAt(100)});
    const auto keys = keysOf(drawing);
    document->writeReadingBucket({.bucket = 9,
                                  .drawing = drawing,
                                  .knownStrokeIDs = {{keys[0], "01HZZZZZZZZZZZZZZZZZZZZZZZ"}},
                                  .space = ReadingInkSpace::row});
    drain();
    const InkSidecar sidecar = stored();
    ASSERT_TRUE(sidecar.strokeIDs.contains("9"));
    EXPECT_EQ(sidecar.strokeIDs.at("9").at(keys[0]), "01HZZZZZZZZZZZZZZZZZZZZZZZ");
    EXPECT_EQ(document->strokeIDs(9), sidecar.strokeIDs.at("9"));
    EXPECT_EQ(document->strokeIDs(9).size(), 2u);
    EXPECT_FALSE(document->lastPersistError());
}

TEST_F(PageInkEditTest, AFailedBucketWriteSetsTheErrorAndKeepsTheCaches) {
    auto document = makeEditedDocument(Variant::reading);
    store->saveFailures = {"The disk is full."};
    document->writeReadingBucket({.bucket = 2, .drawing = one, .space = ReadingInkSpace::row});
    drain();
    EXPECT_EQ(document->lastPersistError(), "The disk is full.");
    EXPECT_EQ(document->drawing(2), one);
}

}  // namespace
}  // namespace quillar::test

// The locked caches of a page ink document: the rebuild from a sidecar, the bucket accessors, the attribute merge,
// session-native buckets, the bucket refresh from a sidecar, and reads from another thread during rebuilds.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Quillar/ink/document/PageInkCaches.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "tests/ink/storage/SidecarFixtures.h"

namespace quillar {
namespace {

using namespace sidecarfixture;
using Locked = PageInkCaches::Locked;

InkSidecar sidecarWith(std::map<std::int64_t, Drawing> pages) {
    InkSidecar sidecar("F", std::nullopt, at(1));
    for (const auto& [page, drawing] : pages) sidecar.pages[InkSidecar::pageKey(page)] = {at(1), drawing.encode()};
    return sidecar;
}

void rebuild(PageInkCaches& caches, const InkSidecar& sidecar) {
    std::map<std::int64_t, Drawing> drawings;
    for (const auto& [key, page] : sidecar.pages) try {
            drawings.emplace(*InkSidecar::pageNumber(key), Drawing::decode(page.drawingData));
        } catch (const std::exception&) {
        }
    caches.rebuild(sidecar, drawings);
}

const Drawing one = drawingOf({strokeAt(0)});
const Drawing two = drawingOf({strokeAt(0), strokeAt(100)});

TEST(PageInkCaches, ARebuildCachesAttributesOnlyOfDrawnBucketsButEveryBasis) {
    PageInkCaches caches;
    InkSidecar sidecar = sidecarWith({{3, one}, {5, two}});
    sidecar.pages["7"] = {at(1), "does not decode"};
    sidecar.blockIdentities = {{"7", richIdentity("b7")}, {"3", richIdentity("b3")}, {"x", richIdentity()}};
    sidecar.readingSpaces = {{"3", "text3"}, {"5", "sideways"}, {"7", "row"}};
    sidecar.strokeIDs = {{"3", {{"k", "ID"}}}, {"7", {{"k", "ID7"}}}};
    sidecar.readingBases = {{"7", basis("written", at(1))}, {"+9", basis("adopted", at(1))}};
    sidecar.readingAnchorWidths = {{"3", 320}, {"7", 100}};
    sidecar.strokeTombstones = {{"OLD", at(1)}};
    rebuild(caches, sidecar);

    caches.withLock([&](const Locked& s) {
        EXPECT_EQ(s.pageCountCache, 2);
        EXPECT_EQ(s.blockIdentityCache.size(), 1u);
        EXPECT_TRUE(s.blockIdentityCache.contains(3)) << "7 has no drawing";
        EXPECT_EQ(s.readingSpaceCache, (std::map<std::int64_t, ReadingInkSpace>{{3, ReadingInkSpace::textScaled}}));
        EXPECT_EQ(s.strokeIDCache.size(), 1u);
        EXPECT_EQ(s.readingBasisCache.size(), 2u) << "bases of 7 and +9 without drawings";
        EXPECT_TRUE(s.readingBasisCache.contains(9));
        EXPECT_EQ(s.strokeTombstoneCache, (std::set<std::string>{"OLD"}));
        EXPECT_EQ(s.lastKnownAttributes.size(), 1u);
        EXPECT_EQ(s.lastKnownAttributes.at(3).anchorWidth, 320);
        EXPECT_EQ(s.lastKnownAttributes.at(3).space, ReadingInkSpace::textScaled);
    });
    EXPECT_FALSE(caches.blockIdentity(7)) << "7 has no drawing and its basis carries no identity";
}

TEST(PageInkCaches, EveryRebuildAdvancesEpochsAndRenewsContentVersions) {
    PageInkCaches caches;
    rebuild(caches, sidecarWith({{1, one}, {2, two}}));
    const auto v1 = caches.contentVersion(1), v2 = caches.contentVersion(2);
    EXPECT_EQ(caches.writeEpoch(1), 1u);
    rebuild(caches, sidecarWith({{1, one}}));
    caches.withLock([&](const Locked& s) {
        EXPECT_EQ(s.writeEpochByPage, (std::map<std::int64_t, std::uint64_t>{{1, 2}, {2, 2}}))
            << "page 2 lost its drawing but not its epoch";
        EXPECT_EQ(s.cacheRebuilds, 2u);
        EXPECT_EQ(s.epochsAtLastRebuild, s.writeEpochByPage);
        EXPECT_GT(s.contentVersion(1), std::max(v1, v2));
        EXPECT_GT(s.contentVersion(2), std::max(v1, v2));
        EXPECT_NE(s.contentVersion(1), s.contentVersion(2));
        EXPECT_EQ(s.pageCountCache, 1);
    });

    // Attributes of a bucket that vanished from the sidecar are still remembered.
    InkSidecar withWidth = sidecarWith({{4, one}});
    withWidth.readingAnchorWidths = {{"4", 50}};
    rebuild(caches, withWidth);
    rebuild(caches, sidecarWith({}));
    caches.withLock([](const Locked& s) { EXPECT_EQ(s.lastKnownAttributes.at(4).anchorWidth, 50); });
}

TEST(PageInkCaches, BucketAccessorsCopyOutWhatTheCachesHold) {
    PageInkCaches caches;
    const auto stroke = strokeAt(0);
    InkSidecar sidecar = sidecarWith({{1, drawingOf({stroke})}, {2, Drawing()}, {3, two}});
    sidecar.readingSpaces = {{"1", "text2"}};
    sidecar.strokeIDs = {{"1", {{strokeKey(stroke), "ID1"}}}};
    sidecar.blockIdentities = {{"1", richIdentity("b1")}};
    ReadingInkBasis onlyBasis = basis("written", at(1));
    onlyBasis.identity = richIdentity("from-basis");
    sidecar.readingBases = {{"6", onlyBasis}};
    rebuild(caches, sidecar);

    EXPECT_FALSE(caches.readingSpace(9));
    EXPECT_TRUE(caches.strokeIDs(9).empty());
    EXPECT_EQ(caches.readingSpace(1), ReadingInkSpace::textFixed);
    EXPECT_EQ(caches.strokeID(stroke, 1), "ID1");
    EXPECT_FALSE(caches.strokeID(strokeAt(50), 1));
    EXPECT_FALSE(caches.strokeID(stroke, 3)) << "a bucket without stroke ids";
    EXPECT_EQ(caches.exportedBlockIdentities().size(), 1u);
    EXPECT_FALSE(caches.exportedBlockIdentities().contains("6"));
    EXPECT_EQ(caches.exportedReadingSpaces(), (std::map<std::string, std::string>{{"1", "text2"}}));
    EXPECT_EQ(caches.exportedReadingBases().size(), 1u);
    EXPECT_TRUE(caches.exportedReadingBases().contains("6"));
    EXPECT_EQ(caches.blockIdentity(6)->blockID, "from-basis") << "the basis's identity when none is cached";
    EXPECT_EQ(caches.blockIdentity(1)->blockID, "b1");

    auto summaries = caches.inkedPageSummaries();
    ASSERT_EQ(summaries.size(), 2u) << "page 2's drawing has no strokes";
    EXPECT_EQ(summaries[0], (PageInkCaches::PageSummary{1, 1, {{0, 0, 0}}}));
    EXPECT_EQ(summaries[1].page, 3);
    EXPECT_EQ(summaries[1].strokeCount, 2u);
}

TEST(PageInkCaches, AttributesTakeTheGivenValueThenTheCacheThenWhatWasKnown) {
    PageInkCaches caches;
    caches.withLock([](Locked& s) {
        const auto cached = richIdentity("cached");
        // Only a space, first call: the cached identity, no width.
        s.blockIdentityCache[1] = cached;
        s.updateBucketAttributes(1, std::nullopt, ReadingInkSpace::row, std::nullopt);
        EXPECT_EQ(s.lastKnownAttributes.at(1), (BucketAttributes{cached, ReadingInkSpace::row, std::nullopt}));
        s.updateBucketAttributes(2, std::nullopt, ReadingInkSpace::row, std::nullopt);
        EXPECT_EQ(s.lastKnownAttributes.at(2), (BucketAttributes{std::nullopt, ReadingInkSpace::row, std::nullopt}));

        // Nothing given: the cached identity and space come in, the remembered width stays.
        s.lastKnownAttributes[3] = {std::nullopt, std::nullopt, 80.0};
        s.blockIdentityCache[3] = cached;
        s.readingSpaceCache[3] = ReadingInkSpace::textFixed;
        s.updateBucketAttributes(3, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(s.lastKnownAttributes.at(3), (BucketAttributes{cached, ReadingInkSpace::textFixed, 80.0}));

        // A given identity wins; later it stays only while the cache has none.
        const auto given = richIdentity("given");
        s.updateBucketAttributes(3, given, std::nullopt, 90.0);
        EXPECT_EQ(s.lastKnownAttributes.at(3).identity, given);
        EXPECT_EQ(s.lastKnownAttributes.at(3).anchorWidth, 90);
        s.updateBucketAttributes(3, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(s.lastKnownAttributes.at(3).identity, cached);
        s.blockIdentityCache.erase(3);
        s.updateBucketAttributes(3, given, std::nullopt, std::nullopt);
        s.updateBucketAttributes(3, std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(s.lastKnownAttributes.at(3).identity, given);
    });
}

TEST(PageInkCaches, ABucketIsSessionNativeOnlyAtTheContentVersionTheTablePlacedIt) {
    PageInkCaches caches;
    caches.withLock([](Locked& s) {
        s.noteSessionNativeBucket(4);
        EXPECT_TRUE(s.sessionNativeBuckets.empty()) << "no table";

        ReadingInkPlacementTable table;
        table.epochs = {{4, 0}, {5, 1}, {6, 2}};
        table.nativeOnly = {4, 5};
        s.placementTable = std::make_shared<const ReadingInkPlacementTable>(table);
        s.contentVersionByPage[6] = 2;
        for (std::int64_t bucket : {4, 5, 6, 7}) s.noteSessionNativeBucket(bucket);
        EXPECT_EQ(s.sessionNativeBuckets, (std::set<std::int64_t>{4}))
            << "5 was placed at version 1 but has none; 6 is not native only; 7 is not in the table";
        s.noteSessionNativeBucket(4);
        EXPECT_EQ(s.sessionNativeBuckets.size(), 1u);
    });
}

TEST(PageInkCaches, BucketCachesFollowASidecarForTheListedPagesOnly) {
    PageInkCaches caches;
    InkSidecar sidecar = sidecarWith({{1, one}, {2, one}, {3, one}});
    sidecar.tombstones = {{"2", at(5)}};
    sidecar.strokeIDs = {{"1", {{"k", "NEW"}}}, {"2", {{"k", "TWO"}}}};
    sidecar.readingBases = {{"2", basis("written", at(5))}};
    sidecar.readingAnchorWidths = {{"1", 70}};
    sidecar.strokeTombstones = {{"T", at(5)}};

    caches.withLock([&](Locked& s) {
        s.refreshBucketCaches({}, sidecar);
        EXPECT_EQ(s.strokeTombstoneCache, (std::set<std::string>{"T"})) << "an empty list still takes the tombstones";
        EXPECT_TRUE(s.lastKnownAttributes.empty());

        for (std::int64_t page : {1, 2, 3, 4}) {
            s.strokeIDCache[page] = {{"k", "OLD"}};
            s.blockIdentityCache[page] = richIdentity("old");
            s.readingBasisCache[page] = basis("adopted", at(1));
        }
        s.refreshBucketCaches({1, 2, 3}, sidecar);
        EXPECT_EQ(s.strokeIDCache.at(1), (InkSidecar::StrokeIDMap{{"k", "NEW"}}));
        EXPECT_EQ(s.blockIdentityCache.at(1).blockID, "old") << "no identity in the sidecar: the cached one stays";
        EXPECT_FALSE(s.readingBasisCache.contains(1));
        EXPECT_EQ(s.lastKnownAttributes.at(1).anchorWidth, 70);
        EXPECT_FALSE(s.strokeIDCache.contains(2)) << "tombstoned although its page is still there";
        EXPECT_FALSE(s.blockIdentityCache.contains(2));
        EXPECT_EQ(s.readingBasisCache.at(2).source.raw(), "written");
        EXPECT_FALSE(s.strokeIDCache.contains(3));
        EXPECT_EQ(s.lastKnownAttributes.at(3), (BucketAttributes{richIdentity("old"), std::nullopt, std::nullopt}))
            << "a live page without a width is still merged, with nothing given";
        EXPECT_FALSE(s.lastKnownAttributes.contains(2));
        EXPECT_EQ(s.strokeIDCache.at(4), (InkSidecar::StrokeIDMap{{"k", "OLD"}})) << "not listed";
    });
}

TEST(PageInkCaches, ReadersOnAnotherThreadSeeOneRebuildOrTheOther) {
    PageInkCaches caches;
    const InkSidecar a = sidecarWith({{1, one}, {2, one}});
    InkSidecar b = sidecarWith({{3, two}, {4, two}, {5, two}});
    b.blockIdentities = {{"3", richIdentity()}, {"4", richIdentity()}, {"5", richIdentity()}};
    rebuild(caches, a);

    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0}, reads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            auto summaries = caches.inkedPageSummaries();
            std::set<std::int64_t> pages;
            for (const auto& s : summaries) pages.insert(s.page);
            if (pages != std::set<std::int64_t>{1, 2} && pages != std::set<std::int64_t>{3, 4, 5}) ++mixed;
            for (const auto& [key, identity] : caches.exportedBlockIdentities())
                if (key != "3" && key != "4" && key != "5") ++mixed;
            caches.drawing(3);
            caches.currentReadingBasis(3);
            ++reads;
        }
    });
    for (int i = 0; i < 400 || reads.load() < 50; ++i) rebuild(caches, i % 2 ? a : b);
    stop = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
}

}  // namespace
}  // namespace quillar

#include "Platform/files/FileError.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "tests/ink/storage/InkStoreFixture.h"

namespace quillar::storefixture {
namespace {

using platform::FileError;
using platform::FileOperation;
using Apply = InkStore::PageApply;
using Variant = InkStore::Variant;

class SyncedPages : public InkStoreTest {
protected:
    // Page 2 drawn here, as a sync round would have read it.
    InkSidecar withLocalPage(InkStore& store) { return savePage(store, 2, one).sidecar; }

    InkStore::SyncedPage synced(const InkSidecar& expected, const Drawing& drawing) {
        return {.drawing = drawing, .page = 2, .expected = expected, .fileId = "F", .pdfURL = pdf,
                .action = InkHistoryAction::replacedFromCloud, .pageTime = at(1690000000),
                .appliedTime = at(1700000900)};
    }
    // The manifest cannot be written and the page file cannot be put back (every later write and rename fails).
    void failManifestAndPutBack(const char* pageFile) {
        files->failEvery(FileOperation::write, "manifest.json");
        files->failCall(FileOperation::write, 2, test::FaultyFileManager::named(pageFile), 0);
        files->failCall(FileOperation::replace, 1, {}, 0);
    }
};

TEST_F(SyncedPages, RefusesAPageThatChangedSinceTheRoundLookedAtIt) {
    auto store = makeStore();
    const InkSidecar local = withLocalPage(*store);

    InkSidecar gained = local;  // the round saw no page 2
    gained.pages.erase("2");
    gained.strokeIDs.erase("2");
    InkSidecar otherBytes = local;  // same time, other bytes
    otherBytes.pages["2"].drawingData = two.encode();
    InkSidecar otherTombstone = local;
    otherTombstone.tombstones["2"] = at(1600000000);
    InkSidecar otherIDs = local;
    otherIDs.strokeIDs["2"].begin()->second = "SOMEONE-ELSE";

    const int writes = files->calls(FileOperation::write);
    for (const auto& expected : {gained, otherBytes, otherTombstone, otherIDs})
        EXPECT_EQ(store->applyRemotePages(synced(expected, two)), Apply::refused);

    // A stroke erased here never comes back, even onto an unchanged page.
    savePage(*store, 7, one);
    auto erased = savePage(*store, 7, Drawing()).sidecar;
    const std::string erasedID = erased.strokeTombstones.begin()->first;
    auto page = synced(store->load("F", pdf), two);
    page.strokeIDs = {{strokeKey(two.strokes()[0]), erasedID}};
    EXPECT_EQ(store->applyRemotePages(page), Apply::refused);

    EXPECT_EQ(store->load("F", pdf).pages.at("2").drawingData, one.encode());
    EXPECT_EQ(files->calls(FileOperation::write), writes + 3) << "only the two saves of page 7 wrote";
}

TEST_F(SyncedPages, AppliesThePageWithItsTimesAndACloudHistoryEntry) {
    auto store = makeStore();
    const InkSidecar local = withLocalPage(*store);
    clock->advance(std::chrono::seconds(30));
    ASSERT_EQ(store->applyRemotePages(synced(local, two)), Apply::applied);

    auto applied = makeStore()->load("F", pdf);
    EXPECT_EQ(applied.pages.at("2").updatedAt, at(1690000000));
    EXPECT_EQ(applied.pages.at("2").drawingData, two.encode());
    EXPECT_EQ(applied.sidecarAppliedAt.at("2"), at(1700000900));
    EXPECT_EQ(applied.history.front().action, InkHistoryAction::replacedFromCloud);
    EXPECT_EQ(applied.history.front().actorLabel, "iCloud");
    EXPECT_EQ(applied.history.front().at, clock->now()) << "the time of applying, not the page's";
    EXPECT_EQ(read(packageOf() / "2.pkdrawing.previous"), one.encode());

    // An empty drawing erases the page at the page time.
    ASSERT_EQ(store->applyRemotePages(synced(store->load("F", pdf), Drawing())), Apply::applied);
    auto erased = store->load("F", pdf);
    EXPECT_FALSE(erased.pages.contains("2"));
    EXPECT_EQ(erased.tombstones.at("2"), at(1690000000));
    EXPECT_EQ(erased.history.front().actorLabel, "iCloud");
    EXPECT_FALSE(fs::exists(packageOf() / "2.pkdrawing"));
    EXPECT_EQ(read(packageOf() / "2.pkdrawing.previous"), two.encode());
}

TEST_F(SyncedPages, AFailedWritePutsEverythingBackOrReportsThePageAsPending) {
    auto store = makeStore();
    const InkSidecar local = withLocalPage(*store);

    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("manifest.json"));
    EXPECT_THROW(store->applyRemotePages(synced(local, two)), FileError);
    EXPECT_EQ(store->load("F", pdf), local);
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), one.encode());
    EXPECT_TRUE(store->owedPages(packageOf()).empty());

    failManifestAndPutBack("2.pkdrawing");
    EXPECT_EQ(store->applyRemotePages(synced(local, two)), Apply::appliedDiskPending);
    EXPECT_EQ(store->load("F", pdf).pages.at("2").drawingData, two.encode());
    EXPECT_EQ(store->owedPages(packageOf()), (std::set<std::int64_t>{2}));
    EXPECT_EQ(loggedLines("[ink] ! page file not put back in F.lexomir-ink · p2 · injected write failure"), 1);

    files->clearFailures();
    savePage(*store, 5, three);
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), two.encode());
    EXPECT_EQ(manifestOnDisk(packageOf()).pages.at("2").updatedAt, at(1690000000));
}

class RestoredPages : public InkStoreTest {
protected:
    InkStore::RestoredPage restored(TimePoint time, std::string data, std::int64_t page = 2) {
        return {.fileId = "F", .pdfURL = pdf, .documentId = "DOC", .page = page, .data = std::move(data),
                .updatedAt = time};
    }
    // The paper holds page 2 at `pageTime` and a tombstone for page 3.
    std::shared_ptr<InkStore> storeWithPages(Variant variant = Variant::pdf) {
        auto store = makeStore(variant);
        InkSidecar sidecar("F", std::string("MINE"), at(1700000000));
        sidecar.pages["2"] = {pageTime, one.encode()};
        sidecar.tombstones["3"] = pageTime;
        store->replaceSidecar(sidecar, pdf);
        return store;
    }
    const TimePoint pageTime = at(1700000000);
};

TEST_F(RestoredPages, TakesOnlyPagesStrictlyNewerThanTheLocalActivity) {
    auto store = storeWithPages();
    const auto before = store->load("F", pdf);
    EXPECT_EQ(store->mergeRestoredPages(restored(pageTime, two.encode())), Apply::refused);
    EXPECT_EQ(store->load("F", pdf), before);

    auto page = restored(pageTime + std::chrono::seconds(1), two.encode());
    page.strokeIds = std::vector<std::string>{"ID-FROM-BACKUP", ""};
    ASSERT_EQ(store->mergeRestoredPages(page), Apply::applied);
    auto after = makeStore()->load("F", pdf);
    EXPECT_EQ(after.pages.at("2").drawingData, two.encode());
    EXPECT_EQ(after.history.front().action, InkHistoryAction::replacedFromCloud);
    EXPECT_EQ(after.history.front().actorLabel, "iCloud");
    EXPECT_EQ(after.strokeIDs.at("2").at(strokeKey(two.strokes()[0])), "ID-FROM-BACKUP");
    EXPECT_EQ(after.strokeIDs.at("2").at(strokeKey(two.strokes()[1])), deterministicStrokeID(two.strokes()[1], "2"));
    EXPECT_EQ(after.documentId, "MINE") << "a sidecar keeps its document id";
    EXPECT_TRUE(after.readingSpaces.empty()) << "the pdf variant has no spaces";
    EXPECT_EQ(read(packageOf() / "2.pkdrawing.previous"), one.encode());

    ASSERT_EQ(store->mergeRestoredPages(restored(pageTime + std::chrono::seconds(1), three.encode(), 3)),
              Apply::applied);
    auto added = store->load("F", pdf);
    EXPECT_FALSE(added.tombstones.contains("3"));
    EXPECT_EQ(added.history.front().action, InkHistoryAction::addedFromCloud);

    auto junk = restored(pageTime + std::chrono::seconds(5), "not a drawing", 8);
    ASSERT_EQ(store->mergeRestoredPages(junk), Apply::applied);
    EXPECT_EQ(read(packageOf() / "8.pkdrawing"), "not a drawing");
    EXPECT_FALSE(store->load("F", pdf).strokeIDs.contains("8"));
}

TEST_F(RestoredPages, SetsTheSpaceOfReadingBuckets) {
    auto store = storeWithPages(Variant::reading);
    const Drawing offset = drawingOf({strokeThrough({{3100, 5}, {3120, 10}})});
    struct Case {
        std::int64_t bucket;
        Drawing drawing;
        std::optional<ReadingInkSpace> space;
        std::optional<std::string> expected;
    } cases[] = {
        {10, offset, std::nullopt, "text2"},
        {11, one, std::nullopt, std::nullopt},
        {12, one, ReadingInkSpace::row, "row"},
        {13, one, ReadingInkSpace::textScaled, "text3"},
    };
    for (const auto& c : cases) {
        auto page = restored(pageTime + std::chrono::seconds(1), c.drawing.encode(), c.bucket);
        page.readingSpace = c.space;
        ASSERT_EQ(store->mergeRestoredPages(page), Apply::applied);
        auto sidecar = store->load("F", pdf);
        auto found = sidecar.readingSpaces.find(std::to_string(c.bucket));
        EXPECT_EQ(found == sidecar.readingSpaces.end() ? std::nullopt : std::optional(found->second), c.expected)
            << c.bucket;
    }
    // A bucket restored without a space and without offset strokes loses the space it had.
    auto page = restored(pageTime + std::chrono::seconds(2), one.encode(), 10);
    ASSERT_EQ(store->mergeRestoredPages(page), Apply::applied);
    EXPECT_FALSE(store->load("F", pdf).readingSpaces.contains("10"));
}

TEST_F(RestoredPages, KeepsTheHistoryAtTwoHundredAndTakesADocumentIdOnlyWhenMissing) {
    auto store = makeStore();
    InkSidecar full("F", std::nullopt, at(1700000000));
    for (int i = 0; i < 200; ++i)
        full.history.push_back(InkHistoryEntry::make(at(1600000000 - i), InkHistoryAction::drew, i, "old"));
    store->replaceSidecar(full, pdf);
    ASSERT_EQ(store->mergeRestoredPages(restored(at(1700000500), one.encode())), Apply::applied);
    auto after = store->load("F", pdf);
    ASSERT_EQ(after.history.size(), 200u);
    EXPECT_EQ(after.history.front().actorLabel, "iCloud");
    EXPECT_EQ(after.history.back().id, full.history[198].id);
    EXPECT_EQ(after.documentId, "DOC");
}

TEST_F(RestoredPages, AFailedWritePutsThePageBackOrReportsItAsPending) {
    auto store = storeWithPages();
    const auto before = store->load("F", pdf);
    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("manifest.json"));
    EXPECT_THROW(store->mergeRestoredPages(restored(pageTime + std::chrono::seconds(1), two.encode())), FileError);
    EXPECT_EQ(store->load("F", pdf), before);
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), one.encode());

    files->failEvery(FileOperation::write, "manifest.json");
    files->failCall(FileOperation::write, 2, test::FaultyFileManager::named("2.pkdrawing"), 0);
    files->failCall(FileOperation::replace, 1, {}, 0);
    EXPECT_EQ(store->mergeRestoredPages(restored(pageTime + std::chrono::seconds(1), two.encode())),
              Apply::appliedDiskPending);
    EXPECT_EQ(store->load("F", pdf).pages.at("2").drawingData, two.encode());
    EXPECT_EQ(store->owedPages(packageOf()), (std::set<std::int64_t>{2}));
    EXPECT_EQ(loggedLines("[ink] ! page file not put back in F.lexomir-ink · p2 · "), 1);
}

}  // namespace
}  // namespace quillar::storefixture

// The reading-ink bookkeeping of the page ink document: bucket numbers and content keys, the placement refresh
// (with a fake builder on a manual main queue), the strokes drawn on a row, stale structure tables and the replay
// line, written bases, and the page exchange with backups and previous generations.
#include <gtest/gtest.h>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/ink/placement/InkNeutralStroke.h"
#include "Quillar/ink/placement/RGBAHexString.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"
#include "Quillar/ink/reading/ReadingInkTextWindow.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/ink/models/PageInkDocumentWorld.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Table = ReadingInkPlacementTable;

TEST(ReadingInkValues, BucketNumbersContentKeysAndColourTexts) {
    EXPECT_EQ(readingInkBucketNumber(""), 0x4bf29ce484222325);
    EXPECT_EQ(readingInkBucketNumber("a"), std::int64_t(fnv1a64(std::string_view("a")) & 0x7FFFFFFFFFFFFFFFull));
    EXPECT_EQ(readingRowBuckets("r")[1], readingInkBucketNumber(std::string("r\x1f") + "2"));

    InkNeutralStroke neutral{.color = "#000000ff", .width = 2, .points = {{1.234, 5.678}, {1.5, 2.25}}};
    EXPECT_EQ(neutral.contentKey(), "pen|#000000ff|200|123,568;150,225;");

    EXPECT_EQ(rgbaHexString({1, 0.5f, 0, 1}), "#ff8000ff");
    EXPECT_EQ(rgbaHexString({2, -1, 0.002f, 0}), "#ff000100");

    const Stroke pointless({InkType::marker, {0, 0, 0, 1}}, StrokePath({}, 0));
    EXPECT_EQ(InkNeutralStroke::of(pointless).contentKey(), "marker|#000000ff|200|")
        << "a stroke without points counts width 2";
}

// A document world whose worker runs jobs in any order the test picks.
class ReadingInkTest : public PageInkDocumentTest {
protected:
    ~ReadingInkTest() override {
        ReadingInkPlacementBuilder::install({});
        ReadingCardFrame::install({});
        InkPlacementResolver::install({});
        PageInkDocument::setReplayFunction({});
    }

    std::unique_ptr<PageInkDocument> readingDocument() {
        store = std::make_shared<ScriptedInkStore>(InkStore::Variant::reading);
        return std::make_unique<PageInkDocument>(
            "F", std::nullopt, "D", InkStore::Variant::reading,
            PageInkDocument::Services{.store = store,
                                      .executor = [this](std::function<void()> job) { jobs.push_back(std::move(job)); },
                                      .clock = clock});
    }
    void runJob(std::size_t i) {
        auto job = std::move(jobs.at(i));
        job();
        queue->runPending();
    }
    static void put(PageInkDocument& d, PageInkDocument::Page bucket, const Drawing& drawing,
                    std::optional<ReadingInkBasis> basis = std::nullopt) {
        d.caches()->withLock([&](PageInkDocument::Locked& s) {
            s.drawingCache[bucket] = drawing;
            s.renewContentVersion(bucket);
            if (basis) s.readingBasisCache[bucket] = *basis;
        });
    }
    static ReadingInkBasis figureBasis(std::optional<std::string> kind) {
        ReadingInkBasis b;
        b.source = ReadingInkBasis::Source::written();
        b.kind = std::move(kind);
        b.region = std::vector<double>{1, 2, 3, 4};
        b.page = 0;
        b.estimator = 12;
        return b;
    }

    std::vector<std::function<void()>> jobs;
};

TEST_F(ReadingInkTest, TheLastRefreshBegunInstallsAndEqualTablesLeaveTheRevision) {
    std::atomic<int> builds = 0;
    ReadingInkPlacementBuilder::install([&](const ReadingInkPlacementBuilder::Input& input) {
        Table t;
        t.drawnCount = ++builds;
        for (const auto& [bucket, snapshot] : input.snapshots) t.epochs[bucket] = snapshot.epoch;
        return std::optional(t);
    });
    auto d = readingDocument();
    put(*d, 5, one);
    put(*d, 6, drawingOf({}));  // no strokes: no snapshot
    EXPECT_EQ(d->bucketSnapshots().snapshots.size(), 1u);

    std::vector<std::shared_ptr<const Table>> installed;
    auto record = [&](std::shared_ptr<const Table> t) { installed.push_back(t); };
    d->refreshPlacementTable(nullptr, {}, "F", {}, record);
    d->refreshPlacementTable(nullptr, {}, "F", {}, record);
    runJob(1);  // the second finishes first and installs
    runJob(0);  // the first finishes last: dropped
    ASSERT_EQ(installed.size(), 2u);
    ASSERT_TRUE(installed[0]);
    EXPECT_FALSE(installed[1]);
    EXPECT_EQ(d->caches()->withLock([](auto& s) { return s.placementTable->drawnCount; }), 1)
        << "the table of the second refresh (built first) stays";
    EXPECT_EQ(d->placementRevision(), 1u);

    // Same placements, epochs and rows key: installed, but observers are not told.
    d->refreshPlacementTable(nullptr, {}, "F", {}, record);
    runJob(2);
    EXPECT_EQ(d->placementRevision(), 1u);
    EXPECT_EQ(d->caches()->withLock([](auto& s) { return s.placementTable->drawnCount; }), 3);

    // Rebinding while a build runs drops its table.
    d->refreshPlacementTable(nullptr, {}, "F", {}, record);
    d->bind("G", std::nullopt, "D2");
    runJob(3);
    EXPECT_FALSE(installed.back());
    EXPECT_FALSE(d->caches()->withLock([](auto& s) { return bool(s.placementTable); }));
}

TEST_F(ReadingInkTest, ColumnsOfNoWidthAreIgnoredAndFigureRowsNeedAFirstHandNonEquationBasis) {
    int layouts = 0;
    ReadingCardFrame::install({[&](const ReadingInkBasis&, double, double) {
                                   ++layouts;
                                   return std::optional(ReadingCardFrame::Frame{});
                               },
                               [](const ReadingCardFrame::Frame&, const std::optional<Rect>& box, double width) {
                                   ReadingCardFrame::FigureRow row;
                                   row.rowWidth = width;
                                   row.padding = box ? box->size.width : -1;
                                   return std::optional(row);
                               }});
    auto pdf = makeDocument();
    auto d = readingDocument();
    for (double width : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
        pdf->setReadingColumn({}, width, 1);
        d->setReadingColumn({}, width, 1);
        EXPECT_FALSE(d->readingColumn()) << width;
    }
    pdf->setReadingColumn({}, 300, 1);
    EXPECT_FALSE(pdf->readingColumn()) << "the pdf variant keeps no column";

    put(*d, 1, one, figureBasis(std::nullopt));
    put(*d, 2, one, figureBasis("equation"));
    d->setReadingColumn({{0, Rect(0, 0, 612, 792)}}, 300, 1);
    auto snapshots = d->enrichStaleSnapshots(d->bucketSnapshots()).snapshots;
    ASSERT_TRUE(snapshots.at(1).storedFigureRow);
    EXPECT_EQ(snapshots.at(1).storedFigureRow->rowWidth, 300);
    EXPECT_EQ(snapshots.at(1).storedFigureRow->padding, 612) << "the page box of the basis's page";
    EXPECT_FALSE(snapshots.at(2).storedFigureRow) << "an equation gets no figure row";

    // A column change refreshes only while some basis or memo needs figure rows.
    d->setPlacementDocument(PageInkDocument::PlacementDocument{nullptr, {}, "F", {}});
    d->setReadingColumn({}, 310, 1);
    EXPECT_TRUE(d->placementRefreshTask()) << "a figure basis: refresh due";
    auto plain = readingDocument();
    plain->setPlacementDocument(PageInkDocument::PlacementDocument{nullptr, {}, "F", {}});
    put(*plain, 2, one, figureBasis("equation"));
    plain->setReadingColumn({}, 310, 1);
    EXPECT_FALSE(plain->placementRefreshTask());
}

TEST_F(ReadingInkTest, TheDebouncedRefreshWaitsAQuarterSecondAndUsesTheStoredDocument) {
    int builds = 0;
    ReadingInkPlacementBuilder::install([&](const ReadingInkPlacementBuilder::Input&) {
        ++builds;
        Table t;
        t.epochs[1] = 9;
        return std::optional(t);
    });
    auto d = readingDocument();
    d->setPlacementDocument(PageInkDocument::PlacementDocument{nullptr, {}, "F", {}});
    d->schedulePlacementRefresh();
    queue->runPending();
    queue->advance(249ms);
    EXPECT_TRUE(jobs.empty());
    d->schedulePlacementRefresh();  // cancels the first
    queue->runPending();
    queue->advance(250ms);
    ASSERT_EQ(jobs.size(), 1u);
    runJob(0);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(d->placementRevision(), 1u);
}

TEST_F(ReadingInkTest, DrawnStrokesOfARow) {
    const std::string rowId = "blk";
    const auto [primary, secondary] = readingRowBuckets(rowId);
    const Stroke a = strokeAt(0), b = strokeAt(100);

    {  // basis text differs: nothing natively
        auto d = readingDocument();
        ReadingInkBasis basis;
        basis.source = ReadingInkBasis::Source::written();
        basis.text = "old text";
        put(*d, primary, drawingOf({a}), basis);
        EXPECT_TRUE(d->drawnStrokes(rowId, std::string("new text")).empty());
        EXPECT_EQ(d->drawnStrokes(rowId, std::string("old text")).size(), 1u);
    }
    {  // a split block with a long neighbour is never native
        auto d = readingDocument();
        put(*d, primary, drawingOf({a}));
        d->caches()->withLock([&](auto& s) {
            BlockInkIdentity identity;
            identity.blockID = "b#2";
            identity.nextLongBlockID = "c";
            s.blockIdentityCache[primary] = identity;
        });
        EXPECT_TRUE(d->drawnStrokes(rowId, std::nullopt).empty());
    }
    {  // a tombstoned id is never drawn, even when the bucket is native-only
        auto d = readingDocument();
        put(*d, secondary, drawingOf({a, b}));
        d->caches()->withLock([&](auto& s) {
            s.strokeIDCache[secondary] = {{strokeKey(a), "ID-A"}, {strokeKey(b), "ID-B"}};
            s.strokeTombstoneCache = {"ID-A"};
            auto table = std::make_shared<Table>();
            table->epochs[secondary] = s.contentVersion(secondary) + 7;  // built from an older version
            table->nativeOnly = {secondary};
            s.placementTable = table;
        });
        auto drawn = d->drawnStrokes(rowId, std::nullopt);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].stroke, b);
        EXPECT_EQ(drawn[0].bucket, secondary);
        // At the bucket's current version the table covers it.
        d->caches()->withLock([&](auto& s) {
            auto table = std::make_shared<Table>(*s.placementTable);
            table->epochs[secondary] = s.contentVersion(secondary);
            s.placementTable = table;
        });
        EXPECT_TRUE(d->drawnStrokes(rowId, std::nullopt).empty());
    }
    {  // offset-space strokes without a recorded space are textFixed; placed strokes come first
        auto d = readingDocument();
        const Stroke offset = strokeThrough({{3000, 0}, {3010, 5}});
        put(*d, primary, drawingOf({offset}));
        put(*d, 77, drawingOf({b, offset}));
        InkPlacementResolver::install({{}, [](const InkPlacementResolver::Placement&, const Stroke& s) {
                                           return std::optional(s);
                                       }, {}});
        d->caches()->withLock([&](auto& s) {
            auto table = std::make_shared<Table>();
            InkPlacementResolver::Placement p{InkPlacementResolver::Placement::Kind::row, rowId};
            table->drawn[rowId] = {{77, 1, "", 0, p}, {77, 9, "", 0, p}};  // index 9 is out of range
            table->epochs[77] = s.contentVersion(77);
            s.placementTable = table;
        });
        auto drawn = d->drawnStrokes(rowId, std::nullopt);
        ASSERT_EQ(drawn.size(), 1u) << "the native copy with the same content as a placed stroke is skipped";
        EXPECT_EQ(drawn[0].bucket, 77);
        EXPECT_EQ(drawn[0].space, ReadingInkSpace::textFixed);
        EXPECT_TRUE(drawn[0].placement);
    }
}

TEST_F(ReadingInkTest, StaleTablesShippedBlocksAndTheReplayLine) {
    using Store = StaleStructureStore;
    auto table = [](std::int64_t estimator, std::string id, std::string text) {
        Store::Table t;
        t.contentSha1 = std::string(40, 'a');
        t.estimatorVersion = estimator;
        Store::Table::Block block;
        block.id = std::move(id);
        block.text = std::move(text);
        block.lineMap = std::vector<Store::Table::Line>{{3, 40, 5, 0}};
        t.blocks.push_back(block);
        return t;
    };
    auto blocks = PageInkDocument::shippedBlocksFrom({table(12, "x", "new"), table(11, "b", "first"),
                                                      table(10, "b", "second")});
    EXPECT_FALSE(blocks.count("x")) << "estimator 12 ships nothing";
    ASSERT_TRUE(blocks.count("b"));
    EXPECT_EQ(blocks["b"].text, "first");
    EXPECT_EQ(blocks["b"].lines, (std::vector<ShippedLine>{{3, 40}}));

    // A meta record and one kept zlib table of its content hash.
    PDFFileStore::Meta meta;
    meta.fileId = "F";
    meta.contentSha1 = std::string(40, 'a');
    PDFFileStore::writeMeta(meta);
    const auto folder = AccountDataRoot::activeRoot() / "ast-stale";
    std::filesystem::create_directories(folder);
    Store::keep(table(11, "b", "first"), folder);
    platform::writeFileAtomically(folder / (std::string(40, 'a') + ".e9.json.z"), "not zlib");
    auto tables = PageInkDocument::loadStaleTables("F");
    ASSERT_EQ(tables.size(), 1u) << "the unreadable file is skipped";
    EXPECT_EQ(tables[0].blocks[0].id, "b");
    EXPECT_TRUE(PageInkDocument::loadStaleTables("../F").empty()) << "only safe ids reach the file store";

    PageInkDocument::setReplayFunction([&](auto&, const std::string& sha, auto&, auto&, TimePoint) {
        EXPECT_EQ(sha, std::string(40, 'a'));
        clock->advance(1234567us);
        return Store::ReplayResult::kept(12, 3400, false);
    });
    auto replay = PageInkDocument::replayStaleStructure("F", std::filesystem::path("/x.pdf"), *clock);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->logLine, "replay kept blocks=12 bytes=3400 wasThere=false ms=1234");
    EXPECT_EQ(replay->tables.size(), 1u);
    EXPECT_FALSE(PageInkDocument::replayStaleStructure("F", std::nullopt, *clock));

    const std::string longError(100, 'e');
    EXPECT_EQ(PageInkDocument::replayLogLine(Store::ReplayResult::failed(longError), 5),
              "replay failed: " + std::string(72, 'e') + " ms=5");
    EXPECT_EQ(PageInkDocument::replayLogLine(Store::ReplayResult::of(Store::ReplayResult::Kind::noStructure), 0),
              "replay noStructure ms=0");
    EXPECT_EQ(PageInkDocument::replayLogLine(Store::ReplayResult::of(Store::ReplayResult::Kind::unreadable), 2),
              "replay unreadable ms=2");
    EXPECT_EQ(PageInkDocument::replayLogLine(Store::ReplayResult::recorded("kept"), 2), std::nullopt);
}

TEST_F(ReadingInkTest, WrittenBasesFromSidecarsAndTheirUniquenessCheck) {
    auto d = readingDocument();
    InkSidecar sidecar("F", "D", at(1));
    ReadingInkBasis checked;
    checked.source = ReadingInkBasis::Source::written();
    checked.uniqueChecked = true;
    sidecar.readingBases = {{"+7", checked}, {"7a", checked}};
    d->caches()->withLock([&](auto& s) { PageInkDocument::readBasesFromSidecar(s, sidecar); });
    EXPECT_EQ(d->caches()->withLock([](auto& s) { return s.readingBasisCache.size(); }), 1u);
    EXPECT_TRUE(d->caches()->readingBasis(7));

    std::int64_t counter = 0;
    sidecar.readingBases = {{"8", checked}};
    d->caches()->withLock([&](auto& s) { PageInkDocument::adoptSidecarBases(s, {7, 8}, sidecar, counter); });
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(d->caches()->readingBasis(7)) << "absent in the sidecar, absent here";

    ReadingInkBasis written;
    written.source = ReadingInkBasis::Source::written();
    written.retained = ReadingInkBasis::Retained{};
    written.text = "twice";
    auto marked = PageInkDocument::markWrittenBasesChecked({{3, written}}, {"twice", "a twice"}, at(5));
    ASSERT_TRUE(marked.count(3));
    EXPECT_EQ(marked[3].ambiguous, (std::vector<std::vector<std::int64_t>>{{0, 5}}));
    EXPECT_TRUE(marked[3].uniqueChecked);
    EXPECT_EQ(marked[3].capturedAt, at(5));
    EXPECT_FALSE(marked[3].retained);
}

TEST_F(ReadingInkTest, PageExchangeWithBackupsAndPreviousGenerations) {
    auto d = readingDocument();
    InkSidecar sidecar("F", "D", at(1));
    sidecar.pages["1"] = {at(10), one.encode()};
    sidecar.readingSpaces["1"] = "text3";
    sidecar.tombstones["2"] = at(20);
    clock->set(at(99));
    auto pages = d->backupPages({1, 2, 3}, sidecar);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].readingSpace, ReadingInkSpace::textScaled);
    EXPECT_EQ(pages[1].drawingData, Drawing().encode());
    EXPECT_EQ(pages[1].updatedAt, at(20)) << "a tombstoned page goes empty with its date";
    EXPECT_EQ(pages[2].updatedAt, at(99));

    // A commit prepared before the install is stale after it; a page drawn after the snapshot is left alone.
    auto snapshot = d->caches()->epochSnapshot().first;
    auto prepared = d->prepareChange(4, two);
    auto later = d->caches()->epochSnapshot().first;
    std::vector<std::pair<RemoteInkPage, Drawing>> restored = {{RemoteInkPage{4, three.encode()}, three},
                                                               {RemoteInkPage{5, one.encode()}, one}};
    auto applied = d->caches()->withLock(
        [&](auto& s) { return PageInkDocument::applyRestoredPages(s, InkStore::Variant::reading, restored, snapshot); });
    EXPECT_EQ(applied.pages, (std::vector<PageInkDocument::Page>{5}));
    EXPECT_TRUE(applied.presenceChanged);
    EXPECT_EQ(d->drawing(4), two);
    applied = d->caches()->withLock(
        [&](auto& s) { return PageInkDocument::applyRestoredPages(s, InkStore::Variant::reading, restored, later); });
    EXPECT_EQ(applied.pages, (std::vector<PageInkDocument::Page>{4})) << "page 5's epoch moved with its install";
    EXPECT_EQ(d->drawing(4), three);
    EXPECT_FALSE(d->isCurrentWrite(prepared.epoch, 4)) << "the old drawing cannot be saved over the install";

    // Previous generations.
    std::optional<bool> result;
    d->restorePreviousPage(6, [&](bool ok) { result = ok; });
    runJob(0);
    EXPECT_EQ(result, false) << "no previous generation";
    const auto package = store->packageURL("F", std::nullopt);
    std::filesystem::create_directories(package);
    platform::writeFileAtomically(package / "6.pkdrawing.previous", one.encode());
    result.reset();
    d->restorePreviousPage(6, [&](bool ok) { result = ok; });
    runJob(1);
    EXPECT_EQ(result, true);
    EXPECT_EQ(d->drawing(6), one);

    std::weak_ptr<PageInkCaches> gone;
    EXPECT_TRUE(PageInkDocument::inkedPagesTaskBody(gone).empty());
    EXPECT_FALSE(PageInkDocument::inkedPagesTaskBody(d->caches()).empty());
}

}  // namespace
}  // namespace quillar::test

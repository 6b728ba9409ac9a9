// The placement table a settlement asks for: reusing or building the placement document of the layout.
#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"
#include "tests/ink/models/PageInkDocumentWorld.h"

namespace quillar::test {
namespace {

using Variant = InkStore::Variant;

class PlacementTableTest : public PageInkDocumentTest {
protected:
    PlacementTableTest() {
        ReadingModeIndex::Accessors accessors;
        accessors.lineJoinBasis = [this](const void*, const ReadingBlock& row) -> std::optional<LineJoinBasis> {
            basisCalls.push_back(row.id);
            return LineJoinBasis::identity(utf16(row.text.value_or("")));
        };
        ReadingModeIndex::install(accessors);
        InkPlacementResolver::installMakeDocument(
            [this](const std::vector<ReadingBlock>& rows, const std::shared_ptr<const void>&,
                   const std::map<std::string, LineJoinBasis>& bases) -> std::optional<InkPlacementResolver::Document> {
                ++builds;
                builtRows = rows.size();
                builtBases = bases.size();
                if (duringBuild) duringBuild();
                return InkPlacementResolver::Document{};
            });
    }
    ~PlacementTableTest() override {
        ReadingModeIndex::install({});
        InkPlacementResolver::installMakeDocument({});
    }

    static std::vector<ReadingBlock> rows(std::size_t count) {
        std::vector<ReadingBlock> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            ReadingBlock row;
            row.id = "r" + std::to_string(i);
            row.text = "row " + std::to_string(i);
            blocks.push_back(row);
        }
        return blocks;
    }
    ReadingModeIndex::Prepared prepared(std::int64_t blockCount = 3) {
        ReadingModeIndex::Prepared index;
        index.documentSignature = ReadingModeIndex::DocumentSignature{"F", blockCount, at(100), blockCount};
        index.prepareGeneration = [this] { return generation; };
        index.documentTexts = {"row 0"};
        return index;
    }

    std::vector<std::string> basisCalls;
    int builds = 0;
    std::size_t builtRows = 0;
    std::size_t builtBases = 0;
    std::uint64_t generation = 1;
    std::function<void()> duringBuild;
};

TEST_F(PlacementTableTest, NoSignatureGivesNoTableAndLeavesThePlacementDocument) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    ReadingModeIndex::Prepared index = prepared();
    index.documentSignature.reset();
    bool answered = false;
    document->settledPlacementTable(rows(3), index, [&](auto table) { answered = !table; });
    drain();
    EXPECT_TRUE(answered);
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(document->placementDocument());
}

TEST_F(PlacementTableTest, TheSameLayoutBuildsThePlacementDocumentOnce) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    document->settledPlacementTable(rows(3), prepared(), {});
    drain();
    ASSERT_TRUE(document->placementDocument());
    EXPECT_EQ(document->placementDocument()->fileId, "F");
    EXPECT_EQ(document->placementDocument()->texts, std::vector<std::string>{"row 0"});
    document->settledPlacementTable(rows(3), prepared(), {});
    drain();
    EXPECT_EQ(builds, 1);
    document->settledPlacementTable(rows(4), prepared(4), {});
    drain();
    EXPECT_EQ(builds, 2) << "another layout";
}

TEST_F(PlacementTableTest, RowsAreGatheredInSlicesOf256AndCardRowsGiveNoBasis) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    auto blocks = rows(600);
    blocks[1].kind = ReadingBlockKind::figure;
    blocks[2].kind = ReadingBlockKind::displayEquation;
    blocks[3].kind = ReadingBlockKind::table;
    blocks[4].kind = ReadingBlockKind::translation;
    blocks[5].id = "r0";  // a later row of the same id replaces the earlier basis
    document->settledPlacementTable(blocks, prepared(600), {});
    EXPECT_EQ(basisCalls.size(), 256u - 4u) << "the first slice runs at once";
    EXPECT_EQ(queue->runPending(), 2) << "the rest is re-posted twice, after rows 256 and 512";
    EXPECT_EQ(basisCalls.size(), 596u);
    drain();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(builtRows, 600u);
    EXPECT_EQ(builtBases, 595u);
}

TEST_F(PlacementTableTest, AnIndexPreparedAgainDuringTheBuildGivesNothingAndKeepsTheStoredDocument) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    duringBuild = [&] { generation = 2; };
    bool answered = false;
    document->settledPlacementTable(rows(3), prepared(), [&](auto table) { answered = !table; });
    drain();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(document->placementDocument());

    duringBuild = [&] { document->bind("G", std::nullopt, "D2"); };
    document->settledPlacementTable(rows(3), prepared(), {});
    drain();
    EXPECT_FALSE(document->placementDocument()) << "rebound during the build";
}

TEST_F(PlacementTableTest, WithoutAPlacementEngineThereIsNoPlacementDocument) {
    InkPlacementResolver::installMakeDocument({});
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    bool answered = false;
    document->settledPlacementTable(rows(3), prepared(), [&](auto table) { answered = !table; });
    drain();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(document->placementDocument());
}

TEST_F(PlacementTableTest, AChangedSignatureDropsThePlacement) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    document->settledPlacementTable(rows(3), prepared(), {});
    drain();
    ASSERT_TRUE(document->placementDocument());
    document->checkPlacementSignature(std::nullopt);
    document->checkPlacementSignature(prepared().documentSignature);
    EXPECT_TRUE(document->placementDocument()) << "no signature, or the same one: kept";
    document->checkPlacementSignature(prepared(4).documentSignature);
    EXPECT_FALSE(document->placementDocument());

    // Without a placement document the table's rows key is the known signature.
    document->caches()->withLock([&](PageInkCaches::Locked& s) {
        ReadingInkPlacementTable table;
        table.rowsKey = prepared().documentSignature;
        s.placementTable = std::make_shared<const ReadingInkPlacementTable>(table);
    });
    document->checkPlacementSignature(prepared(4).documentSignature);
    EXPECT_FALSE(document->caches()->withLock([](const PageInkCaches::Locked& s) { return bool(s.placementTable); }));
}

TEST_F(PlacementTableTest, OlderReadingInkIsCarriedToTheRowsOfItsContentAndReloaded) {
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    ReadingBlock row;
    row.id = "r1";
    row.sourceBlockID = "block-a";
    row.sourcePage = 2;
    row.text = "Ink in the margin";
    ReadingBlock sameContent = row;  // a later row with the same content key does not get the ink
    sameContent.id = "r2";
    sameContent.sourceBlockID = "block-b";
    const std::int64_t legacyBucket = readingInkBucketNumber(rowContentKey(row));

    InkSidecar legacy("F", std::nullopt, at(100));
    legacy.pages[InkSidecar::pageKey(legacyBucket)] = {at(100), three.encode()};
    legacy.pages["999"] = {at(101), one.encode()};  // no row has this content any more
    InkStore(Variant::readingLegacy2).replaceSidecar(legacy, std::nullopt);
    const auto legacyPackage = InkStore(Variant::readingLegacy2).packageURL("F", std::nullopt);
    const auto manifestBefore = platform::readFile(legacyPackage / "manifest.json");

    std::optional<PageInkDocument::LegacyCarry> carried;
    document->carryLegacyReadingInk({row, sameContent}, prepared(), [&](auto carry) { carried = carry; });
    drain();
    ASSERT_TRUE(carried);
    EXPECT_EQ(*carried, (PageInkDocument::LegacyCarry{2, 1}));
    EXPECT_EQ(document->drawing(readingInkBucketNumber("block-a")), three) << "reloaded";
    EXPECT_TRUE(document->drawing(readingInkBucketNumber("block-b")).empty());
    EXPECT_EQ(document->drawing(999), one) << "an orphan keeps its number";
    EXPECT_EQ(platform::readFile(legacyPackage / "manifest.json"), manifestBefore);

    carried.reset();
    document->carryLegacyReadingInk({row}, prepared(), [&](auto carry) { carried = carry; });
    drain();
    EXPECT_EQ(*carried, (PageInkDocument::LegacyCarry{0, 0})) << "carried once";
}

TEST_F(PlacementTableTest, SwitchingPlacementOffRaisesThePlacementRevisionOnceForTheSwitch) {
    auto& defaults = platform::Defaults::standard();
    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    defaults.remove(Preferences::Keys::readingInkPlacement);
    auto revision = document->placementRevision();
    EXPECT_TRUE(document->applyPlacementPreference()) << "unset: on";
    EXPECT_EQ(document->placementRevision(), revision);

    defaults.setBool(Preferences::Keys::readingInkPlacement, false);
    EXPECT_FALSE(document->applyPlacementPreference());
    EXPECT_EQ(document->placementRevision(), revision + 1);
    EXPECT_TRUE(document->caches()->withLock([](const PageInkCaches::Locked& s) { return s.drawsNativeByNumber; }));
    EXPECT_FALSE(document->applyPlacementPreference());
    EXPECT_EQ(document->placementRevision(), revision + 1) << "still off: no second raise";

    // The native count drops a placement table, which raises it once more.
    document->caches()->withLock([](PageInkCaches::Locked& s) {
        s.placementTable = std::make_shared<const ReadingInkPlacementTable>();
    });
    document->settleNatively(prepared());
    EXPECT_EQ(document->placementRevision(), revision + 2);
    defaults.remove(Preferences::Keys::readingInkPlacement);
}

TEST_F(PlacementTableTest, WithPlacementOffStrokesCountByWhetherTheirBucketDrawsInItsRow) {
    std::vector<InkPlacementResolver::CardRegion> cards;
    InkPlacementResolver::Functions functions;
    functions.cardFrame = [&](const std::optional<ReadingInkBasis>&, const InkPlacementResolver::CardRegion& card) {
        cards.push_back(card);
        return card.kindCode == "fig" ? InkPlacementResolver::CardFrame::changed : InkPlacementResolver::CardFrame::shown;
    };
    InkPlacementResolver::install(functions);
    ReadingModeIndex::Accessors accessors;
    accessors.lineJoinText = [](const void*, const ReadingBlock& row) { return row.text; };
    accessors.cardRegion = [](const void*, const ReadingBlock& row) -> std::optional<std::vector<double>> {
        return std::vector<double>{1, 2, 3, double(row.sourcePage)};
    };
    ReadingModeIndex::install(accessors);

    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    ReadingModeIndex::Prepared index = prepared();
    auto addRow = [&](std::int64_t bucket, ReadingBlockKind kind, std::string sourceID, std::int64_t page) {
        ReadingBlock row;
        row.id = "row" + std::to_string(bucket);
        row.kind = kind;
        row.sourceBlockID = std::move(sourceID);
        row.sourcePage = page;
        row.text = "text";
        index.blocksByInkBucket[bucket] = row.id;
        index.readingBlocks[row.id] = row;
    };
    addRow(1, ReadingBlockKind::paragraph, "p", 0);
    addRow(2, ReadingBlockKind::figure, "f", 4);
    addRow(3, ReadingBlockKind::displayEquation, "same", 4);
    addRow(4, ReadingBlockKind::displayEquation, "moved", 4);
    index.legacyCardRegions = {{"f", {9, 9, 9, 9}}, {"same", {1, 2, 3, 4}}, {"moved", {5, 5, 5, 5}}};
    document->caches()->withLock([&](PageInkCaches::Locked& s) {
        for (std::int64_t bucket : {1, 2, 3, 4}) s.drawingCache[bucket] = one;  // one stroke each
        s.drawingCache[7] = two;                                               // no row: two unplaced strokes
    });

    const ReadingInkSettlement settled = document->settleNatively(index);
    EXPECT_EQ(settled.buckets, 5);
    EXPECT_EQ(settled.drawnStrokes, 3);
    EXPECT_EQ(settled.unplacedStrokes, 3) << "the figure's card changed, and bucket 7 has no row";
    EXPECT_FALSE(settled.placementEnabled);
    EXPECT_TRUE(settled.placedByRung.empty());
    EXPECT_EQ(settled.summary(),
              "reading ink settled: placement=off buckets=5 drawn=3 [-] unplaced=3 [-] bases captured=0 carried=0 "
              "orphans=0");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].kindCode, "fig");
    EXPECT_FALSE(cards[0].oldRegion) << "figures are never given a region of before";
    EXPECT_FALSE(cards[1].oldRegion) << "the same region as before";
    EXPECT_EQ(cards[2].oldRegion, (std::vector<double>{5, 5, 5, 5}));
    InkPlacementResolver::install({});
}

TEST_F(PlacementTableTest, CapturedBasesAreStoredAndCountedOnlyWhenTheyChange) {
    ReadingModeIndex::Accessors accessors;
    accessors.inkIdentity = [](const void*, const ReadingBlock& row) -> std::optional<BlockInkIdentity> {
        return richIdentity(row.sourceBlockID);
    };
    accessors.lineJoinText = [](const void*, const ReadingBlock& row) -> std::optional<std::string> {
        return "text of " + row.id;
    };
    ReadingModeIndex::install(accessors);

    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    InkSidecar stored = sidecarWith({{5, one}, {6, one}, {8, one}, {7, one}, {9, one}});
    stored.blockIdentities["6"] = richIdentity("blk");
    stored.blockIdentities["8"] = richIdentity("blk");  // shares bucket 6's screen row
    stored.tombstones["7"] = at(150);
    stored.pages["x"] = {at(100), one.encode()};
    ReadingInkBasis written;
    written.source = ReadingInkBasis::Source::written();
    written.text = "row 0";
    written.capturedAt = at(10);
    stored.readingBases["9"] = written;
    store->replaceSidecar(stored, std::nullopt);

    ReadingModeIndex::Prepared index = prepared();
    auto addRow = [&](std::int64_t key, std::string id) {
        ReadingBlock row;
        row.id = id;
        row.sourceBlockID = id;
        index.blocksByInkBucket[key] = id;
        index.readingBlocks[id] = row;
    };
    addRow(5, "row5");
    addRow(readingInkBucketNumber("blk"), "blk");
    addRow(6, "row6");  // never used: bucket 6 is looked up under its identity's number
    clock->set(at(1000) + std::chrono::milliseconds(700));

    std::int64_t counted = -1;
    document->captureReadingBases(index, std::vector<StaleStructureStore::Table>{}, [&](auto n) { counted = n; });
    drain();
    EXPECT_EQ(counted, 4);
    const auto bases = store->load("F", std::nullopt).readingBases;
    EXPECT_FALSE(bases.contains("7")) << "a tombstoned bucket is not captured";
    ASSERT_TRUE(bases.contains("5") && bases.contains("6") && bases.contains("8") && bases.contains("9"));
    EXPECT_EQ(bases.at("5").source.raw(), "adopted");
    EXPECT_EQ(bases.at("5").text, "text of row5");
    EXPECT_EQ(bases.at("5").identity, richIdentity("row5"));
    EXPECT_EQ(bases.at("5").estimator, 20);
    EXPECT_EQ(bases.at("5").capturedAt, at(1000)) << "whole seconds";
    EXPECT_EQ(bases.at("6").source.raw(), "same-id");
    EXPECT_EQ(bases.at("6").text, "text of blk");
    EXPECT_TRUE(bases.at("9").uniqueChecked) << "the written text is checked against the document texts";
    EXPECT_EQ(bases.at("9").ambiguous, (std::vector<std::vector<std::int64_t>>{}));
    EXPECT_GE(bases.at("9").capturedAt, at(1000));
    EXPECT_TRUE(document->readingBasis(5));

    document->captureReadingBases(index, std::vector<StaleStructureStore::Table>{}, [&](auto n) { counted = n; });
    drain();
    EXPECT_EQ(counted, 0) << "the same bases again";

    store->replaceSidecar(sidecarWith({}), std::nullopt);
    document->captureReadingBases(index, std::vector<StaleStructureStore::Table>{}, [&](auto n) { counted = n; });
    drain();
    EXPECT_EQ(counted, 0) << "no live bucket: no capture";
}

TEST_F(PlacementTableTest, SettlementsOfAnotherVariantOrWithoutRowsAreEmptyAndAPlacementOffSettlementCountsNatively) {
    auto pdf = makeDocument("F", std::nullopt, "D", Variant::pdf);
    std::optional<ReadingInkSettlement> settled;
    pdf->settleReadingInk(rows(3), prepared(), std::nullopt, [&](auto s) { settled = s; });
    drain();
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->summary(),
              "reading ink settled: placement=on buckets=0 drawn=0 [-] unplaced=0 [-] bases captured=0 carried=0 "
              "orphans=0");
    EXPECT_EQ(store->loadCalls, 0);

    auto document = makeDocument("F", std::nullopt, "D", Variant::reading);
    settled.reset();
    document->settleReadingInk({}, prepared(), std::nullopt, [&](auto s) { settled = s; });
    EXPECT_EQ(settled, ReadingInkSettlement{});

    platform::Defaults::standard().setBool(Preferences::Keys::readingInkPlacement, false);
    document->caches()->withLock([&](PageInkCaches::Locked& s) { s.drawingCache[42] = two; });  // a row-less bucket
    settled.reset();
    document->settleReadingInk(rows(3), prepared(), std::nullopt, [&](auto s) { settled = s; });
    drain();
    platform::Defaults::standard().remove(Preferences::Keys::readingInkPlacement);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->summary(),
              "reading ink settled: placement=off buckets=1 drawn=0 [-] unplaced=2 [-] bases captured=0 carried=0 "
              "orphans=0");
}

}  // namespace
}  // namespace quillar::test

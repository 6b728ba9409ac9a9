#include <map>

#include "Platform/files/FileError.h"
#include "tests/ink/storage/InkStoreFixture.h"

namespace quillar::storefixture {
namespace {

using platform::FileOperation;
using Variant = InkStore::Variant;
using LegacyPage = InkStore::LegacyReadingPage;

const std::string foreignBytes = "bplist00\x01\x02 a drawing of another program";

class LegacyMigration : public InkStoreTest {
protected:
    // The older package beside F.pdf, written by a store of its own, then a fresh store that only reads it.
    std::shared_ptr<InkStore> legacyHolding(const std::map<std::int64_t, std::pair<std::string, TimePoint>>& pages,
                                            const std::map<std::string, TimePoint>& tombstones = {}) {
        InkSidecar legacy("F", std::nullopt, at(1600000000));
        for (const auto& [bucket, page] : pages) legacy.pages[InkSidecar::pageKey(bucket)] = {page.second, page.first};
        legacy.tombstones = tombstones;
        makeStore(Variant::readingLegacy2)->replaceSidecar(legacy, pdf);
        return makeStore(Variant::readingLegacy2);
    }
    std::map<std::string, std::string> filesOf(const fs::path& folder) {
        std::map<std::string, std::string> contents;
        for (const auto& name : namesIn(folder)) contents[name] = read(folder / name);
        return contents;
    }
    static std::vector<Stroke> strokesOf(const InkSidecar& sidecar, const std::string& key) {
        return Drawing::decode(sidecar.pages.at(key).drawingData).strokes();
    }
    static int migratedEntries(const InkSidecar& sidecar, std::int64_t page) {
        int count = 0;
        for (const auto& entry : sidecar.history)
            count += entry.action == InkHistoryAction::migratedGeneration && entry.pageIndex == page;
        return count;
    }
    static InkStore::LegacyPlan toBucket2() {
        return [](std::int64_t legacy) -> std::optional<InkStore::LegacyTarget> {
            if (legacy == 5 || legacy == 7) return InkStore::LegacyTarget{2, richIdentity()};
            return std::nullopt;
        };
    }
};

TEST_F(LegacyMigration, AppendsLegacyStrokesAfterTheTargetsOwnAndRecordsEachLegacyPage) {
    auto reading = makeStore(Variant::reading);
    clock->set(at(1800000000));
    savePage(*reading, 2, one);  // bucket 2's own ink, and a sidecar time later than every legacy page
    auto legacy = legacyHolding({{5, {drawingOf({strokeAt(100)}).encode(), at(1700000005)}},
                                 {7, {three.encode(), at(1700000007)}},
                                 {9, {one.encode(), at(1700000001)}}});
    const auto legacyFiles = filesOf(packageOf(Variant::readingLegacy2));

    const auto pages = reading->legacyReadingPages("F", pdf, *legacy);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].legacyBucket, 5);
    EXPECT_EQ(pages[2].legacyBucket, 9);
    int planCalls = 0;
    const InkSidecar migrated = reading->migrateLegacyReadingPages(pages, "F", pdf, [&](std::int64_t legacy) {
        ++planCalls;
        return toBucket2()(legacy);
    });

    const std::vector<Stroke> expected{strokeAt(0), strokeAt(100), strokeAt(200)};
    EXPECT_EQ(strokesOf(migrated, "2"), expected);
    EXPECT_EQ(migratedEntries(migrated, 2), 2);
    EXPECT_EQ(migratedEntries(migrated, 9), 1) << "no plan keeps the legacy bucket's number";
    EXPECT_EQ(migrated.blockIdentities.at("2"), richIdentity());
    EXPECT_FALSE(migrated.blockIdentities.contains("9"));
    EXPECT_EQ(migrated.migratedLegacyPages,
              (std::map<std::string, TimePoint>{{"5", at(1700000005)}, {"7", at(1700000007)}, {"9", at(1700000001)}}));
    EXPECT_EQ(migrated.updatedAt, at(1700000001)) << "the last page's time, although the sidecar was later";
    EXPECT_EQ(migrated.strokeIDs.at("2").size(), 3u);
    EXPECT_GE(planCalls, 3);

    // Written to the package, and the older package untouched.
    EXPECT_EQ(makeStore(Variant::reading)->load("F", pdf).pages, migrated.pages);
    EXPECT_EQ(filesOf(packageOf(Variant::readingLegacy2)), legacyFiles);
    EXPECT_TRUE(reading->legacyReadingPages("F", pdf, *legacy).empty());
}

TEST_F(LegacyMigration, CollectsOnlyPagesNewerThanTheirRecordAndNeverTombstonedOnes) {
    auto reading = makeStore(Variant::reading);
    InkSidecar current("F", std::nullopt, at(1700000000));
    current.migratedLegacyPages = {{"3", at(1700000003)}, {"4", at(1700000003)}};
    reading->replaceSidecar(current, pdf);
    auto legacy = legacyHolding({{3, {one.encode(), at(1700000003)}},   // as recorded
                                 {4, {one.encode(), at(1700000004)}},   // a second after its record
                                 {6, {one.encode(), at(1700000006)}},   // tombstoned
                                 {8, {one.encode(), at(1700000008)}}},  // never migrated
                                {{"6", at(1700000009)}});

    std::vector<std::int64_t> buckets;
    for (const auto& page : reading->legacyReadingPages("F", pdf, *legacy)) buckets.push_back(page.legacyBucket);
    EXPECT_EQ(buckets, (std::vector<std::int64_t>{4, 8}));
}

TEST_F(LegacyMigration, ATombstoneAtTheTargetKeepsItsOldStrokesOutAndGoes) {
    auto reading = makeStore(Variant::reading);
    InkSidecar current("F", std::nullopt, at(1700000000));
    current.pages["2"] = {at(1700000000), one.encode()};
    current.tombstones["2"] = at(1700000001);
    reading->replaceSidecar(current, pdf);

    const InkSidecar migrated =
        reading->migrateLegacyReadingPages({{5, three.encode(), at(1700000005)}}, "F", pdf, toBucket2());
    EXPECT_EQ(strokesOf(migrated, "2"), three.strokes());
    EXPECT_FALSE(migrated.tombstones.contains("2"));
}

TEST_F(LegacyMigration, SkipsAndLogsAnUnreadableLegacyPageAndMigratesTheRest) {
    auto reading = makeStore(Variant::reading);
    const InkSidecar migrated = reading->migrateLegacyReadingPages(
        {{3, foreignBytes, at(1700000003)}, {4, one.encode(), at(1700000004)}}, "F", pdf, nullptr);

    EXPECT_EQ(strokesOf(migrated, "4"), one.strokes());
    EXPECT_FALSE(migrated.pages.contains("3"));
    EXPECT_EQ(migrated.migratedLegacyPages, (std::map<std::string, TimePoint>{{"4", at(1700000004)}}));
    EXPECT_EQ(loggedLines("! legacy reading ink unreadable in F.lexomir-ink-reading3 · bucket 3"), 1);
}

TEST_F(LegacyMigration, TwoCollectionsBeforeEitherMigrationAppendOnce) {
    auto reading = makeStore(Variant::reading);
    auto legacy = legacyHolding({{5, {three.encode(), at(1700000005)}}});
    const auto first = reading->legacyReadingPages("F", pdf, *legacy);
    const auto second = reading->legacyReadingPages("F", pdf, *legacy);

    reading->migrateLegacyReadingPages(first, "F", pdf, toBucket2());
    const InkSidecar after = reading->migrateLegacyReadingPages(second, "F", pdf, toBucket2());
    EXPECT_EQ(strokesOf(after, "2"), three.strokes());
    EXPECT_EQ(migratedEntries(after, 2), 1);
}

TEST_F(LegacyMigration, NoPagesLoadsWithoutWriting) {
    auto reading = makeStore(Variant::reading);
    const InkSidecar result = reading->migrateLegacyReadingPages({}, "F", pdf, toBucket2());
    EXPECT_TRUE(result.pages.empty());
    EXPECT_FALSE(fs::exists(packageOf(Variant::reading)));
}

TEST_F(LegacyMigration, TheOlderStoreOnlyReadsAPlainFileAtItsPackage) {
    // A plain file where the older package belongs would be moved aside by a writing store: this one leaves it.
    platform::writeFileAtomically(packageOf(Variant::readingLegacy2), "an older single-file sidecar");
    auto legacy = makeStore(Variant::readingLegacy2);
    EXPECT_TRUE(legacy->load("F", pdf).pages.empty());
    EXPECT_EQ(read(packageOf(Variant::readingLegacy2)), "an older single-file sidecar");
    EXPECT_EQ(namesIn(filesFolder), (std::vector<std::string>{"F.lexomir-ink-reading2"}));
}

TEST_F(LegacyMigration, AFailedWriteWhoseFilesWentBackThrowsAndKeepsTheLoadedInk) {
    auto reading = makeStore(Variant::reading);
    savePage(*reading, 2, one);
    const InkSidecar before = reading->load("F", pdf);
    files->failEvery(FileOperation::write, "manifest.json");

    EXPECT_THROW(reading->migrateLegacyReadingPages({{5, three.encode(), at(1700000005)}}, "F", pdf, toBucket2()),
                 std::exception);
    EXPECT_EQ(reading->load("F", pdf), before);
    EXPECT_EQ(read(packageOf(Variant::reading) / "2.pkdrawing"), one.encode());
    EXPECT_TRUE(reading->owedPages(packageOf(Variant::reading)).empty());
}

TEST_F(LegacyMigration, AFailedWriteWhoseFilesStayKeepsTheMigrationOwedAndLogsIt) {
    auto reading = makeStore(Variant::reading);
    savePage(*reading, 2, one);
    // The manifest cannot be written and page 2's file can be neither written back nor renamed back.
    files->failEvery(FileOperation::write, "manifest.json");
    files->failCall(FileOperation::write, 2, test::FaultyFileManager::named("2.pkdrawing"), 0);
    files->failCall(FileOperation::replace, 1, {}, 0);

    const InkSidecar result =
        reading->migrateLegacyReadingPages({{5, three.encode(), at(1700000005)}}, "F", pdf, toBucket2());
    EXPECT_EQ(strokesOf(result, "2"), (std::vector<Stroke>{strokeAt(0), strokeAt(200)}));
    EXPECT_EQ(result.migratedLegacyPages.count("5"), 1u);
    EXPECT_EQ(reading->owedPages(packageOf(Variant::reading)), (std::set<std::int64_t>{2}));
    EXPECT_EQ(loggedLines("! legacy reading ink not written in F.lexomir-ink-reading3 · "), 1);
}

}  // namespace
}  // namespace quillar::storefixture

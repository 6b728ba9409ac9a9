// The rules behind the shelf, the count badge, the add-to-collection picker, the sync details comparison and the
// account sheet rows.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/panels/AccountSheetRows.h"
#include "Quillar/library/panels/CensusCheck.h"
#include "Quillar/library/panels/CollectionPickerRows.h"
#include "Quillar/library/panels/OpenDocumentsCountBadgeText.h"
#include "Quillar/library/panels/ShelfDrag.h"
#include "tests/support/ZozuduAccountRecords.h"

namespace quillar {
namespace {

using Haptic = ShelfDrag::Haptic;

TEST(ShelfDrag, ThePreviewMovesPastSixTenthsOfAPitchAndComesBackBelowFourTenths) {
    ShelfDrag drag(1);  // pitch 120
    const double pitch = ShelfDrag::pitch(1);
    ASSERT_EQ(pitch, 120);
    EXPECT_EQ(drag.begin("b", 1), Haptic::mediumImpact);
    EXPECT_EQ(drag.begin("b", 1), Haptic::none);

    EXPECT_EQ(drag.update(0.59 * pitch, 5), Haptic::none);
    EXPECT_EQ(drag.previewIndex(), 1);
    EXPECT_EQ(drag.update(0.61 * pitch, 5), Haptic::selectionChanged);
    EXPECT_EQ(drag.previewIndex(), 2);
    EXPECT_EQ(drag.update(0.45 * pitch, 5), Haptic::none);  // hysteresis: still one place right
    EXPECT_EQ(drag.previewIndex(), 2);
    EXPECT_EQ(drag.update(1.61 * pitch, 5), Haptic::selectionChanged);
    EXPECT_EQ(drag.previewIndex(), 3);
    EXPECT_EQ(drag.update(1.3 * pitch, 5), Haptic::selectionChanged);  // 1.3 − 2 < −0.6
    EXPECT_EQ(drag.previewIndex(), 2);
    EXPECT_EQ(drag.update(0.39 * pitch, 5), Haptic::selectionChanged);
    EXPECT_EQ(drag.previewIndex(), 1);

    // Cards between the start and the preview make room; the dragged card follows the finger.
    drag.update(0.7 * pitch, 5);
    drag.update(1.7 * pitch, 5);
    ASSERT_EQ(drag.previewIndex(), 3);
    const std::vector<double> offsets{drag.offset(0), drag.offset(1), drag.offset(2), drag.offset(3), drag.offset(4)};
    EXPECT_EQ(offsets, (std::vector<double>{0, 1.7 * pitch, -pitch, -pitch, 0}));

    auto drop = drag.end();
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->fileId, "b");
    EXPECT_EQ(drop->index, 3);
    EXPECT_FALSE(drag.isDragging());
    EXPECT_EQ(drag.offset(1), 0);
    EXPECT_FALSE(drag.end());
}

TEST(ShelfDrag, ThePreviewIsClampedAtBothEndsAndCardsLeftOfTheStartMoveRight) {
    ShelfDrag drag(1.5);  // pitch round(162) + round(18) = 180
    ASSERT_EQ(ShelfDrag::pitch(1.5), 180);
    drag.begin("first", 0);
    EXPECT_EQ(drag.update(-2 * 180, 3), Haptic::none);
    EXPECT_EQ(drag.previewIndex(), 0);
    drag.end();

    drag.begin("last", 2);
    EXPECT_EQ(drag.update(5 * 180, 3), Haptic::none);
    EXPECT_EQ(drag.previewIndex(), 2);
    drag.update(-0.7 * 180, 3);
    drag.update(-1.7 * 180, 3);
    EXPECT_EQ(drag.previewIndex(), 0);
    EXPECT_EQ(drag.offset(0), 180);
    EXPECT_EQ(drag.offset(1), 180);
    EXPECT_EQ(drag.end()->index, 0);
}

TEST(CountBadge, TextPaddingAndVisibility) {
    struct Case {
        long long count;
        const char* text;
        bool padded;
    };
    for (const Case& c : std::vector<Case>{{0, "1", false}, {1, "1", false}, {7, "7", false}, {12, "12", true},
                                           {99, "99", true}, {100, "99+", true}, {5000, "99+", true}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(countBadgeText(c.count), c.text);
        EXPECT_EQ(countBadgeIsPadded(c.count), c.padded);
    }
    EXPECT_FALSE(countBadgeIsVisible(0, true));
    EXPECT_FALSE(countBadgeIsVisible(3, false));
    EXPECT_TRUE(countBadgeIsVisible(3, true));
}

RemoteCollection collection(std::string id, std::string name, std::optional<std::string> parent = std::nullopt) {
    return RemoteCollection{.id = std::move(id), .name = std::move(name), .parentID = std::move(parent)};
}

TEST(CollectionPickerRows, TreeToGrandchildrenInNameOrderWithMembershipMarks) {
    LibraryCatalogState state;
    state.collections = {collection("gg", "Great-grandchild", "g"), collection("b", "Beta"),
                         collection("c", "Child", "a"),           collection("a", "Alpha"),
                         collection("g", "Grandchild", "c"),       collection("orphan", "Orphan", "missing")};
    state.documentIDsByCollection = {{"a", {"p1", "p2", "p3"}}, {"b", {"p1"}}};

    const auto rows = collectionPickerRows(state, "en", {"p1", "p2"});
    std::vector<std::tuple<std::string, double, bool>> seen;
    for (const auto& row : rows) seen.emplace_back(row.collection.id, row.indent(), row.marked);
    EXPECT_EQ(seen, (std::vector<std::tuple<std::string, double, bool>>{
                        {"a", 0, true}, {"c", 16, false}, {"g", 32, false}, {"b", 0, false}}));

    EXPECT_FALSE(collectionHoldsAll(state, "a", {}));
    EXPECT_FALSE(collectionHoldsAll(state, "c", {"p1"}));  // no membership entry
    EXPECT_TRUE(collectionHoldsAll(state, "b", {"p1"}));

    // Only orphans: no row at all (the "no collections" text belongs to an empty list of collections).
    LibraryCatalogState orphans;
    orphans.collections = {collection("x", "X", "gone"), collection("y", "Y", "x2")};
    EXPECT_TRUE(collectionPickerRows(orphans, "en", {"p1"}).empty());
}

LibraryCensus census(std::optional<std::int64_t> top, std::optional<std::int64_t> notes,
                     std::optional<std::int64_t> attachments, std::optional<std::int64_t> collections = 4) {
    return LibraryCensus{.topLevelItems = top,
                         .standaloneNotes = notes,
                         .standaloneAttachments = attachments,
                         .collections = collections};
}

DeviceCounts device(long long papers, long long standalonePDFs, long long collections = 4) {
    return DeviceCounts{.papers = papers, .standalonePDFs = standalonePDFs, .collections = collections};
}

TEST(CensusCheck, PapersAndCollectionsAgainstTheDevice) {
    using C = CensusCheck;
    struct Case {
        const char* name;
        std::optional<LibraryCensus> census;
        DeviceCounts device;
        C papers;
        C collections;
    };
    const std::vector<Case> cases{
        {"no census", std::nullopt, device(3, 0), C::unknown(), C::unknown()},
        {"120 − 15 − (7 − 2) = 100", census(120, 15, 7), device(100, 2), C::match(), C::match()},
        {"two papers missing", census(120, 15, 7), device(98, 2), C::off(2), C::match()},
        {"more standalone PDFs than attachments subtract nothing", census(20, 0, 1), device(20, 5), C::match(),
         C::match()},
        {"negative expectation, empty device", census(2, 5, 0), device(0, 0), C::match(), C::match()},
        {"negative expectation, three papers", census(2, 5, 0), device(3, 0), C::off(3), C::match()},
        {"failed notes count still compares collections", census(120, std::nullopt, 7, 9), device(100, 2, 4),
         C::unknown(), C::off(5)},
        {"failed collections count", census(10, 0, 0, std::nullopt), device(10, 0), C::match(), C::unknown()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CensusChecks checks = checkCounts(c.census, c.device);
        EXPECT_EQ(checks.papers, c.papers);
        EXPECT_EQ(checks.collections, c.collections);
        EXPECT_EQ(checks.anyOff(), c.papers.isOff() || c.collections.isOff());
    }
}

TEST(CensusCheck, DeviceCountsReadTheStoredFilesOnceGiven) {
    std::vector<RemoteDocument> documents(4);
    documents[0].id = "A";
    documents[0].fileID = "A";  // its own PDF
    documents[1].id = "B";
    documents[1].fileID = "F1";
    documents[2].id = "C";
    documents[2].fileID = "F2";
    documents[3].id = "D";
    EXPECT_EQ(deviceCounts(documents, 3, 2, {"F1", "unrelated"}),
              (DeviceCounts{.papers = 4, .standalonePDFs = 1, .withPDF = 3, .onDevice = 1, .collections = 3,
                            .trashed = 2}));
    EXPECT_EQ(deviceCounts(documents, 0, 0, {}).onDevice, 0);
}

TEST(CensusCheck, CountTextGroupsInTheDeviceLocale) {
    EXPECT_EQ(countText(std::nullopt, "de-DE"), "\u2014");
    EXPECT_EQ(countText(1234, "de-DE"), "1.234");
    EXPECT_EQ(countText(1234, "en-US"), "1,234");
    EXPECT_EQ(countText(0, "en-US"), "0");
}

TEST(AccountSheetRows, SubtitleMarksAndSecondLines) {
    const auto ada = test::accountRecord("1", "Ada", "ada@example.org");
    const auto bo = test::accountRecord("2", "Bo", "");
    EXPECT_EQ(accountSheetSubtitle(ada, "status"), "Ada\nada@example.org");
    EXPECT_EQ(accountSheetSubtitle(bo, "status"), "Bo");
    EXPECT_EQ(accountSheetSubtitle(std::nullopt, "Signed out"), "Signed out");

    auto rows = accountSheetRows({ada, bo}, bo);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].isActive);
    EXPECT_EQ(rows[0].symbol, "circle");
    EXPECT_EQ(rows[0].secondLine, "ada@example.org");
    EXPECT_TRUE(rows[1].isActive);
    EXPECT_EQ(rows[1].symbol, "checkmark.circle.fill");
    EXPECT_EQ(rows[1].secondLine, L10nCatalog::localizedText("account.active_badge"));
    rows = accountSheetRows({ada, bo}, ada);
    EXPECT_EQ(rows[0].secondLine, "ada@example.org");  // an e-mail wins over the badge
    EXPECT_EQ(rows[1].secondLine, "");
}

}  // namespace
}  // namespace quillar

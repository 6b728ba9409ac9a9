#include <gtest/gtest.h>

#include <functional>

#include "Quillar/ink/storage/InkSidecar.h"
#include "tests/ink/storage/SidecarFixtures.h"

using namespace quillar;
using namespace quillar::sidecarfixture;

namespace {

InkHistoryEntry entry(std::string id, std::int64_t seconds) {
    return {.id = std::move(id), .at = at(seconds), .action = InkHistoryAction::drew, .pageIndex = 0, .actorLabel = "Desk"};
}

std::vector<InkHistoryEntry> entries(const std::string& prefix, int count, std::int64_t firstSecond, int step) {
    std::vector<InkHistoryEntry> list;
    for (int i = 0; i < count; ++i) list.push_back(entry(prefix + std::to_string(i), firstSecond + i * step));
    return list;
}

std::vector<std::string> idsOf(const std::vector<InkHistoryEntry>& history) {
    std::vector<std::string> ids;
    for (const auto& e : history) ids.push_back(e.id);
    return ids;
}

}  // namespace

// Page key "1" on each side: the page's state after the merge.
TEST(InkSidecarMerge, EachPageTakesTheSideWithTheLaterEvent) {
    struct Side {
        std::optional<std::int64_t> page, tombstone;  // times in seconds
    };
    struct Case {
        const char* name;
        Side first, second;
        std::optional<std::string> page;        // "first" or "second": whose page the result holds
        std::optional<std::int64_t> tombstone;  // the result's tombstone
    } cases[] = {
        {"only the second knows the key", {}, {20, std::nullopt}, "second", std::nullopt},
        {"only the second, erased", {}, {std::nullopt, 20}, std::nullopt, 20},
        {"only the first, its stale page under its own tombstone", {10, 15}, {}, std::nullopt, 15},
        {"only the first, a tombstone older than its page stays", {20, 15}, {}, "first", 15},
        {"equal latest times: the first wins", {20, std::nullopt}, {std::nullopt, 20}, "first", std::nullopt},
        {"equal latest times, the first erased", {std::nullopt, 20}, {20, std::nullopt}, std::nullopt, 20},
        {"the second's page and tombstone at one time delete", {10, std::nullopt}, {20, 20}, std::nullopt, 20},
        {"the second's newer page comes back over a tombstone", {std::nullopt, 10}, {20, std::nullopt}, "second",
         std::nullopt},
        {"the first's newer page stays", {30, std::nullopt}, {20, std::nullopt}, "first", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar first("paper", std::nullopt, at(1)), second("paper", std::nullopt, at(1));
        auto fill = [](InkSidecar& sidecar, const Side& side, const char* bytes) {
            if (side.page) sidecar.pages["1"] = {at(*side.page), bytes};
            if (side.tombstone) sidecar.tombstones["1"] = at(*side.tombstone);
        };
        fill(first, c.first, "first");
        fill(second, c.second, "second");
        auto merged = InkSidecar::merge(first, second);
        std::optional<std::string> page;
        if (merged.pages.contains("1")) page = merged.pages.at("1").drawingData;
        EXPECT_EQ(page, c.page);
        std::optional<TimePoint> tombstone;
        if (merged.tombstones.contains("1")) tombstone = merged.tombstones.at("1");
        EXPECT_EQ(tombstone, c.tombstone ? std::optional(at(*c.tombstone)) : std::nullopt);
    }
}

TEST(InkSidecarMerge, HistoriesJoinByIdNewestFirstUpToTwoHundred) {
    struct Case {
        const char* name;
        std::vector<InkHistoryEntry> first, second;
        std::function<void(const std::vector<InkHistoryEntry>&)> check;
    } cases[] = {
        {"150 + 100 keep the 200 newest", entries("a", 150, 1000, 2), entries("b", 100, 1001, 2),
         [](const auto& history) {
             ASSERT_EQ(history.size(), 200u);
             EXPECT_EQ(history.front().id, "a149");  // at 1298
             EXPECT_EQ(history.back().at, at(1050));  // the 50 oldest (1000…1049) are gone
             EXPECT_TRUE(std::is_sorted(history.begin(), history.end(),
                                        [](const auto& x, const auto& y) { return x.at > y.at; }));
         }},
        {"120 + 80 keep all", entries("a", 120, 1000, 1), entries("b", 80, 5000, 1),
         [](const auto& history) { EXPECT_EQ(history.size(), 200u); }},
        {"a known id is dropped even when it differs; repeats in the first stay",
         {entry("x", 30), entry("x", 20)}, {entry("x", 40), entry("y", 10), entry("y", 50)},
         [](const auto& history) { EXPECT_EQ(idsOf(history), (std::vector<std::string>{"x", "x", "y"})); }},
        {"equal times keep the first's entries ahead", {entry("p", 10)}, {entry("q", 10), entry("r", 11)},
         [](const auto& history) { EXPECT_EQ(idsOf(history), (std::vector<std::string>{"r", "p", "q"})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar first("paper", std::nullopt, at(1)), second("paper", std::nullopt, at(1));
        first.history = c.first;
        second.history = c.second;
        c.check(InkSidecar::merge(first, second).history);
    }
}

TEST(InkSidecarMerge, PerPageRecordsFollowTheMergedPage) {
    InkSidecar first("paper", std::string("DOC-A"), at(100)), second("paper", std::string("DOC-B"), at(200));
    first.schemaVersion = 3;
    // "1": the same page on both sides; "2": the second erased it later; "3": only the first has it.
    for (auto* side : {&first, &second}) {
        side->pages["1"] = {at(10), "same"};
        side->pages["2"] = {at(10), "two"};
    }
    second.tombstones["2"] = at(30);
    first.pages["3"] = {at(10), "three"};
    first.strokeIDs = {{"1", {{"k", "F1"}}}, {"2", {{"k", "F2"}}}, {"3", {{"k", "F3"}}}};
    second.strokeIDs = {{"1", {{"k", "S1"}}}};
    first.readingSpaces = {{"1", "row"}, {"2", "row"}, {"3", "row"}};
    first.readingAnchorWidths = {{"1", 100}, {"2", 100}};
    second.readingAnchorWidths = {{"1", 250}};
    first.blockIdentities = {{"1", richIdentity("b1:0000000000000001")}, {"2", richIdentity("b1:0000000000000002")}};
    second.blockIdentities = {{"1", richIdentity("b1:00000000000000ff")}, {"3", richIdentity("b1:0000000000000003")}};
    first.migratedLegacyPages = {{"2", at(5)}};
    second.migratedLegacyPages = {{"2", at(7)}, {"4", at(3)}};
    second.sidecarAppliedAt = {{"2", at(31)}};
    // The alive S1 loses its tombstone; F1, no longer alive, keeps its own.
    first.strokeTombstones = {{"S1", at(20)}, {"F1", at(9)}};
    second.strokeTombstones = {{"F1", at(8)}, {"F2", at(30)}};
    second.readingBases = {{"2", basis("written", at(6))}};

    auto merged = InkSidecar::merge(first, second);
    EXPECT_EQ(merged.schemaVersion, 3);
    EXPECT_EQ(merged.updatedAt, at(200));
    EXPECT_EQ(merged.documentId, "DOC-A");
    EXPECT_EQ(merged.strokeIDs, (std::map<std::string, InkSidecar::StrokeIDMap>{{"1", {{"k", "S1"}}}, {"3", {{"k", "F3"}}}}));
    EXPECT_EQ(merged.readingSpaces, (std::map<std::string, std::string>{{"1", "row"}, {"3", "row"}}));
    EXPECT_EQ(merged.readingAnchorWidths, (std::map<std::string, double>{{"1", 250}}));
    EXPECT_EQ(merged.blockIdentities.at("1").blockID, "b1:0000000000000001");  // the first's stays
    EXPECT_EQ(merged.blockIdentities.at("3").blockID, "b1:0000000000000003");  // the second's fills a gap
    EXPECT_FALSE(merged.blockIdentities.contains("2"));
    EXPECT_EQ(merged.migratedLegacyPages, (std::map<std::string, TimePoint>{{"2", at(7)}, {"4", at(3)}}));
    EXPECT_EQ(merged.sidecarAppliedAt.at("2"), at(31));
    EXPECT_EQ(merged.readingBases.at("2"), basis("written", at(6)));  // a deleted key keeps its basis
    EXPECT_EQ(merged.strokeTombstones, (std::map<std::string, TimePoint>{{"F1", at(9)}, {"F2", at(30)}}));

    // Arguments the other way round: the other side is the base.
    auto reversed = InkSidecar::merge(second, first);
    EXPECT_EQ(reversed.documentId, "DOC-B");
    EXPECT_EQ(reversed.blockIdentities.at("1").blockID, "b1:00000000000000ff");
    EXPECT_EQ(reversed.strokeIDs.at("1"), (InkSidecar::StrokeIDMap{{"k", "F1"}}));

    // Without a document id of its own, the first takes the second's.
    first.documentId.reset();
    EXPECT_EQ(InkSidecar::merge(first, second).documentId, "DOC-B");
}

TEST(InkSidecarMerge, BasesCombineAndPagesTakeBackRetainedRecords) {
    const ReadingInkBasis::Retained record{.space = "text2"};
    auto withRecord = [&](ReadingInkBasis b) {
        b.retained = record;
        return b;
    };
    InkSidecar first("paper", std::nullopt, at(1)), second("paper", std::nullopt, at(1));
    first.pages = {{"1", {at(10), "a"}}, {"2", {at(10), "b"}}};
    first.tombstones = {{"3", at(10)}};
    first.readingBases = {{"1", withRecord(basis("retained", at(4)))},   // a page stays: goes
                          {"2", withRecord(basis("moved", at(4)))},      // a page stays: loses its record
                          {"3", withRecord(basis("retained", at(4)))},   // erased: untouched
                          {"5", basis("adopted", at(4))}};
    second.readingBases = {{"5", basis("same-id", at(9))}, {"6", basis("written", at(2))}};

    auto merged = InkSidecar::merge(first, second);
    EXPECT_FALSE(merged.readingBases.contains("1"));
    EXPECT_EQ(merged.readingBases.at("2"), basis("moved", at(4)));
    EXPECT_EQ(merged.readingBases.at("3"), withRecord(basis("retained", at(4))));
    EXPECT_EQ(merged.readingBases.at("5"), basis("same-id", at(9)));  // the stronger source
    EXPECT_EQ(merged.readingBases.at("6"), basis("written", at(2)));
}

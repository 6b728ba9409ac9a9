#include <gtest/gtest.h>

#include <map>

#include "Quillar/ink/placement/ULID.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "tests/ink/storage/SidecarFixtures.h"

using namespace quillar;
using namespace quillar::sidecarfixture;

namespace {

// The millisecond a ULID was made in.
std::uint64_t ulidMilliseconds(const std::string& id) {
    static const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::uint64_t value = 0;
    for (int i = 0; i < 10; ++i) value = value * 32 + alphabet.find(id[i]);
    return value;
}

std::uint64_t millisecondsOf(TimePoint time) {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// The ids of the page's strokes, in stroke order.
std::vector<std::string> idsOf(const InkSidecar& sidecar, const std::string& page, const Drawing& drawing) {
    std::vector<std::string> ids;
    auto map = sidecar.strokeIDs.find(page);
    for (const auto& key : strokeKeys(drawing))
        ids.push_back(map == sidecar.strokeIDs.end() || !map->second.contains(key) ? "" : map->second.at(key));
    return ids;
}

const Stroke strokeA = strokeAt(0), strokeB = strokeAt(100), strokeC = strokeAt(200), strokeD = strokeAt(300);

}  // namespace

TEST(DeterministicStrokeID, HashesPageColourAndCentiPoints) {
    struct Case {
        const char* page;
        Stroke stroke;
        const char* id;
    } cases[] = {
        // "0|0,0,0|0,0;"
        {"0", strokeThrough({{0, 0}}), "C5FBB8BF054A7564C0F824CF40"},
        // "3|240,0,0|313,-20;-313,100;": halves away from zero, -0.2 is -20.
        {"3", strokeThrough({{3.125, -0.2}, {-3.125, 1}}, {1, 0, 0, 1}), "C852670792CD6A6D98EE882126"},
    };
    for (const auto& c : cases) EXPECT_EQ(deterministicStrokeID(c.stroke, c.page), c.id) << c.id;

    // Page and points both count; the transform does not.
    auto base = strokeThrough({{1, 2}, {3, 4}});
    EXPECT_NE(deterministicStrokeID(base, "1"), deterministicStrokeID(base, "2"));
    EXPECT_NE(deterministicStrokeID(base, "1"), deterministicStrokeID(strokeThrough({{1, 2}, {3, 4.01}}), "1"));
    Stroke moved(base.ink(), base.path(), platform::Affine{1, 0, 0, 1, 50, 50});
    EXPECT_EQ(deterministicStrokeID(moved, "1"), deterministicStrokeID(base, "1"));
    EXPECT_EQ(deterministicStrokeID(strokeThrough({}), "5").size(), 26u);
}

TEST(InkSidecarPageDrawing, AFirstSaveGivesIncreasingULIDsOfItsTime) {
    InkSidecar sidecar("paper", std::nullopt, at(1000));
    auto drawing = drawingOf({strokeA, strokeB, strokeC});
    const TimePoint t = at(1714566896) + std::chrono::milliseconds(123);
    sidecar.setPageDrawing(drawing, "4", {}, std::nullopt, t, false);

    auto ids = idsOf(sidecar, "4", drawing);
    ASSERT_EQ(sidecar.strokeIDs.at("4").size(), 3u);
    for (const auto& id : ids) {
        EXPECT_EQ(id.size(), 26u);
        EXPECT_EQ(ulidMilliseconds(id), millisecondsOf(t)) << id;
    }
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
    EXPECT_TRUE(sidecar.strokeTombstones.empty());
}

// A page first saved with strokes A, B, C (ids a, b, c), then saved again at t2.
TEST(InkSidecarPageDrawing, LaterSaves) {
    const TimePoint t1 = at(1000), t2 = at(2000);
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        std::map<std::string, std::string> known;  // stroke key → id
        std::optional<std::vector<std::string>> ordered;
        std::vector<std::string> ids;         // per stroke: "a", "b", "c", a literal id, or "new"
        std::vector<std::string> tombstoned;  // ids given a tombstone at t2
    };
    const std::string keyB = strokeKey(strokeB);
    const Case cases[] = {
        {"same drawing later", {strokeA, strokeB, strokeC}, {}, std::nullopt, {"a", "b", "c"}, {}},
        {"one erased", {strokeA, strokeC}, {}, std::nullopt, {"a", "c"}, {"b"}},
        {"all erased", {}, {}, std::nullopt, {}, {"a", "b", "c"}},
        {"a stroke added", {strokeA, strokeB, strokeC, strokeD}, {}, std::nullopt, {"a", "b", "c", "new"}, {}},
        {"a known id replaces the held one untombstoned", {strokeA, strokeB, strokeC}, {{keyB, "K"}}, std::nullopt,
         {"a", "K", "c"}, {}},
        {"ordered ids with empty texts", {strokeA, strokeB, strokeC}, {}, std::vector<std::string>{"", "O", ""},
         {"a", "O", "c"}, {}},
        {"ordered ids override known ids", {strokeA, strokeB, strokeC}, {{keyB, "K"}},
         std::vector<std::string>{"", "O", ""}, {"a", "O", "c"}, {}},
        {"ordered ids one short are ignored", {strokeA, strokeB, strokeC}, {}, std::vector<std::string>{"X", "Y"},
         {"a", "b", "c"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar sidecar("paper", std::nullopt, t1);
        auto first = drawingOf({strokeA, strokeB, strokeC});
        sidecar.setPageDrawing(first, "4", {}, std::nullopt, t1, false);
        auto firstIDs = idsOf(sidecar, "4", first);
        std::map<std::string, std::string> names{{"a", firstIDs[0]}, {"b", firstIDs[1]}, {"c", firstIDs[2]}};

        auto drawing = drawingOf(c.strokes);
        sidecar.setPageDrawing(drawing, "4", c.known, c.ordered, t2, false);

        if (c.strokes.empty()) {
            EXPECT_FALSE(sidecar.strokeIDs.contains("4"));  // removed, not left empty
        } else {
            auto ids = idsOf(sidecar, "4", drawing);
            ASSERT_EQ(ids.size(), c.ids.size());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (c.ids[i] == "new") {
                    EXPECT_EQ(ulidMilliseconds(ids[i]), millisecondsOf(t2));
                } else {
                    EXPECT_EQ(ids[i], names.contains(c.ids[i]) ? names[c.ids[i]] : c.ids[i]) << i;
                }
            }
            EXPECT_EQ(sidecar.strokeIDs.at("4").size(), c.strokes.size());
        }
        std::map<std::string, TimePoint> tombstones;
        for (const auto& name : c.tombstoned) tombstones[names[name]] = t2;
        EXPECT_EQ(sidecar.strokeTombstones, tombstones);
    }
}

TEST(InkSidecarPageDrawing, AnErasedStrokeDrawnAgainGetsItsOldIdOnlyWhenKnown) {
    for (bool passKnown : {false, true}) {
        SCOPED_TRACE(passKnown);
        InkSidecar sidecar("paper", std::nullopt, at(1));
        sidecar.setPageDrawing(drawingOf({strokeA, strokeB}), "0", {}, std::nullopt, at(1), false);
        const std::string oldB = sidecar.strokeIDs.at("0").at(strokeKey(strokeB));
        sidecar.setPageDrawing(drawingOf({strokeA}), "0", {}, std::nullopt, at(2), false);
        ASSERT_TRUE(sidecar.strokeTombstones.contains(oldB));

        InkSidecar::StrokeIDMap known;
        if (passKnown) known[strokeKey(strokeB)] = oldB;
        sidecar.setPageDrawing(drawingOf({strokeA, strokeB}), "0", known, std::nullopt, at(3), false);
        const std::string newB = sidecar.strokeIDs.at("0").at(strokeKey(strokeB));
        EXPECT_EQ(newB == oldB, passKnown);
        EXPECT_EQ(sidecar.strokeTombstones.contains(oldB), !passKnown);
    }
}

TEST(InkSidecarPageDrawing, StrokesWithEqualKeysShareOneId) {
    // The same bounds, point count and colour by different points.
    auto down = strokeThrough({{0, 0}, {10, 10}}), up = strokeThrough({{0, 10}, {10, 0}});
    ASSERT_EQ(strokeKey(down), strokeKey(up));
    for (bool deterministic : {false, true}) {
        InkSidecar sidecar("paper", std::nullopt, at(1));
        auto drawing = drawingOf({down, up, strokeB});
        sidecar.setPageDrawing(drawing, "2", {}, std::nullopt, at(5), deterministic);
        EXPECT_EQ(sidecar.strokeIDs.at("2").size(), 2u);
        auto ids = idsOf(sidecar, "2", drawing);
        EXPECT_EQ(ids[0], ids[1]);
        if (deterministic) {
            EXPECT_EQ(ids[0], deterministicStrokeID(down, "2"));
        }
    }
}

TEST(InkSidecarPageDrawing, BackfillGivesDeterministicIdsToPagesWithout) {
    InkSidecar sidecar("paper", std::nullopt, at(1));
    const auto page = [](std::vector<Stroke> strokes) {
        return InkSidecar::PageInk{at(1), drawingOf(std::move(strokes)).encode()};
    };
    sidecar.pages["0"] = page({strokeA, strokeB});
    sidecar.pages["1"] = page({strokeA});
    sidecar.strokeIDs["1"] = {{strokeKey(strokeA), "KEPT"}};
    sidecar.pages["2"] = page({strokeC});
    sidecar.tombstones["2"] = at(2);
    sidecar.pages["x"] = page({strokeC});
    sidecar.pages["3"] = {at(1), "not a drawing"};
    sidecar.pages["10"] = page({strokeC, strokeD});
    sidecar.pages["11"] = page({strokeD});
    sidecar.strokeIDs["11"] = {};

    auto filled = sidecar.backfillStrokeIDs({strokeKey(strokeD)});
    EXPECT_EQ(filled, (std::vector<std::int64_t>{0, 10}));  // numerically ascending
    EXPECT_EQ(sidecar.strokeIDs.at("0"),
              (InkSidecar::StrokeIDMap{{strokeKey(strokeA), deterministicStrokeID(strokeA, "0")},
                                       {strokeKey(strokeB), deterministicStrokeID(strokeB, "0")}}));
    EXPECT_EQ(sidecar.strokeIDs.at("10"), (InkSidecar::StrokeIDMap{{strokeKey(strokeC), deterministicStrokeID(strokeC, "10")}}));
    EXPECT_EQ(sidecar.strokeIDs.at("1").at(strokeKey(strokeA)), "KEPT");
    EXPECT_TRUE(sidecar.strokeIDs.at("11").empty());  // only excluded strokes: nothing to fill
    for (const char* skipped : {"2", "x", "3"}) EXPECT_FALSE(sidecar.strokeIDs.contains(skipped)) << skipped;

    auto before = sidecar;
    EXPECT_TRUE(sidecar.backfillStrokeIDs({strokeKey(strokeD)}).empty());
    EXPECT_EQ(sidecar, before);
}

TEST(OrderedStrokeIDs, LineUpWithTheStoredStrokes) {
    const std::string bytes = drawingOf({strokeA, strokeB, strokeC}).encode();
    struct Case {
        const char* name;
        std::string bytes;
        InkSidecar::StrokeIDMap ids;
        std::optional<std::vector<std::string>> ordered;
    } cases[] = {
        {"no map: not even decoded", "not a drawing", {}, std::nullopt},
        {"bytes that do not decode", "not a drawing", {{strokeKey(strokeA), "A"}}, std::nullopt},
        {"a map that knows none of the strokes", bytes, {{strokeKey(strokeD), "D"}}, std::nullopt},
        {"the middle stroke known", bytes, {{strokeKey(strokeB), "B"}}, std::vector<std::string>{"", "B", ""}},
        {"all known", bytes, {{strokeKey(strokeA), "A"}, {strokeKey(strokeB), "B"}, {strokeKey(strokeC), "C"}},
         std::vector<std::string>{"A", "B", "C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(orderedStrokeIDs(c.bytes, c.ids), c.ordered) << c.name;
}

TEST(InkSidecarClearPage, APDFPageLosesItsInkAndTombstonesItsStrokes) {
    InkSidecar sidecar("paper", std::nullopt, at(1));
    sidecar.schemaVersion = 3;
    sidecar.pages["5"] = {at(10), "ink"};
    sidecar.strokeIDs["5"] = {{"k1", "ID1"}, {"k2", "ID2"}};
    sidecar.strokeTombstones["ID1"] = at(3);
    sidecar.pages["6"] = {at(10), "other"};
    sidecar.strokeIDs["6"] = {{"k3", "ID3"}};
    sidecar.sidecarAppliedAt["5"] = at(9);
    const TimePoint time = at(50) + std::chrono::milliseconds(400);

    sidecar.clearPage(5, time);
    EXPECT_FALSE(sidecar.pages.contains("5"));
    EXPECT_FALSE(sidecar.strokeIDs.contains("5"));
    EXPECT_EQ(sidecar.strokeTombstones, (std::map<std::string, TimePoint>{{"ID1", time}, {"ID2", time}}));
    EXPECT_EQ(sidecar.tombstones.at("5"), time);
    EXPECT_EQ(sidecar.updatedAt, time);
    EXPECT_EQ(sidecar.schemaVersion, 2);
    EXPECT_TRUE(sidecar.readingBases.empty());
    EXPECT_EQ(sidecar.sidecarAppliedAt.at("5"), at(9));  // untouched
    EXPECT_TRUE(sidecar.pages.contains("6"));
}

TEST(InkSidecarClearPage, AReadingBucketRetainsItsAttributesInItsBasis) {
    const TimePoint time = at(50) + std::chrono::milliseconds(400);
    auto bucket = [] {
        InkSidecar sidecar("paper", std::nullopt, at(1));
        sidecar.pages["77"] = {at(10), "ink"};
        sidecar.blockIdentities["77"] = richIdentity("b1:00000000000000aa", 4);
        sidecar.readingSpaces["77"] = "text2";
        sidecar.readingAnchorWidths["77"] = 320.5;
        return sidecar;
    };
    const ReadingInkBasis::Retained retained{.identity = richIdentity("b1:00000000000000aa", 4), .space = "text2",
                                             .anchorWidth = 320.5};

    // Without a basis: a new "retained" one, captured at the whole second.
    auto sidecar = bucket();
    sidecar.clearPage(77, time);
    ASSERT_TRUE(sidecar.readingBases.contains("77"));
    const auto& made = sidecar.readingBases.at("77");
    EXPECT_EQ(made.source.raw(), "retained");
    EXPECT_EQ(made.capturedAt, at(50));
    EXPECT_EQ(made.blockID, "b1:00000000000000aa");
    EXPECT_EQ(made.page, 4);
    EXPECT_EQ(made.lastPage, 4);
    EXPECT_FALSE(made.uniqueChecked);
    EXPECT_EQ(made.retained, retained);
    EXPECT_FALSE(made.text || made.identity || made.estimator);
    EXPECT_TRUE(sidecar.blockIdentities.empty() && sidecar.readingSpaces.empty() && sidecar.readingAnchorWidths.empty());

    // With a basis: that basis carries the record, replacing an older one.
    sidecar = bucket();
    auto written = basis("written", at(8));
    written.retained = ReadingInkBasis::Retained{.space = "row"};
    sidecar.readingBases["77"] = written;
    sidecar.clearPage(77, time);
    written.retained = retained;
    EXPECT_EQ(sidecar.readingBases.at("77"), written);

    // Only a width: no identity, so no block id or pages.
    sidecar = bucket();
    sidecar.blockIdentities.clear();
    sidecar.readingSpaces.clear();
    sidecar.clearPage(77, time);
    EXPECT_EQ(sidecar.readingBases.at("77").retained, ReadingInkBasis::Retained{.anchorWidth = 320.5});
    EXPECT_FALSE(sidecar.readingBases.at("77").blockID || sidecar.readingBases.at("77").page);
}

TEST(InkSidecarLatestActivity, TakesTheLatestOfPageTombstoneAndRemoteApply) {
    InkSidecar sidecar("paper", std::nullopt, at(1));
    sidecar.pages["1"] = {at(10), "ink"};
    sidecar.sidecarAppliedAt["1"] = at(20);
    sidecar.tombstones["1"] = at(15);
    sidecar.tombstones["2"] = at(30);
    EXPECT_EQ(sidecar.latestActivity("1"), at(20));
    EXPECT_EQ(sidecar.latestActivity("2"), at(30));
    EXPECT_EQ(sidecar.latestActivity("3"), std::nullopt);
}

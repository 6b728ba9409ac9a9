#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Quillar/ink/storage/InkSidecar.h"
#include "tests/ink/storage/SidecarFixtures.h"

using namespace quillar;
using namespace quillar::sidecarfixture;

namespace {

const ReadingInkBasis::Retained record{.space = "row", .anchorWidth = 210};

ReadingInkBasis withRecord(ReadingInkBasis b) {
    b.retained = record;
    return b;
}

// Bucket 9 holds ink with strokes "S1" and "S2".
InkSidecar inkedBucket() {
    InkSidecar sidecar("paper", std::nullopt, at(1));
    sidecar.pages["9"] = {at(10), "ink"};
    sidecar.strokeIDs["9"] = {{"k1", "S1"}, {"k2", "S2"}};
    return sidecar;
}

}  // namespace

TEST(InkSidecarTakeRetained, GivesBackTheRecordAnEraseKept) {
    struct Case {
        const char* name;
        std::optional<ReadingInkBasis> stored;
        std::optional<ReadingInkBasis::Retained> taken;
        std::optional<ReadingInkBasis> left;
    } cases[] = {
        {"a retained basis goes with its record", withRecord(basis("retained", at(5))), record, std::nullopt},
        {"another basis stays without it", withRecord(basis("written", at(5))), record, basis("written", at(5))},
        {"a basis without a record", basis("written", at(5)), std::nullopt, basis("written", at(5))},
        {"no basis", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar sidecar = inkedBucket();
        if (c.stored) sidecar.readingBases["9"] = *c.stored;
        EXPECT_EQ(sidecar.takeRetained(9), c.taken);
        std::optional<ReadingInkBasis> left;
        if (sidecar.readingBases.contains("9")) left = sidecar.readingBases.at("9");
        EXPECT_EQ(left, c.left);
    }
}

TEST(InkSidecarUpdateBasis, StoresWhatTheBasesResolveTo) {
    auto written = basis("written", at(5));
    auto adopted = basis("adopted", at(9));
    auto badRegion = basis("stale-ast", at(9));
    badRegion.region = std::vector<double>{0, 0, std::numeric_limits<double>::infinity(), 1};
    auto badWidth = basis("stale-ast", at(9));
    badWidth.retained = ReadingInkBasis::Retained{.anchorWidth = std::nan("")};
    auto badRow = basis("stale-ast", at(9));
    badRow.localRow = ReadingInkBasis::LocalRow{.region = {0, 0, 1, 1}, .rowWidth = std::nan(""), .rowHeight = 5};
    struct Case {
        const char* name;
        std::optional<ReadingInkBasis> stored;
        ReadingInkBasis incoming;
        bool changed;
        std::optional<ReadingInkBasis> after;
    } cases[] = {
        {"a bucket without a basis takes it", std::nullopt, written, true, written},
        {"a weaker basis leaves the stored one", written, adopted, false, written},
        {"a stronger basis replaces it", adopted, written, true, written},
        {"a number JSON cannot hold is refused", adopted, badRegion, false, adopted},
        {"also in the retained record", std::nullopt, badWidth, false, std::nullopt},
        {"also in the local row", std::nullopt, badRow, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar sidecar = inkedBucket();
        if (c.stored) sidecar.readingBases["9"] = *c.stored;
        EXPECT_EQ(sidecar.updateBasis(c.incoming, 9), c.changed);
        std::optional<ReadingInkBasis> after;
        if (sidecar.readingBases.contains("9")) after = sidecar.readingBases.at("9");
        EXPECT_EQ(after, c.after);
    }
}

TEST(InkSidecarTableOffer, IsEmptyWithoutAttributes) {
    EXPECT_TRUE((InkSidecar::TableOffer{.strokeIDs = {"S1"}}.isEmpty()));
    EXPECT_FALSE((InkSidecar::TableOffer{.space = ReadingInkSpace::row}.isEmpty()));
    EXPECT_FALSE((InkSidecar::TableOffer{.anchorWidth = 0}.isEmpty()));
    EXPECT_FALSE((InkSidecar::TableOffer{.basis = basis("adopted", at(1))}.isEmpty()));
    EXPECT_FALSE((InkSidecar::TableOffer{.identity = richIdentity()}.isEmpty()));
}

TEST(InkSidecarTableOffer, FillsInWhatTheBucketLacks) {
    const InkSidecar::TableOffer full{.identity = richIdentity(), .space = ReadingInkSpace::textScaled,
                                      .anchorWidth = 300, .basis = withRecord(basis("written", at(20))),
                                      .strokeIDs = {"S1", "S2"}};
    auto offer = [&](std::function<void(InkSidecar::TableOffer&)> change) {
        auto changed = full;
        change(changed);
        return changed;
    };
    struct Case {
        const char* name;
        std::function<void(InkSidecar&)> setUp;
        InkSidecar::TableOffer offer;
        bool changed;
        std::function<void(const InkSidecar&)> check;
    } cases[] = {
        {"a bucket without ink", [](InkSidecar& s) { s.pages.clear(); }, full, false, nullptr},
        {"a tombstoned bucket", [](InkSidecar& s) { s.tombstones["9"] = at(11); }, full, false, nullptr},
        {"an empty bucket takes everything", nullptr, full, true,
         [&](const InkSidecar& s) {
             EXPECT_EQ(s.blockIdentities.at("9"), richIdentity());
             EXPECT_EQ(s.readingSpaces.at("9"), "text3");
             EXPECT_EQ(s.readingAnchorWidths.at("9"), 300);
             EXPECT_EQ(s.readingBases.at("9"), basis("written", at(20)));  // without the offer's record
         }},
        {"stroke ids one different: identity and basis, no space or width", nullptr,
         offer([](auto& o) { o.strokeIDs = {"S1", "S3"}; }), true,
         [](const InkSidecar& s) {
             EXPECT_TRUE(s.blockIdentities.contains("9") && s.readingBases.contains("9"));
             EXPECT_FALSE(s.readingSpaces.contains("9") || s.readingAnchorWidths.contains("9"));
         }},
        {"an existing space and width stay",
         [](InkSidecar& s) {
             s.readingSpaces["9"] = "text2";
             s.readingAnchorWidths["9"] = 120;
         },
         offer([](auto& o) { o.space = ReadingInkSpace::row; }), true,
         [](const InkSidecar& s) {
             EXPECT_EQ(s.readingSpaces.at("9"), "text2");
             EXPECT_EQ(s.readingAnchorWidths.at("9"), 120);
         }},
        {"no stroke ids and an empty id set match", [](InkSidecar& s) { s.strokeIDs.clear(); },
         InkSidecar::TableOffer{.space = ReadingInkSpace::textFixed, .strokeIDs = {}}, true,
         [](const InkSidecar& s) { EXPECT_EQ(s.readingSpaces.at("9"), "text2"); }},
        {"an identity drops a retained basis and its record",
         [](InkSidecar& s) { s.readingBases["9"] = withRecord(basis("retained", at(3))); },
         InkSidecar::TableOffer{.identity = richIdentity(), .strokeIDs = {"X"}}, true,
         [](const InkSidecar& s) { EXPECT_FALSE(s.readingBases.contains("9")); }},
        {"an identity the bucket had still drops another basis's record",
         [](InkSidecar& s) {
             s.blockIdentities["9"] = richIdentity();
             s.readingBases["9"] = withRecord(basis("stale-ast", at(3)));
         },
         InkSidecar::TableOffer{.strokeIDs = {"X"}}, true,
         [](const InkSidecar& s) { EXPECT_EQ(s.readingBases.at("9"), basis("stale-ast", at(3))); }},
        {"a richer identity of the same block replaces a bare one",
         [](InkSidecar& s) { s.blockIdentities["9"] = richIdentity().bare(); },
         InkSidecar::TableOffer{.identity = richIdentity(), .strokeIDs = {"X"}}, true,
         [](const InkSidecar& s) { EXPECT_EQ(s.blockIdentities.at("9"), richIdentity()); }},
        {"a weaker basis and an identity it has change nothing",
         [](InkSidecar& s) {
             s.blockIdentities["9"] = richIdentity();
             s.readingBases["9"] = basis("moved", at(3));
         },
         InkSidecar::TableOffer{.identity = richIdentity("b1:00000000000000cc"), .basis = basis("adopted", at(30)),
                                .strokeIDs = {"X"}},
         false, [](const InkSidecar& s) { EXPECT_EQ(s.blockIdentities.at("9"), richIdentity()); }},
        {"a width JSON cannot hold counts as none", nullptr,
         InkSidecar::TableOffer{.anchorWidth = std::numeric_limits<double>::infinity(), .strokeIDs = {"S1", "S2"}},
         false, [](const InkSidecar& s) { EXPECT_FALSE(s.readingAnchorWidths.contains("9")); }},
        {"a basis JSON cannot hold counts as none", nullptr,
         offer([](auto& o) {
             o = {};
             o.basis = basis("written", at(20));
             o.basis->rowWidth = std::nan("");
         }),
         false, [](const InkSidecar& s) { EXPECT_FALSE(s.readingBases.contains("9")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InkSidecar sidecar = inkedBucket();
        if (c.setUp) c.setUp(sidecar);
        const InkSidecar before = sidecar;
        EXPECT_EQ(sidecar.applyTableOffer(c.offer, 9), c.changed);
        if (!c.changed) {
            EXPECT_EQ(sidecar, before);
        }
        if (c.check) c.check(sidecar);
    }
}

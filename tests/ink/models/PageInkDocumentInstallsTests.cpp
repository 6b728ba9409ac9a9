// Taking up ink that sync wrote into the store while the paper is open, on a manual main queue.
#include "tests/ink/models/PageInkDocumentWorld.h"

namespace quillar::test {
namespace {

using Variant = InkStore::Variant;

class PageInkDocumentInstallsTest : public PageInkDocumentTest {
protected:
    // The store holds `stored`; the document shows what it showed before.
    void storeHolds(const InkSidecar& stored) { store->loads = {stored}; }
};

TEST_F(PageInkDocumentInstallsTest, EdgeCasesOfTheInstallEntryPoints) {
    struct Case {
        const char* name;
        Variant variant;
        std::function<void(PageInkDocument&, ScriptedInkStore&)> act;
        int loads;
        bool installsPage5;
    } cases[] = {
        {"an empty page list", Variant::pdf,
         [](PageInkDocument& d, ScriptedInkStore&) { d.installSyncedPages({}, true); }, 0, false},
        {"buckets on a PDF document", Variant::pdf,
         [](PageInkDocument& d, ScriptedInkStore&) { d.installSyncedBuckets({5}); }, 0, false},
        {"an empty bucket list", Variant::reading,
         [](PageInkDocument& d, ScriptedInkStore&) { d.installSyncedBuckets({}); }, 0, false},
        {"a rebind while the sidecar loads", Variant::pdf,
         [](PageInkDocument& d, ScriptedInkStore& s) {
             s.duringLoad = [&] { d.bind("G", std::nullopt, "D2"); };
             d.installSyncedPages({5}, true);
         },
         1, false},
        {"a failing load", Variant::pdf,
         [](PageInkDocument& d, ScriptedInkStore& s) {
             s.loads = {std::string("disk gone")};
             d.installSyncedPages({5}, true);
         },
         1, false},
        {"a quiet install", Variant::pdf,
         [](PageInkDocument& d, ScriptedInkStore&) { d.installSyncedPages({5}, false); }, 1, true},
    };
    for (const auto& c : cases) {
        auto document = makeDocument("F", std::nullopt, "D", c.variant);
        storeHolds(sidecarWith({{5, three}}));
        store->loadCalls = 0;
        const auto presence = document->inkPresenceRevision();
        const auto history = document->historyRevision();
        c.act(*document, *store);
        drain();
        store->duringLoad = {};
        EXPECT_EQ(store->loadCalls, c.loads) << c.name;
        EXPECT_EQ(document->drawing(5) == three, c.installsPage5) << c.name;
        EXPECT_FALSE(document->isInstalling()) << c.name << ": the gate is open again";
        EXPECT_EQ(document->inkPresenceRevision(), presence) << c.name;
        EXPECT_EQ(document->historyRevision(), history) << c.name;
    }
}

TEST_F(PageInkDocumentInstallsTest, AnAnnouncedInstallAndAnAnnouncementRaiseEachRevisionOnce) {
    auto document = makeDocument();
    storeHolds(sidecarWith({{5, three}}));
    auto presence = document->inkPresenceRevision();
    auto history = document->historyRevision();
    document->installSyncedPages({5}, true);
    drain();
    EXPECT_EQ(document->drawing(5), three);
    EXPECT_EQ(document->inkPresenceRevision(), presence + 1);
    EXPECT_EQ(document->historyRevision(), history + 1);

    presence = document->inkPresenceRevision();
    history = document->historyRevision();
    bool announced = false;
    document->announceSyncedPages([&] { announced = true; });
    drain();
    EXPECT_TRUE(announced);
    EXPECT_EQ(document->inkPresenceRevision(), presence + 1);
    EXPECT_EQ(document->historyRevision(), history + 1);
}

TEST_F(PageInkDocumentInstallsTest, TwoInstallsRunInTurnAndTheSecondKeepsTheEpochsOfItsRequest) {
    auto document = makeDocument();
    storeHolds(sidecarWith({{5, three}, {6, three}}));
    document->installSyncedPages({5}, false);
    // Page 6 is drawn after the second install was requested, while the first one still holds the gate.
    document->installSyncedPages({6}, false);
    EXPECT_TRUE(document->isInstalling());
    document->caches()->withLock([&](PageInkCaches::Locked& s) {
        s.drawingCache[6] = one;
        s.advanceWriteEpoch(6);
    });
    drain();
    EXPECT_EQ(document->drawing(5), three);
    EXPECT_EQ(document->drawing(6), one) << "drawn on since the request";
    EXPECT_FALSE(document->isInstalling());
}

TEST_F(PageInkDocumentInstallsTest, ACommitPreparedBeforeAnInstallOfItsPageDoesNotSaveOverIt) {
    auto document = makeDocument();
    const auto epoch = document->writeEpoch(5);
    store->replaceSidecar(sidecarWith({{5, three}}), std::nullopt);
    document->installSyncedPages({5}, true);
    drain();
    ASSERT_EQ(document->drawing(5), three);
    ASSERT_NE(document->writeEpoch(5), epoch) << "the install advanced the page's epoch";

    document->schedulePersist(one, 5, epoch, std::nullopt);
    drain();
    EXPECT_TRUE(store->saves.empty());
    EXPECT_EQ(store->load("F", std::nullopt).pages.at("5").drawingData, three.encode());
}

TEST_F(PageInkDocumentInstallsTest, AnUnsettledLoadsRecheckInstallsThePagesThatChanged) {
    auto document = makeDocument();
    // Every read differs from the one before; the re-check then finds page 5 changed once more.
    store->loads = {sidecarWith({{5, one}}, 101), sidecarWith({{5, two}}, 102), sidecarWith({{5, one}}, 103),
                    sidecarWith({{5, two}}, 104), sidecarWith({{5, three}}, 105)};
    bool done = false;
    document->reload([&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(document->drawing(5), three);
    EXPECT_FALSE(document->isInstalling());
}

TEST_F(PageInkDocumentInstallsTest, RecapturingWrittenBasesAnswersZeroWhenThereIsNothingToDo) {
    for (Variant variant : {Variant::pdf, Variant::reading}) {
        auto document = makeDocument("F", std::nullopt, "D", variant);
        std::int64_t answered = -1;
        document->recaptureWrittenBases([&](std::int64_t count) { answered = count; });
        drain();
        EXPECT_EQ(answered, 0) << "no placement document";
    }
}

}  // namespace
}  // namespace quillar::test

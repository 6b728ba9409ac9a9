// The periodic look for remote changes: when it asks, what it refreshes for, and what it drops.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/screen/models/LibraryChangeCheck.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

struct ChangeCheckWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::unique_ptr<LibraryModel> model;

    ChangeCheckWorld() {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        model = std::make_unique<LibraryModel>(
            LibraryModel::Dependencies{nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        // A catalogue that a dated refresh would update, at library version 5.
        model->setDocuments({document("d1", "f1")});
        model->setLastSynced(TimePoint(std::chrono::seconds(1715000000)));
        LibraryCatalogSnapshot::write(snapshotOf({document("d1", "f1")}), std::string("acct-a"));
        model->setCatalogLibraryVersion(5);
        provider->documentsAnswer = {document("d1", "f1")};
    }
    ~ChangeCheckWorld() {
        model.reset();
        LibraryCatalogSnapshot::resetCachesForTesting();
        Clock::setShared(nullptr);
    }

    void check() {
        auto done = LibraryChangeCheck::run(provider, clock->now(), QPointer<LibraryModel>(model.get()));
        ASSERT_TRUE(queue->runUntil([&] { return done->isFinished(); }));
    }
    std::size_t calls(const char* name) const { return provider->log->calls(name).size(); }
};

TEST(LibraryChangeCheck, RefreshesOnlyWhenTheVersionMovedAndTheChangesMatter) {
    const struct {
        const char* what;
        std::optional<std::int64_t> stored;
        std::int64_t remote;
        ZozuduLibraryChanges changes;
        bool fails;
        std::size_t changeRequests;
        bool refreshes;
    } cases[] = {
        {"same version", 5, 5, {}, false, 0, false},
        {"no stored version", std::nullopt, 5, {}, false, 0, true},
        {"moved, nothing that matters", 5, 6, {0, false, false, {"other"}}, false, 1, false},
        {"moved, an item changed", 5, 6, {1, false, false, {}}, false, 1, true},
        {"moved, more than listed", 5, 6, {0, true, false, {}}, false, 1, true},
        {"moved, a catalogue attachment deleted", 5, 6, {0, false, false, {"f1"}}, false, 1, true},
        {"moved, the change request fails", 5, 6, {}, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeCheckWorld world;
        world.model->setCatalogLibraryVersion(c.stored);
        world.provider->api->libraryVersion = c.remote;
        world.provider->api->changes = c.changes;
        if (c.fails)
            world.provider->log->fail("changesSinceVersion", std::make_exception_ptr(ZozuduAPIError::notFound()));
        world.check();
        EXPECT_EQ(world.calls("fetchTopItemVersions"), c.refreshes ? 2u : 1u);  // a refresh asks again
        EXPECT_EQ(world.calls("changesSinceVersion"), c.changeRequests);
        EXPECT_EQ(world.calls("documents"), c.refreshes ? 1u : 0u);
        if (c.changeRequests && !c.refreshes && !c.fails) {
            EXPECT_EQ(world.model->catalogLibraryVersion(), 6);
        }
    }
}

TEST(LibraryChangeCheck, AsksAtMostOncePerThirtySecondsAndNeverDuringARefresh) {
    ChangeCheckWorld world;
    world.check();
    world.clock->advance(10s);
    world.check();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 1u);
    world.clock->advance(20s);
    world.check();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 2u);

    world.clock->advance(60s);
    world.model->setIsLoading(true);
    const auto stamp = world.model->lastLibraryChangeCheck();
    world.check();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 2u);
    EXPECT_EQ(world.model->lastLibraryChangeCheck(), stamp);  // not moved

    world.model->setIsLoading(false);
    world.model->setLastLibraryChangeCheck(world.clock->now() + std::chrono::hours(24));  // clock set back
    world.check();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 3u);
    EXPECT_EQ(world.model->lastLibraryChangeCheck(), world.clock->now());
}

TEST(LibraryChangeCheck, DropsAnAnswerForAnotherAccountOrScope) {
    for (const bool switchScope : {false, true}) {
        SCOPED_TRACE(switchScope ? "scope" : "account");
        ChangeCheckWorld world;
        world.model->setCatalogLibraryVersion(std::nullopt);  // would refresh
        world.provider->log->hold("fetchTopItemVersions");
        auto done = LibraryChangeCheck::run(world.provider, world.clock->now(), QPointer<LibraryModel>(world.model.get()));
        ASSERT_TRUE(world.queue->runUntil([&] { return world.calls("fetchTopItemVersions") == 1; }));
        if (switchScope)
            world.model->setScope(LibraryScope::group("g1"));
        else
            AccountDataRoot::setActiveAccountID(std::string("acct-b"));
        world.provider->log->release("fetchTopItemVersions");
        ASSERT_TRUE(world.queue->runUntil([&] { return done->isFinished(); }));
        EXPECT_EQ(world.calls("documents"), 0u);
    }
}

}  // namespace
}  // namespace quillar::test

// The screen's entry to catalogue refreshes: one refresh per model, equal requests share it, other plans wait and
// start the next one, account switches and cancelling leave newer refreshes alone; and the annotation-cache reader.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenRefresh.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

struct ScreenRefreshWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::unique_ptr<LibraryModel> model;

    ScreenRefreshWorld() {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        model = std::make_unique<LibraryModel>(
            LibraryModel::Dependencies{nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
    }
    ~ScreenRefreshWorld() {
        model.reset();
        LibraryScreenRefresh::installAnnotationCacheRefresher(nullptr);
        LibraryCatalogSnapshot::resetCachesForTesting();
        Clock::setShared(nullptr);
    }

    std::shared_ptr<TaskCompletion> refresh(bool force) {
        return LibraryScreenRefresh::refreshCatalog(provider, force, QPointer<LibraryModel>(model.get()));
    }
    void waitForCalls(const std::string& name, std::size_t count) {
        ASSERT_TRUE(queue->runUntil([&] { return provider->log->calls(name).size() >= count; }));
    }
    void finish(const std::shared_ptr<TaskCompletion>& task) {
        ASSERT_TRUE(queue->runUntil([&] { return task->isFinished(); }));
    }
    // A model that would fetch only what changed since its last sync.
    void makeIncremental() {
        model->setDocuments({document("d1", "f1")});
        model->setLastSynced(TimePoint(std::chrono::seconds(1715000000)));
        LibraryCatalogSnapshot::write(snapshotOf({document("d1", "f1")}), std::string("acct-a"));
    }
};

TEST(LibraryScreenRefresh, EqualRequestsShareOneRefresh) {
    ScreenRefreshWorld world;
    world.provider->documentsAnswer = {document("d1")};
    world.provider->log->hold("documents");
    const auto generation = world.model->catalogGeneration();

    auto first = world.refresh(false);
    auto second = world.refresh(false);
    world.waitForCalls("documents", 1);
    world.queue->runPending();
    EXPECT_FALSE(first->isFinished());
    EXPECT_FALSE(second->isFinished());

    world.provider->log->release("documents");
    world.finish(first);
    world.finish(second);
    EXPECT_EQ(world.provider->log->calls("documents").size(), 1u);
    EXPECT_EQ(world.model->catalogGeneration(), generation + 1);
    EXPECT_FALSE(world.model->catalogRefresh.has_value());
}

TEST(LibraryScreenRefresh, AnotherPlanWaitsThenStartsTheNextGeneration) {
    ScreenRefreshWorld world;
    world.makeIncremental();
    world.provider->documentsAnswer = {document("d1", "f1")};
    world.provider->log->hold("documents");

    auto incremental = world.refresh(false);
    const auto generation = world.model->catalogGeneration();
    auto full = world.refresh(true);
    world.waitForCalls("documents", 1);
    world.queue->runPending();
    EXPECT_EQ(world.model->catalogGeneration(), generation);  // the full one waits

    world.provider->log->release("documents");
    world.finish(incremental);
    world.finish(full);
    EXPECT_EQ(world.provider->log->calls("documents").size(), 2u);
    EXPECT_EQ(world.model->catalogGeneration(), generation + 1);
}

TEST(LibraryScreenRefresh, AccountSwitchOrCancelAppliesNothingAndLeavesTheNewerRefresh) {
    for (const bool switchAccount : {false, true}) {
        SCOPED_TRACE(switchAccount ? "account switched" : "cancelled");
        ScreenRefreshWorld world;
        world.provider->documentsAnswer = {document("old")};
        world.provider->log->hold("documents");
        auto stale = world.refresh(false);
        world.waitForCalls("documents", 1);

        if (switchAccount) AccountDataRoot::setActiveAccountID(std::string("acct-b"));
        world.model->cancelCatalogRefresh();  // the account handler cancels before it refreshes again
        world.provider->log->hold("fetchTopItemVersions");
        auto newer = world.refresh(false);
        const auto newerGeneration = world.model->catalogGeneration();

        world.provider->log->release("documents");
        world.finish(stale);
        EXPECT_TRUE(world.model->documents().empty());          // the stale answer was dropped
        EXPECT_TRUE(world.model->catalogRefresh.has_value());   // and the newer refresh keeps its slot
        EXPECT_FALSE(newer->isFinished());

        world.provider->log->release("fetchTopItemVersions");
        world.finish(newer);
        EXPECT_FALSE(world.model->catalogRefresh.has_value());
        EXPECT_EQ(world.model->catalogGeneration(), newerGeneration);
        EXPECT_EQ(world.model->catalogOwner()->accountID, switchAccount ? "acct-b" : "acct-a");
    }
}

TEST(LibraryScreenRefresh, AnnotationCacheReader) {
    ScreenRefreshWorld world;
    std::vector<std::string> keys;
    LibraryScreenRefresh::installAnnotationCacheRefresher(
        [&](std::shared_ptr<ZozuduProvider>, const std::string& key, const std::optional<std::string>&) {
            keys.push_back(key);
            if (key.starts_with("acct-a|group:")) throw std::runtime_error("offline");
            return true;
        });
    auto read = [&](bool signedIn) {
        std::optional<bool> answer;
        LibraryScreenRefresh::refreshZozuduAnnotationCache(*world.model, {signedIn, world.provider},
                                                           [&](bool changed) { answer = changed; });
        EXPECT_TRUE(world.queue->runUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    };

    EXPECT_FALSE(read(false));
    world.model->setIsSyntheticFixture(true);
    EXPECT_FALSE(read(true));
    EXPECT_TRUE(keys.empty());  // nothing fetched

    world.model->setIsSyntheticFixture(false);
    EXPECT_TRUE(read(true));
    AccountDataRoot::setActiveAccountID(std::nullopt);
    EXPECT_TRUE(read(true));
    AccountDataRoot::setActiveAccountID(std::string("acct-a"));
    world.model->setScope(LibraryScope::group("42"));
    EXPECT_FALSE(read(true));
    EXPECT_EQ(keys, (std::vector<std::string>{"acct-a|personal", "|personal", "acct-a|group:42"}));
    const auto lines = DiagnosticsLog::recentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("[index] zozudu annotations read failed: offline"), std::string::npos);
}

}  // namespace
}  // namespace quillar::test

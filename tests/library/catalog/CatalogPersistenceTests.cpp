// Coalesced catalogue writes: order on one worker, dropped superseded writes, awaited ones kept, failures, and the
// owner check of the library model.
#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/persistence/CatalogPersistScheduler.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "tests/library/catalog/CatalogTestSupport.h"

namespace quillar::test {
namespace {

// A write function that records what it was asked to write, and can hold the worker inside its first call.
struct RecordingWriter {
    std::mutex mutex;
    std::vector<std::string> written;  // scope keys, in order
    std::promise<void> entered;
    std::shared_future<void> release;
    bool holdFirst = false;
    bool fail = false;

    CatalogPersistScheduler::WriteFunction function() {
        return [this](const LibraryCatalogSnapshot& snapshot, const std::optional<std::string>&) {
            bool hold = false;
            {
                std::lock_guard lock(mutex);
                written.push_back(snapshot.scopeKey);
                hold = holdFirst && written.size() == 1;
            }
            if (hold) {
                entered.set_value();
                release.wait();
            }
            if (fail) throw std::runtime_error("disk full");
        };
    }
    std::vector<std::string> writes() {
        std::lock_guard lock(mutex);
        return written;
    }
};

CatalogPersistInputs inputsFor(std::string scopeKey) {
    CatalogPersistInputs inputs;
    inputs.file = "/catalogue/library-catalog.json";
    inputs.scopeKey = std::move(scopeKey);
    return inputs;
}

TEST(CatalogPersistence, OnlyTheNewestWriteBehindAHeldOneRunsUnlessAnotherIsAwaited) {
    CatalogWorld world;
    RecordingWriter writer;
    std::promise<void> releaser;
    writer.release = releaser.get_future().share();
    writer.holdFirst = true;
    CatalogPersistScheduler scheduler(writer.function());

    auto held = scheduler.schedule(inputsFor("held"), false, std::nullopt);
    writer.entered.get_future().wait();
    auto second = scheduler.schedule(inputsFor("second"), false, std::nullopt);
    auto awaited = scheduler.schedule(inputsFor("awaited"), true, std::nullopt);
    auto last = scheduler.schedule(inputsFor("last"), false, std::nullopt);
    releaser.set_value();
    scheduler.waitForWorker();
    world.queue->runPending();

    EXPECT_EQ(writer.writes(), (std::vector<std::string>{"held", "awaited", "last"}));
    for (const auto& task : {held, second, awaited, last}) {
        EXPECT_TRUE(task->isFinished());
        EXPECT_FALSE(task->failure());
    }
    EXPECT_EQ(scheduler.tail(), last);
}

TEST(CatalogPersistence, TheSameInputsAreWrittenOnceWithOneTask) {
    CatalogWorld world;
    RecordingWriter writer;
    CatalogPersistScheduler scheduler(writer.function());
    auto first = scheduler.schedule(inputsFor("personal"), false, std::nullopt);
    auto again = scheduler.schedule(inputsFor("personal"), true, std::nullopt);
    scheduler.waitForWorker();
    world.queue->runPending();
    EXPECT_EQ(first, again);
    EXPECT_EQ(scheduler.schedule(inputsFor("personal"), false, std::nullopt), first) << "also once finished";
    scheduler.waitForWorker();
    EXPECT_EQ(writer.writes().size(), 1u);
}

TEST(CatalogPersistence, AFailedWriteFailsItsTaskIsLoggedAndCanBeScheduledAgain) {
    CatalogWorld world;
    RecordingWriter writer;
    writer.fail = true;
    CatalogPersistScheduler scheduler(writer.function());
    auto task = scheduler.schedule(inputsFor("personal"), false, std::nullopt);
    scheduler.waitForWorker();
    EXPECT_FALSE(task->isFinished()) << "completions finish on the main queue";
    world.queue->runPending();
    ASSERT_TRUE(task->failure());
    EXPECT_FALSE(scheduler.latest());
    const auto lines = DiagnosticsLog::recentLines();
    EXPECT_NE(lines.back().find("[catalog] ! write failed · disk full"), std::string::npos) << lines.back();

    auto retry = scheduler.schedule(inputsFor("personal"), true, std::nullopt);
    EXPECT_NE(retry, task);
    scheduler.waitForWorker();
    world.queue->runPending();
    EXPECT_EQ(writer.writes().size(), 2u);
}

TEST(CatalogPersistence, TheModelWritesOnlyTheCatalogueOfTheActiveAccount) {
    CatalogWorld world;
    RecordingWriter writer;
    AccountDataRoot::setActiveAccountID(std::string("acct-owner"));
    LibraryModel model(LibraryModel::Dependencies{nullptr, writer.function()});
    model.setDocuments({document("d1", "f1")});
    model.setDocumentIDsByCollection({{"C", {"d2", "d1"}}});

    auto task = model.scheduleCatalogPersist(true);
    model.catalogPersistence().waitForWorker();
    world.queue->runPending();
    EXPECT_TRUE(task->isFinished());
    ASSERT_EQ(writer.writes(), (std::vector<std::string>{"personal"}));
    const auto& inputs = model.catalogPersistence().latest()->inputs;
    EXPECT_EQ(inputs.file, LibraryCatalogSnapshot::fileURL(std::string("acct-owner")));
    EXPECT_EQ(inputs.syncedAt, world.clock->now()) << "never synced: now";
    EXPECT_EQ(model.catalogOwner()->accountID, "acct-owner");

    AccountDataRoot::setActiveAccountID(std::string("acct-other"));
    model.setDocuments({document("d3")});
    auto skipped = model.scheduleCatalogPersist(false);
    EXPECT_TRUE(skipped->isFinished());
    model.catalogPersistence().waitForWorker();
    EXPECT_EQ(writer.writes().size(), 1u);
}

TEST(CatalogPersistence, ARealWriteAfterRemovalCreatesNoFolder) {
    CatalogWorld world;
    // Removed ids stay removed for the process, so each run takes a fresh one.
    static int run = 0;
    const std::string account = "acct-removed-persist-" + std::to_string(++run);
    AccountDataRoot::setActiveAccountID(account);
    LibraryModel model;
    model.setDocuments({document("d1", "f1")});
    auto first = model.scheduleCatalogPersist(true);
    model.catalogPersistence().waitForWorker();
    world.queue->runPending();
    EXPECT_FALSE(first->failure());
    EXPECT_TRUE(std::filesystem::exists(LibraryCatalogSnapshot::fileURL(account)));

    AccountDataRoot::removeAccountData(account);
    model.setDocuments({document("d2", "f2")});
    auto second = model.scheduleCatalogPersist(true);
    model.catalogPersistence().waitForWorker();
    world.queue->runPending();
    EXPECT_FALSE(second->failure());
    EXPECT_FALSE(std::filesystem::exists(AccountDataRoot::root(account)));
}

}  // namespace
}  // namespace quillar::test

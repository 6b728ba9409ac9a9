#include <gtest/gtest.h>

#include "Quillar/app/QuillarBackgroundTaskAssertion.h"
#include "Quillar/app/QuillarQuitGuard.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using platform::BackgroundTaskRegistry;

class BackgroundTaskAssertionTests : public ::testing::Test {
protected:
    BackgroundTaskAssertionTests() : queue_(std::make_shared<ManualMainQueue>()) { MainQueue::setShared(queue_); }
    ~BackgroundTaskAssertionTests() override { MainQueue::setShared(nullptr); }

    BackgroundTaskRegistry registry_;
    std::shared_ptr<ManualMainQueue> queue_;
    test::IsolatedAppFolders folders_;
};

TEST_F(BackgroundTaskAssertionTests, WorkThatFinishesEndsTheTaskOnceEvenIfTheHolderLetGo) {
    QuillarBackgroundTaskAssertion::Completion done;
    {
        QuillarBackgroundTaskAssertion assertion("quillar.catalog.refresh", registry_);
        assertion.run([&](auto completion) { done = std::move(completion); });
    }
    EXPECT_EQ(registry_.openCount(), 1u) << "held while the work runs";
    done();
    done();
    EXPECT_EQ(registry_.openCount(), 0u);
    EXPECT_EQ(registry_.endCalls(), 1u);
}

TEST_F(BackgroundTaskAssertionTests, EndingTwiceOrAfterExpiryEndsOnce) {
    QuillarBackgroundTaskAssertion assertion("notes-folder", registry_);
    QuillarBackgroundTaskAssertion::Completion done;
    assertion.run([&](auto completion) { done = std::move(completion); });
    registry_.expireAll();
    EXPECT_FALSE(assertion.isHolding());
    done();
    assertion.end();
    EXPECT_EQ(registry_.endCalls(), 1u);

    BackgroundTaskRegistry fresh;
    QuillarBackgroundTaskAssertion second("quillar.close.ink-sync", fresh);
    second.end();
    second.end();
    EXPECT_EQ(fresh.endCalls(), 1u);
}

TEST_F(BackgroundTaskAssertionTests, ARefusedTaskNeverCallsEnd) {
    registry_.expireAll();
    QuillarBackgroundTaskAssertion refused("late", registry_);
    EXPECT_FALSE(refused.isHolding());
    bool ran = false;
    refused.run([&](auto completion) {
        ran = true;
        completion();
    });
    EXPECT_TRUE(ran) << "the work still runs, without the extra time";
    EXPECT_EQ(registry_.endCalls(), 0u);
}

TEST_F(BackgroundTaskAssertionTests, DroppingAnUnendedAssertionEndsItsTask) {
    { QuillarBackgroundTaskAssertion dropped("quillar.close.card-flush", registry_); }
    EXPECT_EQ(registry_.openCount(), 0u);
}

TEST_F(BackgroundTaskAssertionTests, ClosingQuitsWhenTheLastTaskEnds) {
    QuillarBackgroundTaskAssertion assertion("quillar.close.cloudkit-flush", registry_);
    QuillarQuitGuard guard(registry_);
    int quits = 0;
    guard.close([&] { ++quits; });
    queue_->runPending();
    EXPECT_EQ(quits, 0);
    assertion.end();
    queue_->runPending();
    EXPECT_EQ(quits, 1);
    queue_->advance(std::chrono::seconds(31));
    EXPECT_EQ(quits, 1);
}

TEST_F(BackgroundTaskAssertionTests, ANeverEndingTaskExpiresAfterThirtySecondsAndLaterBeginsFail) {
    QuillarBackgroundTaskAssertion assertion("quillar.close.annotation-sync", registry_);
    assertion.run([](auto) {});  // never completes
    QuillarQuitGuard guard(registry_);
    int quits = 0;
    guard.close([&] { ++quits; });
    queue_->advance(std::chrono::seconds(29));
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(assertion.isHolding());
    queue_->advance(std::chrono::seconds(1));
    queue_->runPending();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(assertion.isHolding());
    EXPECT_FALSE(QuillarBackgroundTaskAssertion("after", registry_).isHolding());
}

TEST_F(BackgroundTaskAssertionTests, ClosingGivesUpLongWorkAtOnceAndStillWaitsForTasks) {
    QuillarBackgroundTaskAssertion assertion("quillar.close.cloudkit-flush", registry_);
    int givenUp = 0;
    QuillarQuitGuard guard(registry_, [&] { ++givenUp; });
    int quits = 0;
    guard.close([&] { ++quits; });
    guard.close([&] { ++quits; });
    EXPECT_EQ(givenUp, 1);
    queue_->runPending();
    EXPECT_EQ(quits, 0) << "a background task is still open";
    assertion.end();
    queue_->runPending();
    EXPECT_EQ(quits, 1);
}

TEST_F(BackgroundTaskAssertionTests, ClosingWithNothingOpenQuitsAtOnce) {
    QuillarQuitGuard guard(registry_);
    int quits = 0;
    guard.close([&] { ++quits; });
    guard.close([&] { ++quits; });
    queue_->runPending();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace quillar

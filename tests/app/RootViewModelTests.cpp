#include <gtest/gtest.h>

#include "Quillar/app/LaunchTiming.h"
#include "Quillar/app/WhatsNewRetryLoop.h"
#include "Quillar/app/models/RootViewModel.h"
#include "Quillar/help/WhatsNewPresenting.h"
#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"

namespace quillar {
namespace {

using std::chrono::seconds;

class FakePresenter final : public WhatsNewPresenting {
public:
    bool cards = true;
    bool presented = false;
    bool idle = false;  // presents when asked
    std::vector<TimePoint> asks;
    ManualMainQueue* queue = nullptr;

    bool hasCards() const override { return cards; }
    bool isPresented() const override { return presented; }
    void presentIfReady() override {
        asks.push_back(queue->clock().now());
        if (idle && cards) presented = true;
    }
};

class RootViewModelTests : public ::testing::Test {
protected:
    RootViewModelTests() {
        reset();
        presenter_->queue = &sandbox_.queue();
    }
    ~RootViewModelTests() override { reset(); }

    void reset() {
        OnboardingStore::shared().reload();
        ZozuduSession::shared().resetForTesting();
        CloudKitBackupController::shared().resetForTesting();
        RootViewModel::resetWarmUpForTesting();
        LaunchTiming::resetForTesting();
    }
    void onboard(bool acceptTerms = true) {
        sandbox_.defaults().setBool(OnboardingStore::completedKey, true);
        if (acceptTerms) sandbox_.defaults().setString(OnboardingStore::acceptedTermsVersionKey, OnboardingStore::currentTermsVersion);
        OnboardingStore::shared().reload();
    }
    std::unique_ptr<RootViewModel> makeModel() {
        auto model = std::make_unique<RootViewModel>();
        model->setWhatsNewPresenterForTesting(presenter_);
        return model;
    }

    test::PreferenceSandbox sandbox_;
    std::shared_ptr<FakePresenter> presenter_ = std::make_shared<FakePresenter>();
};

TEST_F(RootViewModelTests, TheTopLevelMovesFromOnboardingToBlankToLibrary) {
    auto model = makeModel();
    EXPECT_EQ(model->content(), RootViewModel::Onboarding);
    EXPECT_FALSE(model->showsTermsSheet());
    onboard();
    EXPECT_EQ(model->content(), RootViewModel::Blank) << "the library waits for the session's decision";
    ZozuduSession::shared().setSignedIn(std::nullopt);
    EXPECT_EQ(model->content(), RootViewModel::Library) << "signed out, but decided";
}

TEST_F(RootViewModelTests, TheTermsSheetStaysUntilAcceptedAndThenAsksForCardsASecondLater) {
    onboard(false);
    auto model = makeModel();
    EXPECT_TRUE(model->showsTermsSheet());
    model->acceptTerms();
    EXPECT_FALSE(model->showsTermsSheet());
    sandbox_.queue().advance(std::chrono::milliseconds(999));
    EXPECT_TRUE(presenter_->asks.empty());
    sandbox_.queue().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(presenter_->asks.size(), 1u);
}

TEST_F(RootViewModelTests, TheRestoreAlertNamesDocumentsThenInkPages) {
    auto model = makeModel();
    EXPECT_FALSE(model->showsRestoreAlert());
    CloudKitBackupController::shared().reportRestoreCompleted(12, 3);
    EXPECT_TRUE(model->showsRestoreAlert());
    EXPECT_EQ(model->restoreAlertMessage(), "Restored 12 papers and 3 ink pages from the backup.");
    model->closeRestoreAlert();
    EXPECT_FALSE(model->showsRestoreAlert());
}

TEST_F(RootViewModelTests, TheReaderWarmsUpOncePerProcessWhenOnboardedAndSignedIn) {
    int warmUps = 0;
    RootViewModel::setReaderWarmUp([&] { ++warmUps; });
    presenter_->cards = false;
    makeModel()->appear();  // not onboarded
    onboard();
    ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"1", "ada"});
    for (int view = 0; view < 2; ++view) makeModel()->appear();
    sandbox_.queue().advance(std::chrono::milliseconds(79));
    EXPECT_EQ(warmUps, 0);
    sandbox_.queue().advance(std::chrono::milliseconds(1));
    sandbox_.queue().advance(seconds(10));
    EXPECT_EQ(warmUps, 1);
}

TEST_F(RootViewModelTests, WhatsNewIsAskedTwentyTimesThreeSecondsApartWhenTheScreenIsNeverFree) {
    const TimePoint start = sandbox_.queue().clock().now();
    auto model = makeModel();
    model->appear();
    sandbox_.queue().advance(seconds(120));
    ASSERT_EQ(presenter_->asks.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(presenter_->asks[i], start + seconds(3 * (i + 1))) << i;
}

TEST_F(RootViewModelTests, WhatsNewLoopRunsOutWithoutWaitsOnceTheViewGoesAway) {
    auto model = makeModel();
    model->appear();
    auto loop = model->whatsNewLoop();
    sandbox_.queue().advance(seconds(6));
    ASSERT_EQ(presenter_->asks.size(), 2u);
    const TimePoint cancelledAt = sandbox_.queue().clock().now();
    model.reset();  // the root view went away (a language change rebuilds it)
    EXPECT_EQ(presenter_->asks.size(), 20u);
    for (std::size_t i = 2; i < 20; ++i) EXPECT_EQ(presenter_->asks[i], cancelledAt);
    EXPECT_TRUE(loop->isFinished());
    sandbox_.queue().advance(seconds(60));
    EXPECT_EQ(presenter_->asks.size(), 20u);
}

TEST_F(RootViewModelTests, WhatsNewLoopEndsWhenThereAreNoCardsOrTheyAreShown) {
    presenter_->cards = false;
    auto model = makeModel();
    model->appear();
    sandbox_.queue().advance(seconds(3));
    EXPECT_TRUE(model->whatsNewLoop()->isFinished()) << "no cards: ends after its first sleep";
    EXPECT_TRUE(presenter_->asks.empty());

    presenter_->cards = true;
    presenter_->idle = true;
    model->appear();
    sandbox_.queue().advance(seconds(60));
    EXPECT_EQ(presenter_->asks.size(), 1u) << "shown at the first ask";
}

}  // namespace
}  // namespace quillar

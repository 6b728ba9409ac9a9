// The root view with the update presenter behind its update-host slot: when the recommendation alert goes down,
// the what's-new presenter is asked again a second later.
#include <gtest/gtest.h>

#include <QVariant>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/models/AppUpdatePresenter.h"
#include "Quillar/app/models/RootViewModel.h"
#include "Quillar/help/WhatsNewPresenting.h"
#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/support/QmlTesting.h"

namespace quillar::test {
namespace {

class CountingWhatsNew final : public WhatsNewPresenting {
public:
    bool hasCards() const override { return false; }
    bool isPresented() const override { return false; }
    void presentIfReady() override { ++asks; }
    int asks = 0;
};

platform::DataResponse offline(const platform::HTTPRequest&, const platform::DataRequestOptions&, std::stop_token) {
    throw platform::NetworkError(platform::NetworkError::cannotConnectToHost, "offline");
}

}  // namespace

TEST(RootViewUpdateHost, AClosedRecommendationAsksForWhatsNewCardsASecondLater) {
    PreferenceSandbox sandbox;
    OnboardingStore::shared().reload();
    ZozuduSession::shared().resetForTesting();
    const std::string body = R"({"platforms": {"zozudu-macos": {"latestVersion": "2.3"}}})";
    sandbox.defaults().set(AppUpdateChecker::bodyKey, platform::PropertyData{{body.begin(), body.end()}});
    AppUpdatePresenter presenter(AppUpdateChecker{"https://quillar.invalid/api/app-update", &offline, &sandbox.defaults()},
                                 nullptr);
    ASSERT_TRUE(presenter.showsRecommendation());

    QmlTestEngine engine;
    QStringList problems;
    auto root = engine.create(qmlUrl("app", "RootView.qml"), {{"updatePresenter", QVariant::fromValue(&presenter)}},
                              problems);
    ASSERT_TRUE(root) << problems.join('\n').toStdString();
    auto* model = qvariant_cast<RootViewModel*>(root->property("model"));
    ASSERT_TRUE(model);
    auto whatsNew = std::make_shared<CountingWhatsNew>();
    model->setWhatsNewPresenterForTesting(whatsNew);
    sandbox.queue().advance(std::chrono::minutes(5));  // the launch's own asks run out
    const int before = whatsNew->asks;

    presenter.later();
    sandbox.queue().advance(std::chrono::milliseconds(999));
    EXPECT_EQ(whatsNew->asks, before);
    sandbox.queue().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(whatsNew->asks, before + 1);
    root.reset();
    ZozuduSession::shared().resetForTesting();
}

}  // namespace quillar::test

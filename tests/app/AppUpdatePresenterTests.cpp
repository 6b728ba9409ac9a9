// The update presenter: when the recommendation alert shows, what the buttons record and open, the required
// prompt, and checks that replace each other.
#include <gtest/gtest.h>

#include <QUrl>
#include <QVariant>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/models/AppUpdatePresenter.h"
#include "Quillar/app/models/MacRenovixUpdateController.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "Quillar/telemetry/AnalyticsService.h"
#include "tests/app/RenovixTestSupport.h"
#include "tests/support/LoopbackHTTPServer.h"
#include "tests/support/SignalCounter.h"

using namespace quillar;
using quillar::test::LoopbackHTTPServer;
using Kind = AppUpdatePolicy::Kind;

namespace {

class RecordingAnalytics final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        if (signal == "Update.prompted") prompts.push_back(parameters.at("level") + "/" + parameters.at("action"));
    }
    std::vector<std::string> prompts;
};

// The running build is 1.0.0 (1).
struct PresenterFixture {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    platform::Defaults defaults;
    std::vector<QString> opened;
    std::unique_ptr<MacRenovixUpdateController> renovix;
    std::unique_ptr<AppUpdatePresenter> presenter;

    explicit PresenterFixture(const std::string& entry = "", const test::PluginFolder* plugins = nullptr,
                              std::string endpoint = "https://quillar.invalid/api/app-update") {
        MainQueue::setShared(queue);
        AnalyticsService::install(analytics);
        setDesktopOpenerForTesting([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
        if (!entry.empty()) cache(entry);
        renovix = std::make_unique<MacRenovixUpdateController>(MacRenovixUpdateController::Configuration{
            plugins ? std::optional(plugins->module) : std::nullopt, "https://updates.quillar.app/feed",
            plugins ? plugins->key.publicKeyBase64() : "", &defaults});
        presenter = std::make_unique<AppUpdatePresenter>(
            AppUpdateChecker{std::move(endpoint), &platform::DataRequest::perform, &defaults, true}, renovix.get());
    }
    ~PresenterFixture() {
        presenter.reset();
        renovix.reset();
        setDesktopOpenerForTesting(nullptr);
        AnalyticsService::install(nullptr);
        MainQueue::setShared(nullptr);
    }
    void cache(const std::string& entry) {
        const std::string body = R"({"platforms": {"zozudu-macos": )" + entry + "}}";
        defaults.set(AppUpdateChecker::bodyKey, platform::PropertyData{{body.begin(), body.end()}});
    }
    std::optional<std::string> dismissed() const { return defaults.stringForKey(AppUpdatePresenter::dismissedLatestKey); }
};

}  // namespace

TEST(AppUpdatePresenter, ShowsARecommendationUntilItsTargetIsAnsweredAndAgainForANewTarget) {
    PresenterFixture f(R"({"latestVersion": "2.3"})");
    EXPECT_EQ(f.presenter->decision().kind, Kind::recommended);
    EXPECT_TRUE(f.presenter->showsRecommendation());
    f.presenter->later();
    EXPECT_FALSE(f.presenter->showsRecommendation());
    EXPECT_EQ(f.dismissed(), "2.3");
    f.presenter->evaluate();
    EXPECT_FALSE(f.presenter->showsRecommendation());
    f.cache(R"({"latestVersion": "2.4"})");
    f.presenter->evaluate();
    EXPECT_TRUE(f.presenter->showsRecommendation());
    f.presenter->performUpdate(false);
    EXPECT_EQ(f.dismissed(), "2.4");
    EXPECT_FALSE(f.presenter->showsRecommendation());
    EXPECT_EQ(f.analytics->prompts, (std::vector<std::string>{"recommended/later", "recommended/update"}));
    EXPECT_EQ(f.opened, std::vector<QString>{QString::fromStdString(AppUpdatePresenter::builtInUpdatePage())});
}

TEST(AppUpdatePresenter, ARecommendationWithoutTargetShowsOnlyAfterAnEarlierAnswer) {
    PresenterFixture f(R"({"latestBuild": 500})");
    EXPECT_EQ(f.presenter->decision(), (AppUpdatePolicy::Decision{Kind::recommended, std::nullopt, std::nullopt}));
    EXPECT_FALSE(f.presenter->showsRecommendation());  // nothing answered: both absent
    f.defaults.setString(AppUpdatePresenter::dismissedLatestKey, "2.0");
    f.presenter->evaluate();
    EXPECT_TRUE(f.presenter->showsRecommendation());
    f.presenter->dismissRecommendation();
    EXPECT_EQ(f.dismissed(), std::nullopt);
    f.presenter->evaluate();
    EXPECT_FALSE(f.presenter->showsRecommendation());
}

TEST(AppUpdatePresenter, OpensOnlyAnHttpsPolicyAddressElseTheBuiltInPage) {
    const QString builtIn = QString::fromStdString(AppUpdatePresenter::builtInUpdatePage());
    EXPECT_TRUE(builtIn.startsWith("https://"));
    struct Case {
        const char* url;
        QString expected;
    } cases[] = {
        {"https://quillar.app/get/2.3", "https://quillar.app/get/2.3"},
        {"file:///etc/passwd", builtIn},
        {"javascript:x", builtIn},
        {"http://quillar.app/get", builtIn},
        {"", builtIn},
    };
    for (const auto& c : cases) {
        PresenterFixture f(std::string(R"({"minimumVersion": "3.0", "url": ")") + c.url + "\"}");
        ASSERT_EQ(f.presenter->decision().kind, Kind::required);
        f.presenter->performUpdate(true);
        EXPECT_EQ(f.opened, std::vector<QString>{c.expected}) << c.url;
        EXPECT_EQ(f.analytics->prompts, std::vector<std::string>{"required/update"});
        EXPECT_EQ(f.presenter->decision().kind, Kind::required);  // the required screen cannot be closed
    }
}

TEST(AppUpdatePresenter, TheUpdateButtonStartsTheInPlaceUpdateWhenItIsOffered) {
    test::PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    PresenterFixture f(R"({"minimumVersion": "3.0", "latestVersion": "3.1"})", &plugins);
    EXPECT_EQ(f.presenter->property("updateButtonTitle").toString(), QStringLiteral("Update and Restart"));
    f.presenter->performUpdate(true);
    EXPECT_TRUE(f.opened.empty());
    EXPECT_EQ(f.renovix->phase(), MacRenovixUpdateFlow::Phase::checking());
    EXPECT_EQ(plugins.steps(), (std::vector<std::string>{"loaded", "create", "start"}));

    PresenterFixture store(R"({"minimumVersion": "3.0"})");
    EXPECT_EQ(store.presenter->property("updateButtonTitle").toString(), QStringLiteral("Update"));
    EXPECT_EQ(store.presenter->property("requiredMessage").toString().toStdString(),
              "This version of Quillar is no longer supported. Please update to keep using it.");
    store.cache(R"({"minimumVersion": "3.0", "message": {"en": "Version 1 stops syncing soon."}})");
    EXPECT_EQ(store.presenter->requiredMessage(), "Version 1 stops syncing soon.");
}

TEST(AppUpdatePresenter, ANewerCheckStopsTheOlderWhichThenDoesNotEvaluate) {
    LoopbackHTTPServer server;
    LoopbackHTTPServer::HeldAnswer held({200, {}, R"({"platforms": {"zozudu-macos": {"latestVersion": "2.3"}}})"});
    server.handle("/api/app-update", held.handler());
    PresenterFixture f("", nullptr, server.url("/api/app-update"));
    test::SignalCounter evaluations(f.presenter.get(), &AppUpdatePresenter::evaluated);

    f.presenter->check();
    ASSERT_TRUE(held.waitForArrival());
    f.cache(R"({"minimumVersion": "5.0"})");  // what the newer check will find (the older one checked just now)
    f.presenter->check();
    f.presenter->waitForChecksForTesting();
    f.queue->runPending();
    EXPECT_EQ(evaluations.count(), 1);
    EXPECT_EQ(f.presenter->decision().kind, Kind::required);
    EXPECT_EQ(server.requests().size(), 1u);
}

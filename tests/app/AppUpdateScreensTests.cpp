// The update prompts as the user sees them, with screenshots for review (<build>/screenshots/app-update-*.png): the
// required screen with either button, the recommendation alert, and the in-place update's overlay per phase.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/models/AppUpdatePresenter.h"
#include "Quillar/app/models/MacRenovixUpdateController.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "tests/app/RenovixTestSupport.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using Phase = MacRenovixUpdateFlow::Phase;

// No network in tests: every policy request fails at once.
platform::DataResponse offline(const platform::HTTPRequest&, const platform::DataRequestOptions&, std::stop_token) {
    throw platform::NetworkError(platform::NetworkError::cannotConnectToHost, "offline");
}

struct UpdateScreen {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    platform::Defaults defaults;
    std::unique_ptr<MacRenovixUpdateController> renovix;
    std::unique_ptr<AppUpdatePresenter> presenter;
    std::vector<QString> opened;
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    std::unique_ptr<QObject> host;
    std::unique_ptr<QQuickWindow> window;

    UpdateScreen(const std::string& policyEntry, const PluginFolder* plugins = nullptr,
                 std::optional<Phase> phase = std::nullopt) {
        MainQueue::setShared(queue);
        SymbolIcons::useFallbackTheme(false);
        setDesktopOpenerForTesting([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
        const std::string body = R"({"platforms": {"zozudu-macos": )" + policyEntry + "}}";
        defaults.set(AppUpdateChecker::bodyKey, platform::PropertyData{{body.begin(), body.end()}});
        renovix = std::make_unique<MacRenovixUpdateController>(MacRenovixUpdateController::Configuration{
            plugins ? std::optional(plugins->module) : std::nullopt, "https://updates.quillar.app/feed",
            plugins ? plugins->key.publicKeyBase64() : "", &defaults});
        if (phase) renovix->setPhaseForTesting(*phase);
        presenter = std::make_unique<AppUpdatePresenter>(
            AppUpdateChecker{"https://quillar.invalid/api/app-update", &offline, &defaults}, renovix.get());
        host = engine.create(qmlUrl("app", "AppUpdateHost.qml"),
                             {{"presenter", QVariant::fromValue(presenter.get())},
                              {"renovix", QVariant::fromValue(renovix.get())}},
                             problems);
        if (auto* item = qobject_cast<QQuickItem*>(host.get())) {
            window = hostInWindow(*item, 900, 640);
            showAndSettle(*window);
        }
    }
    ~UpdateScreen() {
        host.reset();
        window.reset();
        presenter.reset();
        renovix.reset();
        setDesktopOpenerForTesting(nullptr);
        MainQueue::setShared(nullptr);
    }
    QObject* find(const char* name) { return findObject(host.get(), name); }
    bool shown(const char* name) {
        auto* item = qobject_cast<QQuickItem*>(find(name));
        return item && item->isVisible();
    }
    QString text(const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); }
    void click(const char* name) {
        auto* item = qobject_cast<QQuickItem*>(find(name));
        ASSERT_TRUE(item) << name;
        clickAt(*window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        showAndSettle(*window);
    }
    QStringList warnings() { return problems + capture.messages() + engine.takeWarnings(); }
};

}  // namespace

TEST(AppUpdateScreens, TheRequiredScreenOffersTheUpdatePageOrTheInPlaceUpdate) {
    {
        UpdateScreen screen(R"({"minimumVersion": "3.0", "url": "https://quillar.app/get"})");
        ASSERT_TRUE(screen.window) << screen.problems.join('\n').toStdString();
        EXPECT_TRUE(screen.shown("appUpdate.requiredScreen"));
        EXPECT_FALSE(screen.shown("appUpdate.overlay"));
        EXPECT_EQ(screen.text("appUpdate.required.update"), "Update");
        EXPECT_EQ(screen.text("appUpdate.required.title"), "Update Required");
        EXPECT_FALSE(saveScreenshot(*screen.window, "app-update-required").empty());
        screen.click("appUpdate.required.update");
        EXPECT_EQ(screen.opened, std::vector<QString>{"https://quillar.app/get"});
        EXPECT_TRUE(screen.shown("appUpdate.requiredScreen"));  // no way to close it
        EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join('\n').toStdString();
    }
    PluginFolder plugins(QUILLAR_FAKE_RENOVIX);
    UpdateScreen screen(R"({"minimumVersion": "3.0"})", &plugins);
    ASSERT_TRUE(screen.window);
    EXPECT_EQ(screen.text("appUpdate.required.update"), "Update and Restart");
    EXPECT_FALSE(saveScreenshot(*screen.window, "app-update-required-in-place").empty());
    screen.click("appUpdate.required.update");
    EXPECT_TRUE(screen.opened.empty());
    EXPECT_EQ(screen.renovix->phase(), Phase::checking());
    EXPECT_TRUE(screen.shown("appUpdate.overlay"));  // the running update covers the screen
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join('\n').toStdString();
}

TEST(AppUpdateScreens, TheRecommendationAlertAnswersWithLater) {
    UpdateScreen screen(R"({"latestVersion": "2.3"})");
    ASSERT_TRUE(screen.window) << screen.problems.join('\n').toStdString();
    EXPECT_FALSE(screen.shown("appUpdate.requiredScreen"));
    auto* alert = screen.find("appUpdate.alert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->property("visible").toBool());
    EXPECT_EQ(screen.text("appUpdate.alert.message"), "Quillar 2.3 is available.");
    EXPECT_EQ(screen.text("appUpdate.alert.update"), "Update");
    EXPECT_FALSE(saveScreenshot(*screen.window, "app-update-alert").empty());
    screen.click("appUpdate.alert.later");
    EXPECT_FALSE(screen.presenter->showsRecommendation());
    EXPECT_FALSE(alert->property("visible").toBool());
    EXPECT_EQ(screen.defaults.stringForKey(AppUpdatePresenter::dismissedLatestKey), "2.3");
    EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join('\n').toStdString();
}

TEST(AppUpdateScreens, TheOverlayFollowsThePhase) {
    struct Case {
        const char* screenshot;
        Phase phase;
        bool spinner;
        bool progress;
        QString status;
        bool cancel;
        bool failureMessage;
    } cases[] = {
        {"app-update-overlay-checking", Phase::checking(), true, false, "Checking for updates…", true, false},
        {"app-update-overlay-downloading", Phase::downloading(0.4), false, true, "Downloading the update…", true, false},
        {"app-update-overlay-downloading-unknown", Phase::downloading(std::nullopt), true, false,
         "Downloading the update…", true, false},
        {"app-update-overlay-installing", Phase::installing(), true, false, "Installing the update…", false, false},
        {"app-update-overlay-failed", Phase::failed("The feed could not be reached."), false, false,
         "The update could not be installed.", false, true},
        {"app-update-overlay-failed-without-text", Phase::failed(""), false, false,
         "The update could not be installed.", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        UpdateScreen screen(R"({"minimumVersion": "3.0"})", nullptr, c.phase);
        ASSERT_TRUE(screen.window) << screen.problems.join('\n').toStdString();
        EXPECT_TRUE(screen.shown("appUpdate.overlay"));
        EXPECT_EQ(screen.shown("appUpdate.overlay.spinner"), c.spinner);
        EXPECT_EQ(screen.shown("appUpdate.overlay.progress"), c.progress);
        EXPECT_EQ(screen.text("appUpdate.overlay.status"), c.status);
        EXPECT_EQ(screen.shown("appUpdate.overlay.cancel"), c.cancel);
        EXPECT_EQ(screen.shown("appUpdate.overlay.failureMessage"), c.failureMessage);
        EXPECT_EQ(screen.shown("appUpdate.overlay.openPage"), c.phase.kind == Phase::Kind::failed);
        if (c.progress) {
            EXPECT_DOUBLE_EQ(screen.find("appUpdate.overlay.progress")->property("value").toDouble(), 0.4);
        }
        EXPECT_FALSE(saveScreenshot(*screen.window, c.screenshot).empty());
        if (c.phase.kind == Phase::Kind::failed) {
            screen.click("appUpdate.overlay.openPage");
            EXPECT_EQ(screen.renovix->phase(), Phase::idle());
            EXPECT_EQ(screen.opened, std::vector<QString>{QString::fromStdString(AppUpdatePresenter::builtInUpdatePage())});
        }
        EXPECT_TRUE(screen.warnings().isEmpty()) << screen.warnings().join('\n').toStdString();
    }
}

}  // namespace quillar::test

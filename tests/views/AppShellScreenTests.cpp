// The window's root view in its top-level states and the data-protection banner in its four cases, light and dark:
// screenshots for review (<build>/screenshots/) and the wiring of the views to their models.
#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/app/models/RootViewModel.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"
#include "Quillar/foundation/interface/models/WebLinkOpener.h"
#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

class AppShellScreenTests : public ::testing::Test {
protected:
    AppShellScreenTests() : queue_(std::make_shared<ManualMainQueue>()) {
        MainQueue::setShared(queue_);
        platform::Defaults::resetSharedForTesting();
        RootViewModel::setFadeMillisecondsForTesting(0);
        reset();
    }
    ~AppShellScreenTests() override {
        reset();
        AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
        MainQueue::setShared(nullptr);
        platform::Defaults::resetSharedForTesting();
        RootViewModel::setFadeMillisecondsForTesting(350);
    }
    static void reset() {
        OnboardingStore::shared().reload();
        ZozuduSession::shared().resetForTesting();
        CloudKitBackupController::shared().resetForTesting();
        QuillarDataProtectionCenter::shared().resetForTesting();
    }
    static void onboard(bool acceptTerms) {
        auto& defaults = platform::Defaults::standard();
        defaults.setBool(OnboardingStore::completedKey, true);
        if (acceptTerms) defaults.setString(OnboardingStore::acceptedTermsVersionKey, OnboardingStore::currentTermsVersion);
        else defaults.remove(OnboardingStore::acceptedTermsVersionKey);
        OnboardingStore::shared().reload();
    }
    // Shows the window once queued model work has run, and saves it in both appearances.
    void shoot(QQuickWindow& window, const QString& name) {
        for (bool dark : {false, true}) {
            AppAppearanceStore::shared().setPreference(dark ? AppAppearancePreference::dark : AppAppearancePreference::light);
            queue_->runPending();
            showAndSettle(window);
            showAndSettle(window);
            EXPECT_FALSE(saveScreenshot(window, name + (dark ? "-dark" : "-light")).empty()) << name.toStdString();
        }
    }
    IsolatedAppFolders folders_;
    std::shared_ptr<ManualMainQueue> queue_;
};

TEST_F(AppShellScreenTests, RootViewOnboardingBlankTermsAndRestoreAlert) {
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    auto root = engine.create(qmlUrl("app", "Main.qml"),
                              {{"language", QVariant::fromValue(&AppLanguageStore::shared())}}, problems);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window) << problems.join('\n').toStdString();
    window->resize(900, 640);
    auto visibleItem = [&](const char* name) {
        auto* item = findItem(window->contentItem(), name);
        return item && item->isVisible() && item->opacity() > 0.99;
    };

    shoot(*window, "app-root-onboarding");
    EXPECT_TRUE(visibleItem("root.onboarding"));
    EXPECT_TRUE(visibleItem("onboarding.title"));

    onboard(true);
    shoot(*window, "app-root-blank");
    EXPECT_TRUE(visibleItem("root.blank"));
    EXPECT_FALSE(visibleItem("root.onboarding"));

    ZozuduSession::shared().setSignedIn(std::nullopt);
    onboard(false);
    shoot(*window, "app-root-terms-sheet");
    EXPECT_TRUE(visibleItem("root.library"));
    auto* termsSheet = findObject(root.get(), "root.termsSheet");
    ASSERT_TRUE(termsSheet);
    EXPECT_TRUE(termsSheet->property("visible").toBool());
    auto* accept = findObject(root.get(), "terms.accept");
    ASSERT_TRUE(accept);
    EXPECT_FALSE(accept->property("enabled").toBool()) << "the box starts unticked";

    OnboardingStore::shared().acceptTerms();
    CloudKitBackupController::shared().reportRestoreCompleted(12, 3);
    shoot(*window, "app-root-restore-alert");
    EXPECT_FALSE(termsSheet->property("visible").toBool());
    auto* alert = findObject(root.get(), "root.restoreAlert");
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->property("visible").toBool());

    problems += capture.messages() + engine.takeWarnings();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(AppShellScreenTests, TheTermsSheetLinksToTheTermsAndSaysTheyChangedOnlyAfterAnEarlierVersion) {
    ZozuduSession::shared().setSignedIn(std::nullopt);
    for (const bool earlierVersion : {false, true}) {
        SCOPED_TRACE(earlierVersion ? "an earlier version accepted" : "a first run");
        onboard(false);
        if (earlierVersion) {
            platform::Defaults::standard().setString(OnboardingStore::acceptedTermsVersionKey, "2020-01-01");
            OnboardingStore::shared().reload();
        }
        QmlTestEngine engine;
        QtWarningCapture capture;
        QStringList problems;
        auto root = engine.create(qmlUrl("app", "Main.qml"),
                                  {{"language", QVariant::fromValue(&AppLanguageStore::shared())}}, problems);
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window) << problems.join('\n').toStdString();
        window->resize(900, 640);
        queue_->runPending();
        showAndSettle(*window);
        EXPECT_TRUE(findObject(root.get(), "root.termsSheet")->property("visible").toBool());
        auto* body = findObject(root.get(), "terms.body");
        auto* statement = findObject(root.get(), "terms.statement");
        ASSERT_TRUE(body && statement);
        const QString said = body->property("text").toString();
        EXPECT_EQ(said.contains("changed"), earlierVersion) << said.toStdString();
        const QString links = statement->property("text").toString();
        EXPECT_TRUE(links.contains("href=\"https://quillar.app/legal/terms.html\"")) << links.toStdString();
        EXPECT_TRUE(links.contains("href=\"https://quillar.app/legal/privacy-en.html\"")) << links.toStdString();
        if (earlierVersion) shoot(*window, "app-root-terms-changed");
        problems += capture.messages() + engine.takeWarnings();
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}

TEST_F(AppShellScreenTests, AWebLinkNoBrowserOpenedIsSaidWithItsAddressToCopy) {
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    onboard(true);
    ZozuduSession::shared().setSignedIn(std::nullopt);
    auto root = engine.create(qmlUrl("app", "Main.qml"),
                              {{"language", QVariant::fromValue(&AppLanguageStore::shared())}}, problems);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window) << problems.join('\n').toStdString();
    window->resize(900, 640);
    queue_->runPending();
    showAndSettle(*window);
    auto* card = findItem(window->contentItem(), "webLinkNotice.card");
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isVisible());

    setDesktopOpenerForTesting([](const QUrl&) { return false; });
    EXPECT_FALSE(WebLinkOpener::openWebLink(QUrl("https://www.zozudu.org/user/register")));
    setDesktopOpenerForTesting({});
    showAndSettle(*window);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(findObject(root.get(), "webLinkNotice.address")->property("text").toString(),
              "https://www.zozudu.org/user/register");
    shoot(*window, "app-weblink-notice");

    auto* close = findItem(window->contentItem(), "webLinkNotice.close");
    ASSERT_TRUE(close);
    clickAt(*window, close->mapToScene(QPointF(close->width() / 2, close->height() / 2)));
    EXPECT_TRUE(WebLinkOpener::shared().unopenedAddress().isEmpty());
    EXPECT_FALSE(card->isVisible());

    problems += capture.messages() + engine.takeWarnings();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(AppShellScreenTests, DataProtectionBannerInItsFourCases) {
    using Kind = QuillarIntegrityHold::Kind;
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    auto root = engine.create(QUrl::fromLocalFile(QUILLAR_SOURCE_ROOT "/tests/views/DataProtectionBannerHost.qml"), {},
                              problems);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window) << problems.join('\n').toStdString();
    // The banner's model lies two folders below the area (protection/banner/models/) and still registers.
    EXPECT_GE(qmlTypeId("Quillar.App", 1, 0, "DataProtectionBannerModel"), 0);
    auto& center = QuillarDataProtectionCenter::shared();
    auto visible = [&](const char* name) {
        auto* item = findItem(window->contentItem(), name);
        return item && item->isVisible();
    };
    auto hold = [](Kind kind, const char* file, int at) {
        return QuillarIntegrityHold{kind, file, std::nullopt, "r", std::nullopt, TimePoint(std::chrono::seconds(at))};
    };

    queue_->runPending();
    showAndSettle(*window);
    EXPECT_FALSE(visible("banner")) << "no holds, no banner";

    center.raise(hold(Kind::cloudBreaker, "A", 1));
    center.raise(hold(Kind::loadFailed, "B", 2));
    center.raise(hold(Kind::remoteDistrusted, "C", 3));
    shoot(*window, "app-data-protection-breaker");
    EXPECT_TRUE(visible("dataProtection.action"));
    EXPECT_TRUE(visible("dataProtection.count"));
    EXPECT_EQ(findObject(root.get(), "dataProtection.count")->property("text").toString(), "3");

    // Confirming the breaker's deletion clears that paper; the banner moves on to the next earliest hold.
    QMetaObject::invokeMethod(findObject(root.get(), "dataProtection.action"), "clicked");
    queue_->runPending();
    EXPECT_FALSE(center.hasHold("A"));
    shoot(*window, "app-data-protection-recover");
    EXPECT_EQ(findObject(root.get(), "dataProtection.action")->property("text").toString(), "Recover");

    CloudKitBackupController::shared().setCheckingForRestore(true);
    shoot(*window, "app-data-protection-looking");
    EXPECT_TRUE(visible("dataProtection.progress"));
    EXPECT_FALSE(visible("dataProtection.action"));
    CloudKitBackupController::shared().setCheckingForRestore(false);

    center.clear("B");
    center.clear("C");
    center.raise(hold(Kind::remoteClockSkew, "D", 4));
    shoot(*window, "app-data-protection-close-only");
    EXPECT_FALSE(visible("dataProtection.action"));
    EXPECT_FALSE(visible("dataProtection.count")) << "one hold: no count";
    EXPECT_TRUE(visible("dataProtection.close"));

    QMetaObject::invokeMethod(findObject(root.get(), "dataProtection.close"), "clicked");
    queue_->runPending();
    showAndSettle(*window);
    EXPECT_FALSE(visible("banner"));

    problems += capture.messages() + engine.takeWarnings();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test

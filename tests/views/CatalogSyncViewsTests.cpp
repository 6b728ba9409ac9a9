// The catalogue sync views read from their loaded items for each state of the progress, and one screenshot of the
// three together (<build>/screenshots/library-catalog-sync.png).
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/CatalogSyncProgress.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

struct LoadedView : HostedQml {
    LoadedView(const QString& file, CatalogSyncProgress& progress, QVariantMap properties = {})
        : HostedQml("library", file, withProgress(std::move(properties), progress), {520, 200}) {}
    static QVariantMap withProgress(QVariantMap properties, CatalogSyncProgress& progress) {
        properties.insert("progress", QVariant::fromValue(&progress));
        return properties;
    }
    bool visible(const char* name) { return find(name)->property("visible").toBool(); }
};

QString localized(const char* key) { return QString::fromStdString(L10nCatalog::localizedText(key)); }

TEST(CatalogSyncViews, WithoutAPhaseTheViewsShowIdleNothingAndStarting) {
    IsolatedAppFolders folders;
    CatalogSyncProgress progress;
    LoadedView status("CatalogSyncStatusText.qml", progress, {{"idle", "Up to date"}});
    LoadedView banner("CatalogSyncBanner.qml", progress);
    LoadedView placeholder("CatalogSyncPlaceholder.qml", progress);
    ASSERT_TRUE(status.object && banner.object && placeholder.object)
        << (status.problems + banner.problems + placeholder.problems).join('\n').toStdString();

    EXPECT_EQ(status.object->property("text").toString(), "Up to date");
    EXPECT_FALSE(banner.object->property("visible").toBool());
    EXPECT_EQ(banner.object->property("implicitHeight").toDouble(), 0);
    EXPECT_EQ(placeholder.text("catalogSync.placeholder.title"), localized("library.sync.phase.starting"));
    EXPECT_FALSE(placeholder.visible("catalogSync.placeholder.detail"));

    progress.update({"Documents", "", 0, 0});
    EXPECT_EQ(status.object->property("text").toString(), "Documents") << "no separator without a detail";
    EXPECT_TRUE(banner.object->property("visible").toBool());
    EXPECT_FALSE(banner.visible("catalogSync.banner.bar")) << "no count of the work";
    EXPECT_FALSE(banner.visible("catalogSync.banner.fraction"));
    for (auto* view : {&status, &banner, &placeholder})
        EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

TEST(CatalogSyncViews, APhaseWithDetailAndACount) {
    IsolatedAppFolders folders;
    CatalogSyncProgress progress;
    progress.update({"Documents", "1,200 papers", 50, 40});
    LoadedView status("CatalogSyncStatusText.qml", progress, {{"idle", "Up to date"}});
    LoadedView banner("CatalogSyncBanner.qml", progress);
    LoadedView placeholder("CatalogSyncPlaceholder.qml", progress);
    ASSERT_TRUE(status.object && banner.object && placeholder.object);

    EXPECT_EQ(status.object->property("text").toString(), QString::fromUtf8("Documents · 1,200 papers"));
    EXPECT_EQ(banner.text("catalogSync.banner.title"), localized("library.sync.banner.title"));
    EXPECT_EQ(banner.text("catalogSync.banner.phase"), "Documents");
    // More done than counted: the bar is full while the text still says what it was told.
    EXPECT_EQ(findObject(banner.object.get(), "catalogSync.banner.bar")->property("value").toDouble(), 1.0);
    EXPECT_EQ(banner.text("catalogSync.banner.fraction"),
              QString::fromStdString(L10nCatalog::formattedText("library.sync.progress_fraction",
                                                                {std::int64_t(50), std::int64_t(40)})));
    EXPECT_EQ(banner.text("catalogSync.banner.detail"), "1,200 papers");
    EXPECT_EQ(placeholder.text("catalogSync.placeholder.title"), "Documents");
    EXPECT_TRUE(placeholder.visible("catalogSync.placeholder.detail"));

    // Nothing is trimmed; an empty phase with a detail begins with the separator.
    progress.update({"", "x", 0, 0});
    EXPECT_EQ(progress.displayText(), " · x");
    EXPECT_FALSE(progress.hasPhase());
}

TEST(CatalogSyncViews, ScreenshotOfTheThreeViews) {
    IsolatedAppFolders folders;
    CatalogSyncProgress progress;
    progress.update({"Fetching documents", "812 papers fetched", 812, 1500});
    QmlTestEngine engine;
    QtWarningCapture capture;
    QQmlComponent component(&engine.engine());
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillar.Library
Pane {
    id: page
    required property CatalogSyncProgress progress
    width: 560
    height: 380
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        CatalogSyncStatusText { progress: page.progress; idle: "Up to date"; Layout.fillWidth: true }
        CatalogSyncBanner { progress: page.progress; Layout.fillWidth: true }
        CatalogSyncPlaceholder { progress: page.progress; Layout.fillWidth: true }
        Item { Layout.fillHeight: true }
    }
}
)",
                      QUrl("qrc:/tests/CatalogSyncPage.qml"));
    std::unique_ptr<QObject> page(component.createWithInitialProperties({{"progress", QVariant::fromValue(&progress)}}));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto window = hostInWindow(*qobject_cast<QQuickItem*>(page.get()), 560, 380);
    showAndSettle(*window);
    EXPECT_FALSE(saveScreenshot(*window, "library-catalog-sync").empty());
    const QStringList warnings = capture.messages() + engine.takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    page.reset();
}

}  // namespace
}  // namespace quillar::test

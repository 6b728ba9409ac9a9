// The ink-not-kept badge over a stand-in reading column: hidden until the notice shows, its text and identifier,
// clicks passing through to the column, and light and dark screenshots.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/ink/models/ReadingInkNotKeptNotice.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar {
namespace {

using namespace quillar::test;

// A column of text with a counting mouse area under the badge.
constexpr const char* columnQml = R"(
import QtQuick
import QtQuick.Controls
import Quillar.Ink
import Quillar.Settings

Pane {
    id: column
    required property ReadingInkNotKeptNotice notice
    property int presses: 0
    padding: 24
    background: Rectangle { color: AppAppearanceStore.dark ? "#1c1c1e" : "white" }
    Column {
        spacing: 10
        Repeater {
            model: ["Reading mode reflows the paper's text into one column.",
                    "Handwriting is tied to the line it is written on,",
                    "so it follows the text when the column changes width."]
            Label {
                required property string modelData
                text: modelData
                font.pixelSize: 17
                color: AppAppearanceStore.dark ? "#e5e5ea" : "#1c1c1e"
            }
        }
    }
    MouseArea { anchors.fill: parent; onPressed: column.presses += 1 }
    ReadingInkNotKeptBadge {
        objectName: "badge"
        notice: column.notice
        topInset: 8
        animated: false
        anchors.fill: parent
    }
}
)";

struct HostedBadge {
    ManualMainQueue queue;
    ReadingInkNotKeptNotice notice{queue};
    QmlTestEngine engine;
    QtWarningCapture capture;
    std::unique_ptr<QQuickItem> column;
    std::unique_ptr<QQuickWindow> window;

    HostedBadge() {
        SymbolIcons::useFallbackTheme(false);
        QQmlComponent component(&engine.engine());
        component.setData(columnQml, QUrl::fromLocalFile(QStringLiteral("/column/ReadingColumn.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (component.isReady())
            column.reset(qobject_cast<QQuickItem*>(
                component.createWithInitialProperties({{"notice", QVariant::fromValue(&notice)}})));
        if (!column) return;
        window = hostInWindow(*column, 560, 220);
        showAndSettle(*window);
    }
    ~HostedBadge() { column.reset(); }
    QQuickItem* badge() const { return findItem(column.get(), "reader.ink.not_kept"); }
};

TEST(ReadingInkNotKeptBadge, ShowsWhileTheNoticeDoesAndLetsClicksThrough) {
    HostedBadge h;
    ASSERT_TRUE(h.column);
    QQuickItem* badge = h.badge();
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(h.notice.alertTarget(), badge);

    h.notice.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->y(), 8);  // below the top inset
    EXPECT_LE(badge->width(), 460);
    EXPECT_GT(badge->height(), 18);

    const QPointF centre = badge->mapToScene(QPointF(badge->width() / 2, badge->height() / 2));
    clickAt(*h.window, centre);
    EXPECT_EQ(h.column->property("presses").toInt(), 1);

    h.queue.advance(std::chrono::seconds(4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE((h.capture.messages() + h.engine.takeWarnings()).isEmpty())
        << (h.capture.messages() + h.engine.takeWarnings()).join('\n').toStdString();
}

TEST(ReadingInkNotKeptBadge, Screenshots) {
    HostedBadge h;
    ASSERT_TRUE(h.column);
    h.notice.show();
    saveLightAndDarkScreenshots(*h.window, "reading-ink-not-kept-badge");
}

}  // namespace
}  // namespace quillar

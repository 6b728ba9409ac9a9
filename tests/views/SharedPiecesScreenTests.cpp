// A window with the shared pieces, and the modal card over its backdrop: screenshots for review
// (<build>/screenshots/) and the wiring of the card to its model.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/KeyWindow.h"
#include "Quillar/foundation/interface/views/LayoutScale.h"
#include "Quillar/foundation/interface/views/ReorderGrabArea.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

struct MainWindow {
    test::IsolatedAppFolders folders;
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    explicit MainWindow(QSize size) {
        AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
        root = engine.create(QUrl::fromLocalFile(QUILLAR_SOURCE_ROOT "/tests/views/SharedPiecesHost.qml"), {}, problems);
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) return;
        window->resize(size);
        showAndSettle(*window);
    }
    QObject* cover() { return findObject(root.get(), "main.sheetCover"); }
    void present() {
        cover()->setProperty("presented", true);
        showAndSettle(*window);
    }
    // Everything QML and Qt reported while the window lived.
    QStringList warnings() { return problems + capture.messages() + engine.takeWarnings(); }
};

QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

TEST(SharedPiecesScreen, MainWindowAndTheModalCardOverItsBackdrop) {
    MainWindow main(QSize(1000, 700));
    ASSERT_TRUE(main.window) << main.problems.join('\n').toStdString();
    EXPECT_EQ(main.window->title(), QStringLiteral("Quillar"));
    const QImage plain = main.window->grabWindow();
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-main-window").empty());
    // Code outside the view tree (the share card's size) measures the window the user works in.
    EXPECT_EQ(keyWindowOfActiveScene(), QSizeF(1000, 700));

    main.present();
    QQuickItem* card = findItem(main.window->contentItem(), "modalCard.card");
    ASSERT_TRUE(card);
    const QRectF frame = sceneRect(card);
    // 1000 × 700 gives scale 0.88: the card is min(1000 − 40, 862) × min(700 − 56, 634), centred.
    EXPECT_EQ(frame.size(), QSizeF(862, 634));
    EXPECT_EQ(frame.center(), QPointF(500, 350));
    const QImage dimmed = main.window->grabWindow();
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-modal-card").empty());

    // The backdrop dims what lies behind the card; the card itself is white.
    EXPECT_LT(qGray(dimmed.pixel(5, 5)), qGray(plain.pixel(5, 5)) - 30);
    EXPECT_EQ(QColor(dimmed.pixel(frame.center().toPoint())), QColor(Qt::white));

    // With the dark choice the card and its text turn dark and the backdrop deepens, without re-presenting.
    AppAppearanceStore::shared().setPreference(AppAppearancePreference::dark);
    showAndSettle(*main.window);
    const QImage dark = main.window->grabWindow();
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-modal-card-dark").empty());
    EXPECT_EQ(QColor(dark.pixel(frame.center().toPoint())), QColor("#1c1c1e"));
    EXPECT_LT(qGray(dark.pixel(5, 5)), qGray(dimmed.pixel(5, 5)));
    AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
    const QStringList warnings = main.warnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(SharedPiecesScreen, BackdropTapDismissesUnlessAnAccountIsBeingLeft) {
    MainWindow main(QSize(1000, 700));
    ASSERT_TRUE(main.window);
    main.present();
    clickAt(*main.window, {500, 350});  // on the card
    EXPECT_TRUE(main.cover()->property("shown").toBool());

    ZozuduSession::shared().setLeaveSync(AccountLeaveSyncState{"switch", "upload", 0.4, "3 of 8"});
    showAndSettle(*main.window);
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-modal-card-leaving-account").empty());
    clickAt(*main.window, {10, 10});
    EXPECT_TRUE(main.cover()->property("shown").toBool());

    ZozuduSession::shared().setLeaveSync(std::nullopt);
    clickAt(*main.window, {10, 10});
    EXPECT_FALSE(main.cover()->property("shown").toBool());
}

TEST(SharedPiecesScreen, ANarrowWindowGetsTheCardEdgeToEdge) {
    MainWindow main(QSize(480, 700));
    ASSERT_TRUE(main.window);
    main.present();
    QQuickItem* card = findItem(main.window->contentItem(), "modalCard.card");
    ASSERT_TRUE(card) << main.warnings().join('\n').toStdString();
    EXPECT_EQ(sceneRect(card), QRectF(0, 0, 480, 700));
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-modal-card-compact").empty());
}

TEST(SharedPiecesScreen, TheShareCardSharesThePresentedFilesAndClosesWhenDone) {
    MainWindow main(QSize(1000, 700));
    ASSERT_TRUE(main.window);
    QObject* shareCover = findObject(main.root.get(), "main.shareCover");
    ASSERT_TRUE(shareCover);
    const QUrl file = QUrl::fromLocalFile(QStringLiteral(QUILLAR_SOURCE_ROOT "/README.md"));
    shareCover->setProperty("item", QVariant::fromValue(QVariantList{file}));
    showAndSettle(*main.window);
    QObject* done = findObject(main.root.get(), "share.done");
    ASSERT_TRUE(done);
    EXPECT_FALSE(saveScreenshot(*main.window, "foundation-share-card").empty());
    QObject* sheet = findObject(main.root.get(), "share.sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("items").value<QList<QUrl>>(), QList<QUrl>{file});

    QMetaObject::invokeMethod(done, "clicked");
    QCoreApplication::processEvents();
    EXPECT_FALSE(shareCover->property("shown").toBool());
    const QStringList warnings = main.warnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Mouse events straight to the handle item, as a desktop pointer makes them.
void sendMouse(QQuickWindow& window, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(ReorderGrabArea, APointerDragReachesTheCallerAndHolesPassTouchesOn) {
    ReorderGrabArea area;
    area.setHoles({QRectF(160, 0, 40, 40)});
    std::unique_ptr<QQuickWindow> window = hostInWindow(area, 200, 40);
    showAndSettle(*window);
    QStringList heard;
    QObject::connect(&area, &ReorderGrabArea::liftStarted, [&] { heard << "lift"; });
    QObject::connect(&area, &ReorderGrabArea::dropped, [&](QSizeF t) { heard << QString("drop %1").arg(t.width()); });
    QObject::connect(&area, &ReorderGrabArea::tapped, [&] { heard << "tap"; });

    sendMouse(*window, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    sendMouse(*window, QEvent::MouseMove, {35, 20}, Qt::LeftButton);
    EXPECT_TRUE(area.isLifted());
    sendMouse(*window, QEvent::MouseButtonRelease, {35, 20}, Qt::NoButton);
    EXPECT_EQ(heard, (QStringList{"lift", "drop 15"}));
    EXPECT_FALSE(area.isLifted());

    heard.clear();
    sendMouse(*window, QEvent::MouseButtonPress, {170, 20}, Qt::LeftButton);  // in the hole
    sendMouse(*window, QEvent::MouseButtonRelease, {170, 20}, Qt::NoButton);
    sendMouse(*window, QEvent::MouseButtonPress, {50, 20}, Qt::LeftButton);
    sendMouse(*window, QEvent::MouseButtonRelease, {50, 20}, Qt::NoButton);
    EXPECT_EQ(heard, QStringList{"tap"});
    area.setParentItem(nullptr);
}

TEST(LayoutScale, EveryItemReadsTheScaleOfItsWindow) {
    QQuickItem item;
    LayoutScaleAttached scale(&item);
    EXPECT_EQ(scale.scale(), 1.0);  // not in a window yet
    int changes = 0;
    QObject::connect(&scale, &LayoutScaleAttached::scaleChanged, [&] { ++changes; });
    std::unique_ptr<QQuickWindow> window = hostInWindow(item, 1200, 900);
    EXPECT_DOUBLE_EQ(scale.scale(), 900.0 / 820.0);
    window->resize(600, 900);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(scale.scale(), 0.88);
    EXPECT_EQ(changes, 2);
    item.setParentItem(nullptr);
}

}  // namespace
}  // namespace quillar::test

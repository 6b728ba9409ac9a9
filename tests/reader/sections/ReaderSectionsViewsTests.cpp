// The sections row with the sidebar frame, a side column and their resizers, driven through the window: layout in
// both directions, lifting and dropping by the header, the header's controls, the accessibility move, the tabs,
// the resizers and the window record of the movable sections. Screenshots for review in <build>/screenshots/.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"
#include "Quillar/reader/sections/models/ReaderColumnResizerModel.h"
#include "Quillar/reader/sections/models/ReaderSectionsController.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

struct Host {
    IsolatedAppFolders folders;
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    std::unique_ptr<QObject> root;
    std::unique_ptr<QQuickWindow> window;

    explicit Host(const char* file, const QVariantMap& properties = {}) {
        AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
        SymbolIcons::useFallbackTheme(false);
        root = engine.create(QUrl::fromLocalFile(QString(QUILLAR_SOURCE_ROOT "/tests/reader/sections/") + file),
                             properties, problems);
        auto* item = qobject_cast<QQuickItem*>(root.get());
        if (!item) return;
        window = hostInWindow(*item, int(item->width()), int(item->height()));
        showAndSettle(*window);
    }
    ~Host() {
        root.reset();
        window.reset();
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    QRectF frame(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
    }
    ReaderSectionsController* controller() const {
        return item("host.row")->property("controller").value<ReaderSectionsController*>();
    }
    QVariantList moves() const { return root->property("moves").toList(); }
    void settle() {
        QCoreApplication::processEvents();
        window->grabWindow();
        QCoreApplication::processEvents();
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, at, button, button); }
    void move(QPointF at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    // A press, a drag in steps to `to`, held there (released unless `hold`).
    void drag(QPointF from, QPointF to, bool hold = false) {
        press(from);
        for (int step = 1; step <= 8; ++step) move(from + (to - from) * step / 8.0);
        if (!hold) release(to);
    }
    QStringList warnings() { return problems + capture.messages() + engine.takeWarnings(); }
};

QPointF centre(const QRectF& r) { return r.center(); }

TEST(ReaderSectionsViews, TheRowLaysSectionsOutInEitherDirectionAndRecordsWhereTheMovableOnesSit) {
    Host host("ReaderSectionsHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    EXPECT_EQ(host.frame("reader.section.sidebar"), QRectF(0, 0, 288, 700));
    EXPECT_EQ(host.frame("reader.section.main"), QRectF(288, 0, 1200 - 288 - 348, 700));
    EXPECT_EQ(host.frame("reader.section.column"), QRectF(1200 - 348, 0, 348, 700));
    EXPECT_EQ(host.frame("sidebar").width(), 280);
    // Each resizer stands on its column's side facing main.
    EXPECT_EQ(host.frame("reader.resizer.sidebar"), QRectF(280, 0, 8, 700));
    EXPECT_EQ(host.frame("reader.resizer.column"), QRectF(1200 - 348, 0, 8, 700));

    EXPECT_TRUE(ReaderSectionWindowFrames::contains({100, 300}));
    EXPECT_TRUE(ReaderSectionWindowFrames::contains({1190, 300}));
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({600, 300}));
    const auto frames = host.controller()->frames();
    EXPECT_EQ(frames.at(ReaderSection::main), Rect(288, 0, 564, 700));

    // Right to left: the screen order is reversed, the row itself is not mirrored again.
    host.root->setProperty("rightToLeft", true);
    host.settle();
    EXPECT_EQ(host.frame("reader.section.column"), QRectF(0, 0, 348, 700));
    EXPECT_EQ(host.frame("reader.section.sidebar"), QRectF(1200 - 288, 0, 288, 700));
    EXPECT_EQ(host.frame("reader.resizer.sidebar").x(), 1200 - 288);

    // Hiding the column gives main its room and forgets its window frame; the row going empties the record.
    host.root->setProperty("showing", QStringList{"sidebar"});
    host.settle();
    EXPECT_FALSE(host.item("reader.section.column")->isVisible());
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({100, 300}));
    EXPECT_TRUE(ReaderSectionWindowFrames::contains({1190, 300}));
    host.root.reset();
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({1190, 300}));
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, DraggingTheSidebarByItsHeaderLiftsItAndDropsItPastMain) {
    Host host("ReaderSectionsHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    const QPointF grip = centre(host.frame("sidebar.handleRow")) - QPointF(60, 0);
    // Right edge 288 + dx past main's middle (288 + 564 / 2 = 570): dx 300.
    host.drag(grip, grip + QPointF(300, 4), /*hold:*/ true);
    host.settle();
    ReaderSectionsController* controller = host.controller();
    ASSERT_TRUE(controller->lift());
    EXPECT_EQ(controller->lift()->section, ReaderSection::sidebar);
    EXPECT_EQ(controller->lift()->target, 1);
    EXPECT_EQ(host.item("reader.section.sidebar")->z(), 1);
    EXPECT_TRUE(host.item("reader.section.liftBackground.sidebar")->isVisible());
    EXPECT_DOUBLE_EQ(host.item("reader.grab.tint")->opacity(), 0.18);
    saveLightAndDarkScreenshots(*host.window, "reader-sections-row-lifted", [&] { host.settle(); });

    host.release(grip + QPointF(300, 4));
    host.settle();
    EXPECT_FALSE(controller->lift());
    const QVariantList moves = host.moves();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].toList(), (QVariantList{"main,sidebar,column", "sidebar", "drag"}));
    EXPECT_EQ(host.root->property("order").toStringList(), (QStringList{"main", "sidebar", "column"}));
    // Now right of main, the sidebar's resizer moves to its leading edge and resizes it as a trailing column.
    EXPECT_EQ(host.frame("reader.resizer.sidebar").x(), host.frame("reader.section.sidebar").x());

    // A drag that ends where it began moves nothing.
    const QPointF columnGrip = centre(host.frame("host.columnHeader")) + QPointF(0, 14);
    host.drag(columnGrip, columnGrip + QPointF(40, 0));
    host.drag(columnGrip, columnGrip + QPointF(-40, 0));
    EXPECT_EQ(host.moves().size(), 1);
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, PressesOnThePickerOrTheCloseAreaReachThemAndDoNotLift) {
    Host host("ReaderSectionsHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    const QPointF picker = centre(host.frame("sidebar.tab.annotations"));
    host.drag(picker, picker + QPointF(300, 0));
    const QRectF close = host.frame("sidebar.close");
    EXPECT_EQ(close.size(), QSizeF(12 + 26, 12 + 12));
    // Inside the enlarged area, 10 points left of the glyph.
    const QPointF beside(close.x() + 4, close.center().y());
    host.drag(beside, beside + QPointF(300, 0));
    EXPECT_FALSE(host.controller()->lift());
    EXPECT_TRUE(host.moves().isEmpty());

    clickAt(*host.window, beside);
    EXPECT_EQ(host.root->property("closeCount").toInt(), 1);
    clickAt(*host.window, picker);
    EXPECT_EQ(host.root->property("tab").toString(), QStringLiteral("annotations"));
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, TheHeaderMenuMovesTheSectionToTheFarEnd) {
    Host host("ReaderSectionsHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    const QPointF grip = centre(host.frame("sidebar.handleRow")) - QPointF(60, 0);
    host.press(grip, Qt::RightButton);
    host.release(grip, Qt::RightButton);
    host.settle();
    QQuickItem* entry = host.item("reader.grab.menu.move");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->property("text").toString(), QStringLiteral("Move to the Right"));
    QMetaObject::invokeMethod(entry, "triggered");
    host.settle();
    const QVariantList moves = host.moves();
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].toList(), (QVariantList{"main,column,sidebar", "sidebar", "accessibility"}));
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, OnlyTheSelectedTabIsBuiltAndTheCloseButtonNeedsAnAction) {
    Host host("ReaderSectionsHost.qml", {{"closable", false}});
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    EXPECT_EQ(host.item("sidebar.close"), nullptr);
    EXPECT_DOUBLE_EQ(host.item("sidebar.handleRow")->height(), 11);  // the grabber alone, not 26
    EXPECT_DOUBLE_EQ(host.frame("sidebar.picker").y(), 11 + 10);
    EXPECT_EQ(host.root->property("built").toMap(), (QVariantMap{{"outline", 1}}));

    clickAt(*host.window, centre(host.frame("sidebar.tab.thumbnails")));
    host.settle();
    EXPECT_EQ(host.root->property("built").toMap(), (QVariantMap{{"outline", 0}, {"thumbnails", 1}}));
    // The content fills the sidebar below the divider.
    const QRectF content = host.frame("sidebar.content");
    EXPECT_EQ(content.width(), 280);
    EXPECT_EQ(content.bottom(), 700);
    EXPECT_EQ(content.top(), host.frame("sidebar.divider").bottom());
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, ResizersDragInWindowCoordinatesStepByKeyAndResetOnDoubleClick) {
    Host host("ReaderSectionsHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    QQuickItem* resizer = host.item("reader.resizer.sidebar");
    ASSERT_TRUE(resizer);
    EXPECT_EQ(resizer->width(), 8);
    auto* model = resizer->property("model").value<ReaderColumnResizerModel*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->valueText(), QStringLiteral("280 pt"));

    const QPointF handle = centre(host.frame("reader.resizer.sidebar"));
    host.drag(handle, handle + QPointF(50, 0), /*hold:*/ true);
    EXPECT_TRUE(model->isDragging());
    EXPECT_EQ(host.root->property("sidebarWidth").toDouble(), 330);
    host.release(handle + QPointF(50, 0));
    EXPECT_FALSE(model->isDragging());
    EXPECT_EQ(host.root->property("sidebarWidth").toDouble(), 330);
    // Beside a 1200-point row with a 340-point column the sidebar stops where the reader keeps 400 points.
    host.drag(handle + QPointF(50, 0), handle + QPointF(600, 0));
    EXPECT_EQ(host.root->property("sidebarWidth").toDouble(), 460);

    resizer->forceActiveFocus();
    host.settle();
    pressKey(*host.window, Qt::Key_Left);
    EXPECT_EQ(host.root->property("sidebarWidth").toDouble(), 440);
    // The trailing column widens with the Left key and with an increase.
    QQuickItem* columnResizer = host.item("reader.resizer.column");
    columnResizer->forceActiveFocus();
    pressKey(*host.window, Qt::Key_Left);
    EXPECT_EQ(host.root->property("columnWidth").toDouble(), 360);
    // Beside the 440-point sidebar the column's room ends there: an increase keeps it, a decrease narrows it.
    auto* columnModel = columnResizer->property("model").value<ReaderColumnResizerModel*>();
    columnModel->adjust(true);
    EXPECT_EQ(host.root->property("columnWidth").toDouble(), 360);
    columnModel->adjust(false);
    EXPECT_EQ(host.root->property("columnWidth").toDouble(), 340);

    const QPointF at = centre(host.frame("reader.resizer.sidebar"));
    host.press(at);
    host.release(at);
    host.press(at);
    host.mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    host.release(at);
    EXPECT_EQ(host.root->property("resets").toInt(), 1);
    EXPECT_EQ(host.root->property("sidebarWidth").toDouble(), 280);
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

TEST(ReaderSectionsViews, TheSidebarFrame) {
    Host host("ReaderSidebarFrameHost.qml");
    ASSERT_TRUE(host.window) << host.problems.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(host.item("sidebar.handleRow")->height(), 26);
    EXPECT_DOUBLE_EQ(host.frame("sidebar.picker").y(), 26 + 2);
    // The close glyph sits 12 points from the trailing edge.
    EXPECT_DOUBLE_EQ(host.frame("sidebar.close").right(), 320 - 12 + 12);
    EXPECT_EQ(host.item("reader.grab.sidebar")->property("holes").value<QList<QRectF>>().size(), 2);
    saveLightAndDarkScreenshots(*host.window, "reader-sidebar-frame", [&] { host.settle(); });
    EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test

// The library screen's views: the paper search field's focus and clear rules, and screenshots of the window in a
// regular and a compact width, with the bulk bar and with the more menu's sync submenu, light and dark
// (<build>/screenshots/library-*.png).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoreApplication>
#include <QKeyEvent>

#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenFlows.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

struct Loaded : HostedQml {
    Loaded(const QString& file, const QVariantMap& properties, int width, int height)
        : HostedQml("library", file, properties, {width, height}) {}
};

TEST(PaperSearchField, KeepsFocusAndPresentationInStepAndClears) {
    IsolatedAppFolders folders;
    Loaded view("PaperSearchField.qml", {{"tracksPresentation", true}, {"prompt", "Search papers"}}, 320, 60);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    auto* field = view.item("paper-search");  // no identifier given
    auto* clear = view.item("paperSearch.clear");
    ASSERT_TRUE(field && clear);
    EXPECT_FALSE(field->hasActiveFocus());  // presented false at first: nothing happens on appearance

    view.object->setProperty("isPresented", true);
    EXPECT_TRUE(field->hasActiveFocus());
    view.object->setProperty("isPresented", false);
    EXPECT_FALSE(field->hasActiveFocus());

    field->forceActiveFocus();  // the user clicks into the field
    EXPECT_TRUE(view.object->property("isPresented").toBool());
    field->setFocus(false);  // and elsewhere
    EXPECT_FALSE(view.object->property("isPresented").toBool());

    EXPECT_FALSE(clear->isVisible());
    field->forceActiveFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(view.window.get(), &press);
    QCoreApplication::sendEvent(view.window.get(), &release);
    EXPECT_EQ(view.object->property("text").toString(), "a");
    EXPECT_TRUE(clear->isVisible());
    QMetaObject::invokeMethod(view.object.get(), "clear");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(field->hasActiveFocus());  // clearing keeps the focus

    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(PaperSearchField, EscapeClearsTheSearchAndLeavesTheField) {
    IsolatedAppFolders folders;
    Loaded view("PaperSearchField.qml", {{"tracksPresentation", true}, {"text", "attention"}}, 320, 60);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    auto* field = view.item("paper-search");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    ASSERT_TRUE(view.object->property("isPresented").toBool());
    view.key(Qt::Key_Escape);
    EXPECT_EQ(view.object->property("text").toString(), "");
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(view.object->property("isPresented").toBool());
    view.key(Qt::Key_A);  // the keys no longer go to the field
    EXPECT_EQ(view.object->property("text").toString(), "");
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(PaperSearchField, WithoutPresentationNothingOutsideChanges) {
    IsolatedAppFolders folders;
    Loaded view("PaperSearchField.qml", {{"isPresented", true}, {"identifier", "picker-search"}}, 320, 60);
    ASSERT_TRUE(view.object);
    auto* field = view.item("picker-search");
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->hasActiveFocus());  // not tracked: the appearance takes no focus
    field->forceActiveFocus();
    field->setFocus(false);
    EXPECT_TRUE(view.object->property("isPresented").toBool());
}

RemoteDocument paper(std::string id, std::string title) {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.fileID = d.id + "-file";
    return d;
}

struct ScreenScene {
    IsolatedAppFolders folders;
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    ScreenScene() {
        ZozuduSession::shared().resetForTesting();
        ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        auto& model = *screen->model();
        model.setDocuments({paper("d1", "Attention in sparse transformers"), paper("d2", "Graph kernels revisited"),
                            paper("d3", "On the geometry of loss landscapes")});
        model.setLastSynced(TimePoint(std::chrono::seconds(1715000000)));
        model.setStatusMessage("My Library · 3 papers");
    }
    // The screen goes before the sign-out: a screen still listening would answer it by showing the sample library
    // and drawing its PDFs on a worker that outlives the scene's folders and defaults.
    ~ScreenScene() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
    }
};

void shoot(ScreenScene& scene, const char* name, int width, int height, bool dark,
           const std::function<void(Loaded&)>& prepare = {}) {
    const auto light = QGuiApplication::palette();
    if (dark) {
        QPalette p;
        p.setColor(QPalette::Window, QColor("#1e1e1e"));
        p.setColor(QPalette::WindowText, QColor("#f0f0f0"));
        p.setColor(QPalette::Base, QColor("#161616"));
        p.setColor(QPalette::Text, QColor("#f0f0f0"));
        p.setColor(QPalette::Button, QColor("#2d2d2d"));
        p.setColor(QPalette::ButtonText, QColor("#f0f0f0"));
        QGuiApplication::setPalette(p);
    }
    {
        Loaded view("LibraryScreen.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, width, height);
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
        if (prepare) prepare(view);
        showAndSettle(*view.window);
        EXPECT_FALSE(saveScreenshot(*view.window, QString(name) + (dark ? "-dark" : "-light")).empty());
        EXPECT_TRUE(view.warnings().isEmpty()) << name << ": " << view.warnings().join('\n').toStdString();
    }
    QGuiApplication::setPalette(light);
}

TEST(LibraryScreenViews, ThePushedReaderStandInTellsTheFlowsItAppeared) {
    ScreenScene scene;
    auto& s = *scene.screen;
    Loaded view("LibraryScreen.qml", {{"screen", QVariant::fromValue(&s)}}, 900, 560);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    s.setColumnVisibility(ColumnVisibility::detailOnly);  // the sidebar is hidden: the route goes on at once
    OpenPaper opened;
    opened.fileId = "d1-file";
    opened.title = "Attention in sparse transformers";
    opened.pdfURL = scene.folders.root() / "d1.pdf";
    s.flows().presentReader(opened, QuillarAnalytics::ReaderVia::library);
    showAndSettle(*view.window);
    ASSERT_TRUE(view.item("library.reader"));
    ASSERT_TRUE(s.readerRouteAppendedAtUptime());
    // Seen after the push, so the route can never be taken for one whose workspace never appeared.
    ASSERT_TRUE(s.readerWorkspaceAppearedAtUptime());
    EXPECT_GE(*s.readerWorkspaceAppearedAtUptime(), *s.readerRouteAppendedAtUptime());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryScreenViews, TheWebDAVSetUpCoverSaysWhyAndRunsTheFollowUpOnceClosed) {
    using Reason = WebDAVSetupRequest::Reason;
    ScreenScene scene;
    auto& s = *scene.screen;
    Loaded view("LibraryScreen.qml", {{"screen", QVariant::fromValue(&s)}}, 900, 560);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    auto* cover = view.item("library.webDAVSetupCover");
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->isVisible());

    for (auto reason : {Reason::setUp, Reason::password, Reason::library}) {
        s.setWebDAVSetup(WebDAVSetupRequest{"r", paper("d1", "Attention"), std::nullopt, reason});
        showAndSettle(*view.window);
        EXPECT_TRUE(cover->isVisible());
        EXPECT_TRUE(s.isCovered());
        EXPECT_FALSE(view.text("library.webDAVSetup.reason").trimmed().isEmpty()) << static_cast<int>(reason);
        if (reason == Reason::setUp) view.screenshots("library-webdav-setup");
        // Closed by hand: the request goes and nothing follows.
        clickAt(*view.window, view.centre("library.webDAVSetup.close"));
        EXPECT_FALSE(s.webDAVSetup());
        EXPECT_FALSE(cover->isVisible());
        EXPECT_FALSE(s.showAppSettings());
    }

    // The set-up finishing with the settings to follow: once its cover has gone, the file-sync settings open.
    s.setWebDAVSetup(WebDAVSetupRequest{"r2", std::nullopt, std::nullopt, Reason::library});
    showAndSettle(*view.window);
    s.flows().finishWebDAVSetup(WebDAVSetupFollowUp{WebDAVSetupFollowUp::Settings{}});
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(s.showAppSettings());
    EXPECT_EQ(s.appSettingsCategory(), SettingsCategory::sync);
    s.setShowAppSettings(false);

    // Escape closes it as the top cover.
    s.setWebDAVSetup(WebDAVSetupRequest{"r3", std::nullopt, std::nullopt, Reason::library});
    showAndSettle(*view.window);
    s.closeTopCover();
    EXPECT_FALSE(cover->isVisible());
    EXPECT_FALSE(s.webDAVSetup());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryScreenViews, APlaceholderOpensEachTimeItIsAskedForLikeAnAlertAndEscapeClosesIt) {
    ScreenScene scene;
    auto& s = *scene.screen;
    Loaded view("LibraryScreen.qml", {{"screen", QVariant::fromValue(&s)}}, 900, 560);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    auto* dialog = view.find("library.unavailableCover");
    ASSERT_TRUE(dialog);
    for (int time = 0; time < 2; ++time) {
        s.setShowAppSettings(true);
        showAndSettle(*view.window);
        EXPECT_TRUE(dialog->property("opened").toBool() || dialog->property("visible").toBool()) << time;
        EXPECT_EQ(dialog->property("title").toString(), QString::fromStdString(L10nCatalog::localizedText("library.settings.title")));
        if (time == 0) view.screenshots("library-placeholder-dialog");
        view.key(Qt::Key_Escape);
        showAndSettle(*view.window);
        EXPECT_FALSE(s.showAppSettings()) << time;
        EXPECT_FALSE(dialog->property("visible").toBool()) << time;
    }
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryScreenViews, RegularAndCompactWindows) {
    ScreenScene scene;
    for (bool dark : {false, true}) {
        shoot(scene, "library-window-regular", 900, 560, dark, [&](Loaded& view) {
            EXPECT_FALSE(scene.screen->isCompact());
            EXPECT_TRUE(view.item("library.split"));
            EXPECT_TRUE(view.item("library.control.sidebarToggle"));
        });
        shoot(scene, "library-window-compact", 480, 640, dark, [&](Loaded& view) {
            EXPECT_TRUE(scene.screen->isCompact());
            EXPECT_TRUE(view.item("library.sidebar"));
        });
    }
}

TEST(LibraryScreenViews, BulkBarAndMoreMenu) {
    ScreenScene scene;
    scene.screen->model()->setSelectedDocumentIDs({"d1", "d2"});
    scene.screen->beginSelecting();
    for (bool dark : {false, true}) {
        shoot(scene, "library-bulk-bar", 900, 560, dark, [&](Loaded& view) {
            auto* bar = view.item("library.bulkBar");
            ASSERT_TRUE(bar);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(view.item("library.control.moveToTrash"));
        });
    }
    scene.screen->endSelecting();
    for (bool dark : {false, true}) {
        shoot(scene, "library-more-menu", 900, 620, dark, [&](Loaded& view) {
            auto* more = findObject(view.object.get(), "library.moreMenu");
            ASSERT_TRUE(more);
            QMetaObject::invokeMethod(more, "open");
            showAndSettle(*view.window);
            auto* sync = findObject(view.object.get(), "library.syncMenu");
            ASSERT_TRUE(sync);
            QMetaObject::invokeMethod(sync, "open");
        });
    }
}

void press(QQuickWindow& window, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &down);
        QCoreApplication::sendEvent(&window, &up);
    }
}

// The name of the library control (or field) holding the keyboard focus: the nearest "library." name up the tree.
QString focusedControl(QQuickWindow& window) {
    for (auto* item = window.activeFocusItem(); item; item = item->parentItem())
        if (item->objectName().startsWith("library.") || item->objectName() == "library-search")
            return item->objectName();
    return {};
}

// Tab from the first control around the bar once: the names in the order they took the focus.
QStringList tabRound(Loaded& view, const char* first) {
    auto* start = view.item(first);
    if (!start) return {};
    start->forceActiveFocus(Qt::TabFocusReason);
    QStringList reached{focusedControl(*view.window)};
    for (int i = 0; i < 20; ++i) {
        press(*view.window, Qt::Key_Tab);
        const auto name = focusedControl(*view.window);
        if (name == reached.front()) break;
        if (!reached.contains(name)) reached.append(name);
    }
    return reached;
}

bool isOpen(QObject* popup) { return popup && popup->property("opened").toBool(); }

TEST(LibraryScreenViews, TabReachesEveryToolbarControlAndTheMenusWorkByKeys) {
    ScreenScene scene;
    Loaded view("LibraryToolbar.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, 900, 60);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    const auto reached = tabRound(view, "library.control.sidebarToggle");
    for (const auto& name : {"library.control.sidebarToggle", "library-search", "library.control.notesSearch",
                             "library.control.sortMenu", "library.control.moreMenu"})
        EXPECT_TRUE(reached.contains(name)) << name << " not in " << reached.join(", ").toStdString();

    // Space opens the more menu; the arrows move through it, Return chooses; Right opens the sync submenu.
    auto* more = findObject(view.object.get(), "library.moreMenu");
    view.item("library.control.moreMenu")->forceActiveFocus(Qt::TabFocusReason);
    press(*view.window, Qt::Key_Space);
    ASSERT_TRUE(isOpen(more));
    press(*view.window, Qt::Key_Down);
    press(*view.window, Qt::Key_Return);
    EXPECT_FALSE(isOpen(more));
    EXPECT_TRUE(scene.screen->showFigureBatch());  // the first item on the desktop
    scene.screen->closeTopCover();

    view.item("library.control.moreMenu")->forceActiveFocus(Qt::TabFocusReason);
    press(*view.window, Qt::Key_Space);
    ASSERT_TRUE(isOpen(more));
    press(*view.window, Qt::Key_Down, 30);  // down to the last item, the sync submenu
    press(*view.window, Qt::Key_Right);
    auto* sync = findObject(more, "library.syncMenu");
    ASSERT_TRUE(isOpen(sync));
    press(*view.window, Qt::Key_Down, 30);  // its last item: the sync details
    press(*view.window, Qt::Key_Return);
    EXPECT_TRUE(scene.screen->showSyncDetails());
    scene.screen->closeTopCover();

    // The sort menu too.
    view.item("library.control.sortMenu")->forceActiveFocus(Qt::TabFocusReason);
    press(*view.window, Qt::Key_Space);
    auto* sort = findObject(view.object.get(), "library.sortMenu");
    ASSERT_TRUE(isOpen(sort));
    press(*view.window, Qt::Key_Escape);
    EXPECT_FALSE(isOpen(sort));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryScreenViews, TabReachesEveryBulkBarControl) {
    ScreenScene scene;
    scene.screen->model()->setSelectedDocumentIDs({"d1"});
    scene.screen->beginSelecting();
    Loaded view("LibraryBulkBar.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, 900, 60);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    QStringList enabled;
    for (const auto& list : {scene.screen->bulkSelectionButtons(), scene.screen->bulkActionButtons()})
        for (const auto& control : list) {
            const auto map = control.toMap();
            if (map["enabled"].toBool()) enabled.append("library.control." + map["id"].toString());
        }
    ASSERT_FALSE(enabled.isEmpty());
    const auto reached = tabRound(view, enabled.front().toUtf8().constData());
    for (const auto& name : enabled) EXPECT_TRUE(reached.contains(name)) << name.toStdString();

    // Space runs the focused control: Clear empties the selection.
    view.item("library.control.clear")->forceActiveFocus(Qt::TabFocusReason);
    press(*view.window, Qt::Key_Space);
    EXPECT_TRUE(scene.screen->model()->selectedDocumentIDs().empty());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryScreenViews, TheMoreMenuAloneOpensAndRunsItsItemsByKeys) {
    ScreenScene scene;
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    QQuickWindow window;
    window.resize(600, 500);
    std::unique_ptr<QObject> menu(
        engine.create(qmlUrl("library", "LibraryMoreMenu.qml"),
                      {{"screen", QVariant::fromValue(scene.screen.get())},
                       {"parent", QVariant::fromValue(window.contentItem())}},
                      problems));
    ASSERT_TRUE(menu) << problems.join('\n').toStdString();
    showAndSettle(window);
    QMetaObject::invokeMethod(menu.get(), "open");
    ASSERT_TRUE(isOpen(menu.get()));
    press(window, Qt::Key_Down, 30);  // past the last item to the sync submenu
    press(window, Qt::Key_Up);        // back to Themes
    press(window, Qt::Key_Return);
    EXPECT_TRUE(scene.screen->showThemes());
    EXPECT_FALSE(isOpen(menu.get()));
    menu.reset();
    EXPECT_TRUE((problems + capture.messages() + engine.takeWarnings()).isEmpty());
}


TEST(LibraryScreenViews, AFileChooserThatCannotLoadIsNeverCalledAndTheUserIsTold) {
    for (const QString module : {"Qt.labs.folderlistmodel", "Qt.labs.notInstalledHere"}) {
        const bool loads = module == "Qt.labs.folderlistmodel";
        ScreenScene scene;
        auto& s = *scene.screen;
        Loaded view("LibraryFileImporter.qml", {{"screen", QVariant::fromValue(&s)}, {"dialogsModule", module}}, 600,
                    400);
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
        showAndSettle(*view.window);
        s.openLocalPDFPicker();
        showAndSettle(*view.window);
        EXPECT_EQ(s.showImporter(), loads) << module.toStdString();
        EXPECT_EQ(s.importError().has_value(), !loads);
        if (loads) s.importerCancelled();
        EXPECT_FALSE(s.showImporter());
    }
}

// Records the flows the two appearance tasks end in.
class AppearanceRecordingFlows final : public LibraryScreenFlows {
public:
    int incomingChecks = 0;
    int hintSchedules = 0;
    void processIncomingPDFs() override { ++incomingChecks; }
    void scheduleLibraryHints() override { ++hintSchedules; }
};

TEST(LibraryScreenViews, TheWindowsScreenRunsItsStartUpAndHintTasksOnAppearing) {
    for (const bool runs : {false, true}) {
        IsolatedAppFolders folders;
        auto queue = std::make_shared<WaitingMainQueue>();
        MainQueue::setShared(queue);
        ZozuduSession::shared().resetForTesting();  // signed out: the start-up needs no network
        OpenDocumentsSession openDocuments;
        auto flows = std::make_shared<AppearanceRecordingFlows>();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.flows = flows;
        LibraryScreenModel screen(dependencies);
        screen.model()->setDocuments({paper("d1", "Attention in sparse transformers")});  // no sample library
        {
            Loaded view("LibraryScreen.qml",
                        {{"screen", QVariant::fromValue(&screen)}, {"runsStartUpTasks", runs}}, 900, 560);
            ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
            showAndSettle(*view.window);
            // The start-up ends by taking the files handed over before the screen existed.
            queue->runUntil([&] { return flows->incomingChecks > 0; }, std::chrono::seconds(runs ? 20 : 1));
            EXPECT_EQ(flows->incomingChecks > 0, runs);
            EXPECT_EQ(flows->hintSchedules, runs ? 1 : 0);
        }
        queue->runPending();
        ZozuduSession::shared().resetForTesting();
        MainQueue::setShared(nullptr);
    }
}

}  // namespace
}  // namespace quillar::test

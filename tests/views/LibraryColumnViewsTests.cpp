// The library's documents column, progress cards and keyboard commands as views: screenshots of the column over a
// small library and of both cards (<build>/screenshots/library-column-*.png, library-overlay-*.png), the column's
// title and slots, and a shortcut going through the key-command centre to the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

struct View : HostedQml {
    View(const QString& file, LibraryScreenModel& screen, int width, int height)
        : HostedQml("library", file, {{"screen", QVariant::fromValue(&screen)}}, {width, height}) {}
};

RemoteDocument paper(std::string id, std::string title) {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    return d;
}

struct Scene {
    IsolatedAppFolders folders;
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    Scene() {
        ZozuduSession::shared().resetForTesting();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        auto& model = *screen->model();
        model.setDocuments({paper("d1", "Attention in sparse transformers"), paper("d2", "Graph kernels revisited"),
                            paper("d3", "On the geometry of loss landscapes")});
        model.setCollections({RemoteCollection{"C1", "Reading group"}});
        model.setCollectionFilter(LibraryCollectionFilter::collection("C1"));
        model.setDocumentIDsByCollection({{"C1", {"d1", "d2", "d3"}}});
    }
    ~Scene() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        KeyCommandCenter::shared().resetForTesting();
    }
};

TEST(LibraryColumnViews, TheColumnOverASmallLibrary) {
    Scene scene;
    View view("LibraryDocumentListColumn.qml", *scene.screen, 560, 520);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    auto* title = view.item("library.listTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), "Reading group");
    EXPECT_TRUE(view.item("library-search"));
    EXPECT_TRUE(view.item("library.documentsList"));
    for (const char* slot : {"library.banner.strandedAnnotations", "library.banner.cloudKitRestore",
                             "library.banner.webDAVLibrary", "library.banner.bulkDownload"}) {
        auto* item = view.item(slot);
        ASSERT_TRUE(item) << slot;
        EXPECT_EQ(item->height(), 0) << slot;  // empty until their owners are built
    }
    EXPECT_FALSE(saveScreenshot(*view.window, "library-column").empty());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryColumnViews, UploadAndBulkCards) {
    Scene scene;
    auto& model = *scene.screen->model();
    model.setIsBulkWorking(true);
    model.setBulkCompleted(3);
    model.setBulkTotal(12);
    {
        View view("LibraryProgressOverlay.qml", *scene.screen, 420, 260);
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
        ASSERT_TRUE(view.item("progressOverlay.bulkCard"));
        EXPECT_FALSE(saveScreenshot(*view.window, "library-overlay-bulk").empty());

        scene.screen->setIsUploadingPDF(true);
        model.setUploadProgress(PDFUploadPhase::uploading, 0.42);
        showAndSettle(*view.window);
        ASSERT_TRUE(view.item("progressOverlay.uploadCard"));
        auto* percent = view.item("upload.percent");
        ASSERT_TRUE(percent);
        EXPECT_EQ(percent->property("text").toString(), "42%");
        EXPECT_FALSE(saveScreenshot(*view.window, "library-overlay-upload").empty());

        auto* cancel = view.item("upload.cancel");
        ASSERT_TRUE(cancel);
        clickAt(*view.window, cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)));
        EXPECT_FALSE(scene.screen->isUploadingPDF());
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
}

TEST(LibraryColumnViews, AShortcutReachesTheScreenUnlessCovered) {
    Scene scene;
    View view("LibraryScreen.qml", *scene.screen, 900, 560);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(view.window.get(), &down);
        QCoreApplication::sendEvent(view.window.get(), &up);
    };
    scene.screen->setImportError("covered");
    EXPECT_TRUE(KeyCommandCenter::shared().libraryIsCovered());
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(scene.screen->isSearchPresented());

    scene.screen->clearImportError();
    EXPECT_FALSE(KeyCommandCenter::shared().libraryIsCovered());
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(scene.screen->isSearchPresented());
    auto* field = view.item("library-search");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Flows whose catalogue refresh runs until the test ends it; everything else is left undone.
struct PullFlows final : LibraryScreenFlows {
    std::vector<Done> refreshes;
    void pullToRefresh(Done done) override { refreshes.push_back(std::move(done)); }
};

TEST(LibraryColumnViews, PullingTheDocumentsDownPastTheirTopRefreshesOnce) {
    Scene scene;
    auto flows = std::make_shared<PullFlows>();
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &scene.openDocuments;
    dependencies.flows = flows;
    LibraryScreenModel screen(dependencies);
    screen.model()->setDocuments(scene.screen->model()->documents());
    View view("LibraryScreen.qml", screen, 900, 560);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    // The rows' list as a drag moves it: pulled down by `by` points past its top, 0 for at rest.
    auto* rows = view.item("library.documentList.rows");
    ASSERT_TRUE(rows);
    const double top = rows->property("originY").toDouble();
    const auto pull = [&](double by) { rows->setProperty("contentY", top - by); };
    pull(30);  // a short pull
    pull(0);
    EXPECT_TRUE(flows->refreshes.empty());
    for (double by : {40, 70, 110, 90}) pull(by);  // well past the pull distance, in one drag
    ASSERT_EQ(flows->refreshes.size(), 1u);
    auto* spinner = view.item("library.pullRefresh");
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    flows->refreshes[0]();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryColumnViews, TheLocalPDFShelfSitsAboveTheDocuments) {
    Scene scene;
    auto& shelf = LocalPDFShelf::shared();
    const TimePoint at(std::chrono::seconds(1700000000));
    const auto stored = AccountDataRoot::activeRoot() / "files" / "f1.pdf";  // the shelf lists stored papers only
    std::filesystem::create_directories(stored.parent_path());
    std::ofstream(stored) << "%PDF-1.4\n";
    shelf.publish({{"f1", "Skimming and Scanning in Scientific Reading", at, at}});
    View view("LibraryDocumentListColumn.qml", *scene.screen, 560, 520);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    ASSERT_TRUE(scene.screen->showsLocalPDFShelf());
    auto* section = view.item("localPDFShelf.section");
    auto* documents = view.item("library.documentsSection");
    ASSERT_TRUE(section && documents);
    EXPECT_TRUE(section->isVisible());
    EXPECT_EQ(view.text("localPDFShelf.row.title"), "Skimming and Scanning in Scientific Reading");
    EXPECT_LE(section->mapToScene({0, section->height()}).y(), documents->mapToScene({0, 0}).y());
    view.screenshots("library-column-local-shelf");

    scene.screen->beginSelecting();  // not while selecting
    EXPECT_FALSE(scene.screen->showsLocalPDFShelf());
    EXPECT_FALSE(view.find("library.localPDFShelf")->property("item").value<QObject*>());
    scene.screen->endSelecting();
    shelf.publish({});
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryColumnViews, EndingSelectionFadesTheBulkBarOut) {
    Scene scene;
    View view("LibraryDocumentListColumn.qml", *scene.screen, 560, 520);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    scene.screen->model()->setSelectedDocumentIDs({"d1"});
    scene.screen->beginSelecting();
    auto* bar = view.item("library.bulkBar");
    auto* fade = view.find("library.bulkBarFade");
    ASSERT_TRUE(bar && fade);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->opacity(), 1.0);  // it comes at once

    scene.screen->endSelecting();
    EXPECT_TRUE(bar->isVisible()) << "still fading";
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(fade->property("running").toBool());
    EXPECT_EQ(fade->property("duration").toInt(), 200);
    QMetaObject::invokeMethod(fade, "complete");
    EXPECT_FALSE(bar->isVisible());

    scene.screen->beginSelecting();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->opacity(), 1.0);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test

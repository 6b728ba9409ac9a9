// The library's documents list and the open-document picker as views: screenshots in light and dark for review
// (<build>/screenshots/library-document-list*.png, library-row-menu*.png, library-open-document-picker*.png), the
// list's keys (Down, Return opens as a click does, the Menu key opens the row's menu) and the picker's wiring.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <fstream>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/models/OpenDocumentPickerModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

struct OpeningFlows final : LibraryScreenFlows {
    std::vector<std::string> opened;
    void openDocument(const RemoteDocument& d, QuillarAnalytics::ReaderVia via) override {
        opened.push_back(d.id + ":" + QuillarAnalytics::rawValue(via));
    }
};

struct Hosted : HostedQml {
    Hosted(const QString& file, const QVariantMap& properties, QSize size)
        : HostedQml("library", file, properties, size) {}
};

void rightClickAt(QQuickWindow& window, QPointF point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, window.mapToGlobal(point), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, window.mapToGlobal(point), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
    QCoreApplication::processEvents();
}

RemoteDocument paper(std::string id, std::string title, std::vector<std::string> authors) {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.authors = std::move(authors);
    d.fileID = d.id + "-file";
    d.filehash = "0123456789abcdef0123456789abcdef";
    d.year = 2017;
    return d;
}

DocumentReadingState progress(int pages, int visited, bool marked, bool starred = false) {
    DocumentReadingState state;
    state.pageCount = pages;
    for (int i = 0; i < visited; ++i) state.visitedPages.insert(i);
    if (marked) state.markedReadAt = TimePoint(std::chrono::seconds(1700000000));
    if (visited > 0) state.lastOpenedAt = TimePoint(std::chrono::seconds(1700000000));
    state.starred = starred;
    return state;
}

// A library showing every storage badge and every reading badge.
struct ListScene {
    IsolatedAppFolders folders;
    OpenDocumentsSession openDocuments;
    std::shared_ptr<OpeningFlows> flows = std::make_shared<OpeningFlows>();
    std::unique_ptr<LibraryScreenModel> screen;

    ListScene() {
        ReadingStateStore::resetForTesting();
        ZozuduSession::shared().resetForTesting();
        ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        std::filesystem::create_directories(PDFFileStore::filesFolder());
        std::ofstream(PDFFileStore::filesFolder() / "d1-file.pdf") << "%PDF-1.4\n";

        auto offline = paper("d1", "Attention is all you need", {"Vaswani", "Shazeer", "Parmar"});
        offline.citationCount = ZozuduExtraField::CitationCount{104532, std::nullopt};
        auto unstored = paper("d2", "Graph kernels revisited", {"Borgwardt"});
        unstored.filehash.reset();
        auto linked = paper("d3", "Field notes on reading", {"Adler"});
        linked.fileLinkMode = "linked_file";
        auto webDAV = paper("d4", "On the geometry of loss landscapes", {"Li", "Xu"});
        webDAV.fileInZFS = false;
        auto download = paper("d5", "Sparse transformers", {"Child"});
        auto noPDF = paper("d6", "", {});
        noPDF.fileID.reset();
        noPDF.year.reset();

        ReadingStateStore::saveAll({{"d1", progress(10, 10, true, true)},
                                    {"d3", progress(100, 37, false)},
                                    {"d4", progress(100, 42, true)}});
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.flows = flows;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        screen->model()->setDocuments({offline, unstored, linked, webDAV, download, noPDF});
        screen->model()->setQueuedDocumentIDs({"d5"});
    }
    ~ListScene() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        ReadingStateStore::resetForTesting();
    }
};

TEST(LibraryDocumentListView, EveryBadgeInLightAndDark) {
    ListScene scene;
    Hosted view("LibraryDocumentList.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, QSize(760, 520));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    ASSERT_TRUE(view.item("library.row.d6"));
    EXPECT_TRUE(view.item("library.statusChip.unread")->isVisible());
    EXPECT_FALSE(view.item("library.row.dot.d1")->isVisible());  // read
    EXPECT_TRUE(view.item("library.row.dot.d2")->isVisible());
    EXPECT_TRUE(view.item("library.row.progress.d3")->isVisible());
    view.screenshots("library-document-list");

    // The trash: no chips, the footer under the rows.
    scene.screen->model()->setCollectionFilter(LibraryCollectionFilter::Kind::trash);
    scene.screen->model()->setTrashedDocuments({paper("t1", "A discarded draft", {"Nobody"})});
    showAndSettle(*view.window);
    EXPECT_FALSE(view.item("library.statusFilterBar")->isVisible());
    EXPECT_TRUE(view.item("library.documentList.trashFooter")->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryDocumentListView, RightClickOpensTheRowMenu) {
    ListScene scene;
    Hosted view("LibraryDocumentList.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, QSize(760, 560));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    ASSERT_TRUE(view.item("library.row.d1"));
    view.screenshots("library-row-menu", [&] {
        const auto point = view.centre("library.row.title.d1");
        rightClickAt(*view.window, point);
        showAndSettle(*view.window);
        ASSERT_TRUE(view.find("library.rowMenu")->property("visible").toBool()) << point.x() << "," << point.y();
    });
    EXPECT_TRUE(view.find("library.rowMenu.removeLocalPDF"));  // its PDF is on this device
    EXPECT_TRUE(view.find("library.rowMenu.markUnread"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryDocumentListView, DownReturnOpensAndTheMenuKeyOpensTheMenu) {
    ListScene scene;
    Hosted view("LibraryDocumentList.qml", {{"screen", QVariant::fromValue(scene.screen.get())}}, QSize(760, 520));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    auto* list = view.item("library.documentList.rows");
    ASSERT_TRUE(list);
    auto currentID = [&] {
        auto* current = list->property("currentItem").value<QQuickItem*>();
        return current ? current->property("documentId").toString().toStdString() : std::string();
    };
    list->forceActiveFocus();
    // The untitled paper without a PDF sorts first: Return does nothing there, as a click would not.
    pressKey(*view.window, Qt::Key_Down);
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    EXPECT_EQ(currentID(), "d6");
    pressKey(*view.window, Qt::Key_Return);
    EXPECT_TRUE(scene.flows->opened.empty());
    pressKey(*view.window, Qt::Key_Down);
    EXPECT_EQ(currentID(), "d1");
    pressKey(*view.window, Qt::Key_Return);
    EXPECT_EQ(scene.flows->opened, std::vector<std::string>{"d1:library"});

    pressKey(*view.window, Qt::Key_Menu);
    showAndSettle(*view.window);
    QObject* menu = view.find("library.rowMenu");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());
    // The menu holds every swipe action of the row.
    for (const char* entry : {"library.rowMenu.moveToTrash", "library.rowMenu.addToCollection"})
        EXPECT_TRUE(view.find(entry)) << entry;
    pressKey(*view.window, Qt::Key_Escape);
    EXPECT_FALSE(menu->property("visible").toBool());

    // Shift+F10 does the same; in selection Space toggles the current row.
    pressKey(*view.window, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu->property("visible").toBool());
    pressKey(*view.window, Qt::Key_Escape);
    scene.screen->beginSelecting();
    showAndSettle(*view.window);
    list->forceActiveFocus();
    list->setProperty("currentIndex", 2);
    const auto toggled = currentID();
    pressKey(*view.window, Qt::Key_Space);
    EXPECT_EQ(scene.screen->model()->selectedDocumentIDs(), std::set<std::string>{toggled});
    pressKey(*view.window, Qt::Key_Space);
    EXPECT_TRUE(scene.screen->model()->selectedDocumentIDs().empty());
    EXPECT_EQ(scene.flows->opened.size(), 1u);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(OpenDocumentPickerView, PicksWithTheChosenPaneAndShowsTheOpenMark) {
    ListScene scene;
    std::vector<std::string> picks;
    OpenDocumentPickerModel picker(*scene.screen->model(), {"d1-file"}, OpenDocumentTarget::both,
                                   [&](const RemoteDocument& d, OpenDocumentTarget t) {
                                       picks.push_back(d.id + ":" + rawValue(t));
                                   });
    Hosted view("OpenDocumentPickerSheet.qml", {{"picker", QVariant::fromValue(&picker)}}, QSize(480, 560));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    ASSERT_TRUE(view.item("picker-search"));
    EXPECT_TRUE(view.item("openDocumentPicker.alreadyOpen.d1")->isVisible());
    EXPECT_FALSE(view.item("openDocumentPicker.alreadyOpen.d2")->isVisible());
    view.screenshots("library-open-document-picker");

    clickAt(*view.window, view.centre("openDocumentPicker.target.right"));
    EXPECT_EQ(picker.target(), "right");
    clickAt(*view.window, view.centre("openDocumentPicker.row.d2"));
    EXPECT_EQ(picks, std::vector<std::string>{"d2:right"});

    picker.setQuery("zzz");
    showAndSettle(*view.window);
    EXPECT_TRUE(view.item("openDocumentPicker.empty")->isVisible());
    picker.sheetShown();
    EXPECT_EQ(view.item("openDocumentPicker.target")->property("currentIndex").toInt(), 0);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test

// The add-PDF confirmation sheet, the section of local PDFs, the signed-out sidebar's block and a desktop drop onto
// the library window, offscreen, with screenshots for a reviewer (<build>/screenshots/add-pdf-confirm-*.png,
// local-pdf-section-*.png, local-pdf-sidebar-block.png).
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/import/models/LocalPDFShelfSectionModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;
using Match = LibraryCatalogDuplicateFinder::Match;

// ---- the confirmation sheet

CreatedZozuduItem createdItem() {
    CreatedZozuduItem item;
    item.id = "NEWITEM";
    item.title = "Attention Is Not All You Read: Skimming Patterns in Scientific PDFs";
    item.authors = {"Ada Example", "Grace Sample", "Alan Placeholder"};
    item.year = 2023;
    item.doi = "10.1234/reading.2023.42";
    item.arxiv = "2305.01234";
    return item;
}

struct SheetHost {
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    QQuickItem base;
    std::unique_ptr<QQuickWindow> window = hostInWindow(base, 640, 760);
    std::unique_ptr<QObject> dialog;

    explicit SheetHost(AddPDFConfirmSheetModel& model) {
        dialog = engine.create(qmlUrl("library", "AddPDFConfirmSheet.qml"),
                               {{"model", QVariant::fromValue(&model)},
                                {"parent", QVariant::fromValue(window->contentItem())}},
                               problems);
        if (dialog) QMetaObject::invokeMethod(dialog.get(), "open");
        showAndSettle(*window);
    }
    ~SheetHost() {
        dialog.reset();
        window.reset();
    }
    QObject* find(const char* name) {
        QObject* found = findObject(dialog.get(), name);
        return found ? found : findObject(window->contentItem(), name);
    }
    QStringList warnings() { return problems + capture.messages() + engine.takeWarnings(); }
};

struct SheetCallbacks {
    std::shared_ptr<TaskCompletion> gate = TaskCompletion::make();
    bool failConfirm = false;
    AddPDFConfirmSheetModel::Callbacks make() {
        AddPDFConfirmSheetModel::Callbacks c;
        c.onConfirm = [this](std::string, std::vector<std::string>, std::optional<std::int64_t>) -> QCoro::Task<> {
            if (failConfirm) throw Error("The Zozudu server did not accept the change.");
            auto waiting = gate;
            co_await waiting;
        };
        c.onCancel = [this]() -> QCoro::Task<> {
            auto waiting = gate;
            co_await waiting;
        };
        c.onOpenExisting = [](RemoteDocument) -> QCoro::Task<> { co_return; };
        return c;
    }
};

TEST(AddPDFConfirmSheetViews, PlainDuplicateBusyAndError) {
    IsolatedAppFolders folders;
    SheetCallbacks callbacks;
    {
        auto item = createdItem();
        item.doi.reset();
        item.arxiv.reset();
        AddPDFConfirmSheetModel model(item, std::nullopt, callbacks.make());
        SheetHost sheet(model);
        ASSERT_TRUE(sheet.dialog) << sheet.problems.join('\n').toStdString();
        EXPECT_TRUE(sheet.dialog->property("visible").toBool());
        EXPECT_FALSE(sheet.find("addPDFConfirm.duplicateWarning")->property("visible").toBool());
        EXPECT_TRUE(sheet.find("addPDFConfirm.register")->property("enabled").toBool());
        model.setTitle("  \n");
        EXPECT_FALSE(sheet.find("addPDFConfirm.register")->property("enabled").toBool());
        model.setTitle(QString::fromStdString(item.title));
        EXPECT_FALSE(saveScreenshot(*sheet.window, "add-pdf-confirm-plain").empty());
        const QStringList warnings = sheet.warnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    {
        Match match;
        match.matchCase = Match::Case::identifier;
        match.kind = Match::Kind::doi;
        match.document.id = "OLD";
        match.document.title = "Attention Is Not All You Read";
        AddPDFConfirmSheetModel model(createdItem(), match, callbacks.make());
        SheetHost sheet(model);
        ASSERT_TRUE(sheet.dialog) << sheet.problems.join('\n').toStdString();
        EXPECT_TRUE(sheet.find("addPDFConfirm.openExisting")->property("visible").toBool());
        EXPECT_EQ(sheet.find("addPDFConfirm.duplicateWarning")->property("text").toString(), model.duplicateWarning());
        EXPECT_FALSE(saveScreenshot(*sheet.window, "add-pdf-confirm-duplicate").empty());

        model.discard();  // waits for the gate
        showAndSettle(*sheet.window);
        EXPECT_TRUE(sheet.find("addPDFConfirm.busy")->property("visible").toBool());
        EXPECT_FALSE(sheet.find("addPDFConfirm.register")->property("enabled").toBool());
        EXPECT_FALSE(sheet.find("addPDFConfirm.openExisting")->property("enabled").toBool());
        EXPECT_EQ(sheet.dialog->property("closePolicy").toInt(), 0);  // no closing while busy
        EXPECT_FALSE(saveScreenshot(*sheet.window, "add-pdf-confirm-busy").empty());
        callbacks.gate->finish();
        showAndSettle(*sheet.window);
        EXPECT_FALSE(sheet.dialog->property("visible").toBool());  // closed after the discard
        const QStringList warnings = sheet.warnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    {
        callbacks.failConfirm = true;
        AddPDFConfirmSheetModel model(createdItem(), std::nullopt, callbacks.make());
        SheetHost sheet(model);
        ASSERT_TRUE(sheet.dialog) << sheet.problems.join('\n').toStdString();
        model.registerItem();
        showAndSettle(*sheet.window);
        auto* alert = sheet.find("addPDFConfirm.error");
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->property("visible").toBool());
        EXPECT_TRUE(sheet.dialog->property("visible").toBool());
        EXPECT_FALSE(saveScreenshot(*sheet.window, "add-pdf-confirm-error").empty());
        QMetaObject::invokeMethod(alert, "close");
        showAndSettle(*sheet.window);
        EXPECT_FALSE(model.hasError());
        const QStringList warnings = sheet.warnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
}

// ---- the shelf section and the sidebar block

struct ShelfScene {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    LocalPDFShelf shelf{{[this] { return folders.root() / "shelf"; }, [](const std::string&) { return true; },
                         [] { return TimePoint(std::chrono::seconds(1700000000)); }}};

    void fill(int count) {
        static const char* titles[] = {"Skimming and Scanning in Scientific Reading", "Deep Learning for Layout Analysis",
                                       "", "A Survey of PDF Table Extraction", "Eye Movements During Equation Reading"};
        std::vector<LocalPDFShelfEntry> entries;
        for (int i = 0; i < count; ++i) {
            const TimePoint at = TimePoint(std::chrono::seconds(1700000000 - 86400 * 3 * i));
            entries.push_back({"f" + std::to_string(i), titles[i % 5], at, at});
        }
        shelf.save(entries);
    }
};

struct Hosted : HostedQml {
    Hosted(const QString& file, const QVariantMap& properties, int width, int height)
        : HostedQml("library", file, properties, {width, height}) {}
    // Rows made by the section's Repeater: items of the visual tree, not QObject children.
    int rows() {
        int count = 0;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            count += item->objectName() == "localPDFShelf.row";
            for (auto* child : item->childItems()) visit(child);
        };
        visit(qobject_cast<QQuickItem*>(object.get()));
        return count;
    }
};

TEST(LocalPDFShelfSectionViews, EmptyFiveCollapsedAndExpanded) {
    ShelfScene scene;
    LocalPDFShelfSectionModel section(scene.shelf);
    section.setShowsEmptyState(true);
    Hosted view("LocalPDFShelfSection.qml", {{"section", QVariant::fromValue(&section)}}, 420, 420);
    ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
    EXPECT_TRUE(view.object->property("visible").toBool());
    EXPECT_TRUE(view.find("localPDFShelf.empty")->property("visible").toBool());
    EXPECT_FALSE(view.find("localPDFShelf.count")->property("visible").toBool());
    EXPECT_FALSE(saveScreenshot(*view.window, "local-pdf-section-empty").empty());

    scene.fill(5);
    showAndSettle(*view.window);
    EXPECT_FALSE(view.find("localPDFShelf.empty")->property("visible").toBool());
    EXPECT_EQ(view.find("localPDFShelf.count")->property("text").toString(), "5");
    EXPECT_EQ(view.rows(), 3);
    auto* toggle = view.find("localPDFShelf.toggle");
    EXPECT_EQ(toggle->property("text").toString().toStdString(),
              L10nCatalog::formattedText("local_pdf.section.show_all", {std::int64_t(5)}));
    EXPECT_FALSE(saveScreenshot(*view.window, "local-pdf-section-collapsed").empty());

    auto* toggleItem = qobject_cast<QQuickItem*>(toggle);
    ASSERT_TRUE(toggleItem);
    clickAt(*view.window, toggleItem->mapToScene(QPointF(toggleItem->width() / 2, toggleItem->height() / 2)));
    showAndSettle(*view.window);
    EXPECT_EQ(view.rows(), 5);
    EXPECT_FALSE(saveScreenshot(*view.window, "local-pdf-section-expanded").empty());

    section.setQuery("zzz");
    showAndSettle(*view.window);
    EXPECT_FALSE(view.object->property("visible").toBool());
    const QStringList warnings = view.warnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST(LocalPDFSidebarViews, TheLinkShowsOnlyInACompactWindowWithEntries) {
    ShelfScene scene;
    ZozuduSession::shared().resetForTesting();
    OpenDocumentsSession openDocuments;
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &openDocuments;
    dependencies.shelf = &scene.shelf;
    auto screen = std::make_unique<LibraryScreenModel>(dependencies);
    screen->setWindowWidth(900);
    {
        scene.fill(4);
        Hosted view("LocalPDFSidebarBlock.qml",
                    {{"screen", QVariant::fromValue(screen.get())}, {"shelf", QVariant::fromValue(&scene.shelf)}}, 320, 260);
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
        auto* link = view.find("localPDFSidebar.block.link");
        EXPECT_FALSE(link->property("visible").toBool());  // regular width
        screen->setWindowWidth(500);
        showAndSettle(*view.window);
        EXPECT_TRUE(link->property("visible").toBool());
        EXPECT_EQ(findObject(link, "localPDFSidebar.link.count")->property("text").toString(), "4");
        EXPECT_FALSE(saveScreenshot(*view.window, "local-pdf-sidebar-block").empty());
        scene.shelf.save({});
        showAndSettle(*view.window);
        EXPECT_FALSE(link->property("visible").toBool());  // nothing on the shelf
        const QStringList warnings = view.warnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    screen.reset();
    ZozuduSession::shared().resetForTesting();
}

// ---- a desktop drop onto the library window

class ReaderRecordingFlows final : public LibraryFlows {
public:
    ReaderRecordingFlows(LibraryScreenModel& screen, std::vector<std::string>& presented)
        : LibraryFlows(screen), presented_(presented) {}
    void presentReader(const OpenPaper& paper, QuillarAnalytics::ReaderVia via) override {
        presented_.push_back(paper.title + ":" + QuillarAnalytics::rawValue(via));
    }

private:
    std::vector<std::string>& presented_;
};

void dropOnto(QQuickWindow& window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);  // text/uri-list, as a file manager drags files
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

TEST(LibraryScreenViews, ADroppedPDFOpensAndAFileThatIsNoneIsNamed) {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    ZozuduSession::shared().resetForTesting();
    ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
    OpenDocumentsSession openDocuments;
    LocalPDFShelf shelf;
    std::vector<std::string> presented;
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &openDocuments;
    dependencies.shelf = &shelf;
    dependencies.makeFlows = [&](LibraryScreenModel& s) { return std::make_shared<ReaderRecordingFlows>(s, presented); };
    auto screen = std::make_unique<LibraryScreenModel>(dependencies);
    {
        const auto pdf = folders.root() / "Desktop" / "Dropped Paper.pdf";
        const auto text = folders.root() / "Desktop" / "shopping-list-drop.pdf";
        writeBytes(pdf, onePagePDF("Dropped"));
        writeBytes(text, "milk\neggs\n");
        const QList<QUrl> urls = {QUrl::fromLocalFile(QString::fromStdString(pdf.string())),
                                  QUrl::fromLocalFile(QString::fromStdString(text.string()))};
        Hosted view("LibraryScreen.qml", {{"screen", QVariant::fromValue(screen.get())}}, 900, 600);
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();

        screen->setPath({{LibraryRoute::documents, LibraryRoute::reader}});
        showAndSettle(*view.window);
        dropOnto(*view.window, urls);
        queue->runPending();
        EXPECT_TRUE(presented.empty());
        EXPECT_EQ(screen->importError(), std::nullopt);

        screen->setPath({});
        showAndSettle(*view.window);
        dropOnto(*view.window, urls);
        ASSERT_TRUE(queue->runUntil([&] { return screen->importError().has_value(); }));
        EXPECT_EQ(presented, std::vector<std::string>{"Dropped Paper:drop"});
        EXPECT_EQ(*screen->importError(), L10nCatalog::formattedText("local_pdf.error.not_opened",
                                                                     {std::string("shopping-list-drop")}));
        EXPECT_TRUE(fs::exists(pdf));  // the user's files stay where they were
    }
    screen.reset();
    ZozuduSession::shared().resetForTesting();
}

}  // namespace
}  // namespace quillar::test

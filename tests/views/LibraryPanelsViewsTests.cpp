// The open-documents shelf and the account, add-to-collection and sync details sheets as views: screenshots in
// light and dark for review (<build>/screenshots/), the shelf's tap guard and keyboard reordering through the
// window, and the sheets' wiring to their models.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/library/panels/models/LibraryAccountSheetModel.h"
#include "Quillar/library/panels/models/LibraryAddToCollectionModel.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/panels/models/LibrarySyncDetailsModel.h"
#include "Quillar/library/panels/models/OpenDocumentsShelfModel.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ZozuduAccountRecords.h"

namespace quillar::test {
namespace {

// Hears the signals of a QML view.
class Receiver : public QObject {
    Q_OBJECT
public:
    QStringList texts;
public slots:
    void heard(const QString& text) { texts << text; }
    void heard() { texts << QStringLiteral("(signal)"); }
};

// One view of the library module hosted in its own window.
struct HostedView : HostedQml {
    HostedView(const QString& file, const QVariantMap& properties, QSize size)
        : HostedQml("library", file, properties, size) {}
};

struct ShelfScene {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualUptime> uptime = std::make_shared<ManualUptime>(100);
    OpenDocumentsSession session{uptime, [] { return ShelfCardActivationMode::activePane; }};
    OpenDocumentsShelfModel shelf{session};

    ShelfScene() {
        session.open(OpenPaper{.fileId = "attention", .title = "Attention Is All You Need", .zozuduItemKey = "K1"});
        session.open(OpenPaper{.fileId = "notes", .title = "Field notes on reading (scanned)"});
        session.open(OpenPaper{.fileId = "graphs", .title = "Graph neural networks: a review", .zozuduItemKey = "K3"});
        session.showPair("graphs", ReaderPane::right, "attention", false);
    }
    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const auto& p : session.papers()) ids.push_back(p.fileId);
        return ids;
    }
};

TEST(OpenDocumentsShelfView, ThreePapersOneActiveOneLocal) {
    ShelfScene scene;
    HostedView view("OpenDocumentsShelf.qml", {{"shelf", QVariant::fromValue(&scene.shelf)}}, QSize(620, 170));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    EXPECT_TRUE(view.item("openDocuments.card.localBadge.notes")->isVisible());
    EXPECT_FALSE(view.item("openDocuments.card.localBadge.graphs")->isVisible());
    EXPECT_EQ(view.item("openDocuments.card.tile.graphs")->property("border").value<QObject*>()->property("width"),
              2.5);
    view.screenshots("library-open-documents-shelf");
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(OpenDocumentsShelfView, AClickInsideTheIgnoreWindowSelectsNothingAndKeysReorder) {
    ShelfScene scene;
    HostedView view("OpenDocumentsShelf.qml", {{"shelf", QVariant::fromValue(&scene.shelf)}}, QSize(620, 170));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    Receiver selected;
    QObject::connect(view.object.get(), SIGNAL(selectRequested(QString)), &selected, SLOT(heard(QString)));

    // The library just opened a paper: a click on a card within 0.55 s is part of that open.
    scene.session.ignoreShelfSelectAfterOutsideOpen();
    clickAt(*view.window, view.centre("openDocuments.card.tile.notes"));
    EXPECT_TRUE(selected.texts.isEmpty());
    scene.uptime->advance(0.6);
    clickAt(*view.window, view.centre("openDocuments.card.tile.notes"));
    EXPECT_EQ(selected.texts, QStringList{"notes"});

    // The clicked card keeps the focus: Return selects it again; Ctrl+Shift+Right moves it to the end, and the card
    // keeps the focus through each move, so Ctrl+Shift+Left twice takes it to the front.
    pressKey(*view.window, Qt::Key_Return);
    EXPECT_EQ(selected.texts, (QStringList{"notes", "notes"}));
    pressKey(*view.window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scene.order(), (std::vector<std::string>{"attention", "graphs", "notes"}));
    pressKey(*view.window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    pressKey(*view.window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scene.order(), (std::vector<std::string>{"notes", "attention", "graphs"}));

    // The close button hands the paper to the owner.
    Receiver closed;
    QObject::connect(view.object.get(), SIGNAL(closeRequested(QString)), &closed, SLOT(heard(QString)));
    showAndSettle(*view.window);
    clickAt(*view.window, view.centre("openDocuments.card.close.graphs"));
    EXPECT_EQ(closed.texts, QStringList{"graphs"});
    EXPECT_EQ(scene.session.papers().size(), 3u);  // the shelf itself closes nothing
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(OpenDocumentsShelfView, CountBadgeTextsAndOverlayVisibility) {
    IsolatedAppFolders folders;
    for (auto [count, text] : std::vector<std::pair<int, const char*>>{{0, "1"}, {7, "7"}, {12, "12"}, {100, "99+"}}) {
        HostedView badge("OpenDocumentsCountBadgeOverlay.qml", {{"count", count}}, QSize(60, 40));
        ASSERT_TRUE(badge.window) << badge.problems.join('\n').toStdString();
        QQuickItem* capsule = badge.item("openDocuments.countBadgeOverlay.badge");
        ASSERT_TRUE(capsule);
        EXPECT_EQ(findObject(capsule, "openDocuments.countBadge.text")->property("text").toString(), text);
        EXPECT_EQ(capsule->opacity(), count > 0 ? 1.0 : 0.0);
    }
}

// ---- account sheet

struct AccountScene {
    IsolatedAppFolders folders;
    ZozuduSession& session = ZozuduSession::shared();
    AccountScene() { session.resetForTesting(); }
    ~AccountScene() { session.resetForTesting(); }
};

TEST(LibraryAccountSheetView, SignedOutAndSignedInWithTwoAccountsAndANotice) {
    AccountScene scene;
    scene.session.setStatusMessage("Not signed in");
    LibraryAccountSheetModel model(scene.session);
    {
        HostedView view("LibraryAccountSheet.qml", {{"model", QVariant::fromValue(&model)}}, QSize(540, 640));
        ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
        EXPECT_TRUE(view.item("accountSheet.signIn")->isVisible());
        EXPECT_FALSE(view.item("accountSheet.accountsSection")->isVisible());
        view.screenshots("library-account-sheet-signed-out");
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    scene.session.setAccounts({accountRecord("1", "Ada Lovelace", "ada@example.org"), accountRecord("2", "Lab group", "")});
    scene.session.setActiveAccountRecord(scene.session.accounts()[0]);
    model.setSignInNotice("network");
    HostedView view("LibraryAccountSheet.qml", {{"model", QVariant::fromValue(&model)}}, QSize(540, 640));
    ASSERT_TRUE(view.window);
    EXPECT_TRUE(view.item("accountSheet.notice")->isVisible());
    EXPECT_TRUE(view.item("accountSheet.signOut")->isVisible());
    EXPECT_FALSE(view.item("accountSheet.signIn")->isVisible());
    view.screenshots("library-account-sheet-signed-in");

    // The sign-out asks first; cancel closes the confirmation without signing out.
    clickAt(*view.window, view.centre("accountSheet.signOut"));
    EXPECT_EQ(model.pendingSignOutIDText(), "1");
    showAndSettle(*view.window);
    QObject* dialog = findObject(view.object.get(), "accountSheet.confirmation");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    QMetaObject::invokeMethod(findObject(view.object.get(), "accountSheet.cancel"), "clicked");
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.confirmationPresented());
    EXPECT_TRUE(scene.session.isSignedIn());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// ---- add to collection

TEST(LibraryAddToCollectionView, TheTreeIndentedWithMarks) {
    IsolatedAppFolders folders;
    LibraryModel library;
    library.setCollections({RemoteCollection{.id = "ml", .name = "Machine learning"},
                            RemoteCollection{.id = "tr", .name = "Transformers", .parentID = "ml"},
                            RemoteCollection{.id = "vi", .name = "Vision", .parentID = "tr"},
                            RemoteCollection{.id = "deep", .name = "Too deep", .parentID = "vi"},
                            RemoteCollection{.id = "rd", .name = "Reading group"}});
    library.setDocumentIDsByCollection({{"tr", {"p1", "p2"}}, {"rd", {"p1"}}});
    LibraryAddToCollectionModel picker(library, {"p1", "p2"});
    std::vector<std::string> picked;
    picker.setOnPick([&](const RemoteCollection& c) { picked.push_back(c.id); });
    HostedView view("LibraryAddToCollectionSheet.qml", {{"picker", QVariant::fromValue(&picker)}}, QSize(480, 420));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    EXPECT_FALSE(view.item("addToCollection.row.deep"));
    EXPECT_EQ(view.item("addToCollection.row.vi")->property("leftPadding").toDouble(), 14 + 32);
    EXPECT_TRUE(view.item("addToCollection.mark.tr")->isVisible());
    EXPECT_FALSE(view.item("addToCollection.mark.rd")->isVisible());
    EXPECT_FALSE(view.item("addToCollection.empty")->isVisible());
    view.screenshots("library-add-to-collection");

    Receiver dismissals;
    QObject::connect(view.object.get(), SIGNAL(dismissRequested()), &dismissals, SLOT(heard()));
    clickAt(*view.window, view.centre("addToCollection.row.rd"));
    EXPECT_EQ(picked, std::vector<std::string>{"rd"});
    EXPECT_EQ(dismissals.texts, QStringList{"(signal)"});
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// ---- sync details

class ScriptedCensus final : public LibraryCensusSource {
public:
    std::optional<LibraryCensus> answer;
    LibraryCensus fetchCensus(const std::optional<std::string>&, std::stop_token) override {
        if (!answer) throw std::runtime_error("offline");
        return *answer;
    }
};

TEST(LibrarySyncDetailsView, CountedAndFailed) {
    IsolatedAppFolders folders;
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    {
        LibraryModel library;
        std::vector<RemoteDocument> documents(1250);
        for (std::size_t i = 0; i < documents.size(); ++i) documents[i].id = "D" + std::to_string(i);
        documents[0].fileID = "D0";
        library.setDocuments(std::move(documents));
        library.setCollections({RemoteCollection{.id = "a", .name = "A"}, RemoteCollection{.id = "b", .name = "B"}});
        library.setLastSynced(TimePoint(std::chrono::seconds(1'796'000'000)));
        library.setCatalogLibraryVersion(48213);
        auto source = std::make_shared<ScriptedCensus>();
        source->answer = LibraryCensus{.topLevelItems = 1290, .standaloneNotes = 38, .standaloneAttachments = 3,
                                       .collections = 3, .trashedCollections = 1, .trashedItems = 12};
        LibrarySyncDetailsModel details(library, source,
                                        {.storedFileIds = [] { return std::set<std::string>{"D0"}; },
                                         .locale = "en-US",
                                         .runInBackground = [](std::function<void()> work) { work(); }});
        HostedView view("LibrarySyncDetailsSheet.qml", {{"details", QVariant::fromValue(&details)}},
                        QSize(540, 860));
        ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
        queue->runPending();  // the census counted on appearance arrives
        showAndSettle(*view.window);
        EXPECT_TRUE(view.item("syncDetails.serverSection")->isVisible());
        // Papers match (1290 − 38 − (3 − 1) = 1250); collections are off by one, so the hint shows.
        EXPECT_EQ(details.papersCheck()["kind"], "match");
        EXPECT_TRUE(view.item("syncDetails.offHint")->isVisible());
        view.screenshots("library-sync-details-counted");

        source->answer.reset();
        QMetaObject::invokeMethod(findObject(view.object.get(), "syncDetails.recount"), "clicked");
        queue->runPending();
        showAndSettle(*view.window);
        EXPECT_FALSE(view.item("syncDetails.serverSection")->isVisible());
        EXPECT_TRUE(view.item("syncDetails.censusError")->isVisible());
        view.screenshots("library-sync-details-failed");
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    MainQueue::setShared(nullptr);
}

}  // namespace
}  // namespace quillar::test

#include "LibraryPanelsViewsTests.moc"

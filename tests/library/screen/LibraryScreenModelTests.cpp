// The library screen's state: its change handlers, selection, importer, navigation, controls, note sources and
// theme export, on a manual main queue and clock.
#include <gtest/gtest.h>

#include <QMetaMethod>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/help/models/WhatsNewPresenter.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

struct ScreenWorld : CatalogWorld {
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    // With the screen's own flows, or (by default) flows that record their calls.
    explicit ScreenWorld(bool ownFlows = false) {
        ZozuduSession::shared().resetForTesting();
        NotesLinkInbox::shared().setPending(std::nullopt);
        NotesLinkInbox::shared().setForReader(std::nullopt);
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        if (!ownFlows) dependencies.flows = neighbours;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
    }
    ~ScreenWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        NotesLinkInbox::shared().setPending(std::nullopt);
    }
    LibraryModel& model() { return *screen->model(); }
    void signIn() { ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"}); }
};

OpenPaper paper(std::string fileId, std::optional<std::string> item = std::nullopt) {
    OpenPaper p;
    p.fileId = std::move(fileId);
    p.title = "Open";
    p.pdfURL = "/tmp/none.pdf";
    p.zozuduItemKey = std::move(item);
    return p;
}

TEST(LibraryScreenModel, StateTablesAndTheirHandlers) {
    ScreenWorld world;
    auto& s = *world.screen;

    s.setShowAppSettings(true);
    EXPECT_FALSE(world.neighbours->called("scanWatchFolder"));  // opening scans nothing
    s.setShowAppSettings(false);
    EXPECT_TRUE(world.neighbours->called("scanWatchFolder"));

    s.setWindowWidth(500);  // the first layout is no change
    EXPECT_TRUE(s.isCompact());
    s.setWindowWidth(599);
    s.setWindowWidth(900);
    EXPECT_EQ(world.neighbours->calls.back(), "sizeClass:regular");
    EXPECT_EQ(std::count(world.neighbours->calls.begin(), world.neighbours->calls.end(), "sizeClass:regular"), 1);

    EXPECT_TRUE(s.isInFront());
    s.setPath({{LibraryRoute::documents}});
    EXPECT_TRUE(s.isInFront());
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    EXPECT_FALSE(s.isInFront());
    EXPECT_TRUE(s.showsReader());

    world.model().setDocuments({document("a"), document("b")});
    world.model().setSelectedDocumentIDs({"a", "b"});
    s.beginSelecting(document("b"));
    EXPECT_TRUE(s.isSelecting());
    EXPECT_EQ(world.model().selectedDocumentIDs(), std::set<std::string>{"b"});
    s.endSelecting();
    EXPECT_FALSE(s.isSelecting());
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());
    s.beginSelecting();  // without a document the selection stays
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());

    EXPECT_EQ(PendingLocalPDFRemoval::one(document("d7")).identity(), "single-d7");
    EXPECT_EQ(PendingLocalPDFRemoval::selected().identity(), "selected");
    EXPECT_EQ(PendingLocalPDFRemoval::selected(), PendingLocalPDFRemoval::selected());
    EXPECT_NE(PendingLocalPDFRemoval::one(document("d7")), PendingLocalPDFRemoval::selected());
}

TEST(LibraryScreenModel, ImporterDispatchesByPurposeAndAlwaysReturnsToAdding) {
    ScreenWorld world;
    auto& s = *world.screen;
    const struct {
        LibraryImportPurpose purpose;
        std::vector<std::filesystem::path> files;
        const char* call;
    } cases[] = {
        {LibraryImportPurpose::openLocally(), {"/a.pdf", "/b.pdf"}, "openLocally:2"},
        {LibraryImportPurpose::locateLinkedFile(document("d1")), {"/a.pdf"}, "linkedFile:d1"},
        {LibraryImportPurpose::chooseLinkedFolder(std::nullopt), {"/folder"}, "linkedFolder"},
        {LibraryImportPurpose::addToZozudu(), {"/c.pdf"}, "addPDFImport:/c.pdf"},
        {LibraryImportPurpose::chooseLinkedFolder(document("d1")), {}, ""},  // cancelled
    };
    for (const auto& c : cases) {
        world.neighbours->calls.clear();
        s.setImportPurpose(c.purpose);
        s.presentImporter();
        EXPECT_EQ(s.importerPicksFolder(), c.purpose.picksFolder());
        s.handleImportResult(c.files);
        EXPECT_FALSE(s.showImporter());
        EXPECT_TRUE(s.importPurpose().isAddToZozudu());
        EXPECT_EQ(world.neighbours->calls, c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST(LibraryScreenModel, AddPDFNeedsASignedInSessionAndControlsRunOnlyWhenEnabled) {
    ScreenWorld world;
    auto& s = *world.screen;
    EXPECT_TRUE(s.perform("addPDF"));  // enabled while signed out
    EXPECT_FALSE(s.showImporter());
    EXPECT_EQ(s.importError(), L10nCatalog::localizedText("library.add.need_sign_in"));
    s.clearImportError();

    world.signIn();
    world.queue->runPending();
    s.perform("addPDF");
    EXPECT_TRUE(s.showImporter());
    EXPECT_EQ(s.addPDFVia(), QuillarAnalytics::PDFAddVia::addButton);

    EXPECT_FALSE(s.perform("select"));  // nothing visible
    EXPECT_FALSE(s.perform("no-such-control"));
    const auto before = s.columnVisibility();
    EXPECT_TRUE(s.perform("sidebarToggle"));
    EXPECT_NE(s.columnVisibility(), before);
    EXPECT_TRUE(s.perform("themes"));
    EXPECT_TRUE(s.showThemes());
    EXPECT_TRUE(world.neighbours->called("reloadThemes"));
    EXPECT_FALSE(s.unavailableCoverTitle().isEmpty());
    s.closeTopCover();
    EXPECT_FALSE(s.showThemes());
}

TEST(LibraryScreenModel, ResetNavigationClosesEveryPaperAndRefreshesTheMirrors) {
    ScreenWorld world;
    world.openDocuments.open(paper("f1"));
    world.openDocuments.open(paper("f2"));
    auto& s = *world.screen;
    EXPECT_EQ(s.openDocumentsCount(), 0);  // a mirror, written only when the screen reads the session
    s.refreshOpenDocumentsMirrors();
    EXPECT_EQ(s.openDocumentsCount(), 2);
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    s.resetNavigation();
    EXPECT_EQ(s.pathCount(), 0);
    EXPECT_TRUE(world.openDocuments.papers().empty());
    EXPECT_TRUE(s.openDocumentsIsEmpty());
}

// Records the names of the screen's own signals as they are sent.
class SignalLog : public QObject {
    Q_OBJECT
public:
    explicit SignalLog(QObject& sender) {
        const auto* meta = sender.metaObject();
        const auto record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal) connect(&sender, meta->method(i), this, record);
    }
    std::set<std::string> take() { return std::exchange(sent, {}); }
    std::set<std::string> sent;

public slots:
    void record() { sent.insert(sender()->metaObject()->method(senderSignalIndex()).name().toStdString()); }
};

TEST(LibraryScreenModel, EachFieldSendsItsOwnSignalAndTheDerivedOnesFollow) {
    ScreenWorld world;
    auto& s = *world.screen;
    SignalLog log(s);
    using Names = std::set<std::string>;

    s.setShowAccount(true);
    EXPECT_EQ(log.take(), (Names{"showAccountChanged", "isCoveredChanged"}));
    s.setShowAccount(true);  // equal: nothing
    EXPECT_EQ(log.take(), Names{});
    s.setShowThemes(true);  // already covered
    EXPECT_EQ(log.take(), (Names{"showThemesChanged", "unavailableCoverTitleChanged"}));
    s.setShowAppSettings(true);  // the themes' title stays in front
    EXPECT_EQ(log.take(), (Names{"showAppSettingsChanged", "syncMenuItemsChanged"}));
    s.setShowThemes(false);
    s.setShowAppSettings(false);
    s.setShowAccount(false);
    EXPECT_EQ(log.take(), (Names{"showThemesChanged", "showAppSettingsChanged", "showAccountChanged",
                                 "unavailableCoverTitleChanged", "isCoveredChanged", "syncMenuItemsChanged"}));

    s.setPath({{LibraryRoute::documents}});
    EXPECT_EQ(log.take(), (Names{"pathChanged", "toolbarLeadingChanged", "toolbarTrailingChanged"}));
    s.setLayoutScale(1.1);
    EXPECT_EQ(log.take(), Names{"layoutScaleChanged"});
    s.beginSelecting();
    EXPECT_EQ(log.take(), (Names{"isSelectingChanged", "toolbarLeadingChanged", "toolbarTrailingChanged",
                                 "showsBulkBarChanged", "showsLocalPDFShelfChanged"}));
    s.setImportPurpose(LibraryImportPurpose::openLocally());
    EXPECT_EQ(log.take(), Names{"importPurposeChanged"});
    s.presentImporter();
    EXPECT_EQ(log.take(), (Names{"showImporterChanged", "isCoveredChanged"}));

    world.model().setDocuments({document("a")});
    world.model().setSelectedDocumentIDs({"a"});
    const auto fromModel = log.take();
    EXPECT_TRUE(fromModel.contains("bulkSelectionButtonsChanged"));
    EXPECT_TRUE(fromModel.contains("visibleTitlesChanged"));
    EXPECT_FALSE(fromModel.contains("toolbarLeadingChanged"));
    EXPECT_FALSE(fromModel.contains("isSelectingChanged"));
    world.model().setSearchQuery("x");
    EXPECT_TRUE(log.take().contains("searchQueryChanged"));

    world.openDocuments.open(paper("f1"));
    s.refreshOpenDocumentsMirrors();
    EXPECT_EQ(log.take(), (Names{"openDocumentsCountChanged", "openDocumentsIsEmptyChanged", "toolbarLeadingChanged",
                                 "toolbarTrailingChanged"}));
}

TEST(LibraryScreenModel, EverySheetAlertAndOfferCoversTheScreen) {
    ScreenWorld world;
    auto& s = *world.screen;
    SignalLog log(s);
    const struct {
        const char* name;
        std::function<void(bool)> show;
    } covers[] = {
        {"account", [&](bool on) { s.setShowAccount(on); }},
        {"create collection", [&](bool on) { s.setShowCreateCollection(on); }},
        {"add to collection", [&](bool on) { s.setShowAddSelectedToCollection(on); }},
        {"trash one", [&](bool on) { s.setPendingTrashDoc(on ? std::optional(document("a")) : std::nullopt); }},
        {"trash selection", [&](bool on) { s.setPendingBulkTrash(on); }},
        {"remove stored PDF",
         [&](bool on) {
             s.setPendingLocalPDFRemoval(on ? std::optional(PendingLocalPDFRemoval::selected()) : std::nullopt);
         }},
        {"import error", [&](bool on) { s.setImportError(on ? std::optional<std::string>("bad") : std::nullopt); }},
        {"stored PDFs removed",
         [&](bool on) { s.setLocalPDFRemovedMessage(on ? std::optional<std::string>("done") : std::nullopt); }},
        {"downloaded paper offer",
         [&](bool on) { s.setDownloadedPaperOffer(on ? std::optional(paper("f1")) : std::nullopt); }},
    };
    for (const auto& cover : covers) {
        SCOPED_TRACE(cover.name);
        cover.show(true);
        EXPECT_TRUE(s.isCovered());
        EXPECT_TRUE(log.take().contains("isCoveredChanged"));
        cover.show(false);
        EXPECT_FALSE(s.isCovered());
        EXPECT_TRUE(log.take().contains("isCoveredChanged"));
    }
}

TEST(LibraryScreenModel, WhatsNewActionsRunAfterTheCardsCloseUnlessAReaderIsInFront) {
    using Action = WhatsNewCard::Action;
    auto& presenter = WhatsNewPresenter::shared();
    const struct {
        Action action;
        std::function<bool(const LibraryScreenModel&)> done;
    } cases[] = {
        {Action::researchThemes, [](const auto& s) { return s.showThemes(); }},
        {Action::extractFigures, [](const auto& s) { return s.showFigureBatch(); }},
        {Action::fileSyncSettings,
         [](const auto& s) { return s.showAppSettings() && s.appSettingsCategory() == SettingsCategory::sync; }},
        {Action::desktopLink, [](const auto& s) { return s.showDesktopLink(); }},
        {Action::acrossPapers, [](const auto& s) { return s.libraryPlace() == LibraryPlace::crossPaper; }},
    };
    for (const auto& c : cases) {
        ScreenWorld world(true);
        auto& s = *world.screen;
        presenter.setRequestedAction(c.action);
        EXPECT_FALSE(presenter.requestedAction()) << "taken by the screen at once";
        world.queue->advance(599ms);
        EXPECT_FALSE(c.done(s));
        world.queue->advance(1ms);
        EXPECT_TRUE(c.done(s)) << static_cast<int>(c.action);
    }

    ScreenWorld world(true);
    auto& s = *world.screen;
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    presenter.setRequestedAction(Action::researchThemes);
    s.setPath({{LibraryRoute::reader}});  // what counts is the path when the action runs
    world.queue->advance(600ms);
    EXPECT_TRUE(s.showThemes());
    s.setShowThemes(false);
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    presenter.setRequestedAction(Action::researchThemes);
    world.queue->advance(600ms);
    EXPECT_FALSE(s.showThemes());
}

TEST(LibraryScreenModel, SheetsOfTheCoverTableGetTheirInputsAndHandBackTheirChoices) {
    ScreenWorld world;
    auto& s = *world.screen;
    auto& calls = world.neighbours->calls;
    world.model().setDocuments({document("d1"), document("d2"), document("d3")});
    world.model().setCollections({RemoteCollection{"c1", "Reading", std::nullopt, std::nullopt}});
    world.model().setDocumentIDsByCollection({{"c1", {"d1", "d2"}}});

    s.setAddToCollectionDoc(document("d1"));
    std::unique_ptr<LibraryAddToCollectionModel> one(s.makeAddToCollectionPicker(false));
    ASSERT_EQ(one->pickerRows().size(), 1u);
    EXPECT_TRUE(one->pickerRows()[0].marked);  // d1 alone is in "Reading"
    one->pick("c1");
    EXPECT_EQ(calls.back(), "addToCollection:d1:c1");
    s.closeTopCover();  // Escape closes it
    EXPECT_FALSE(s.hasAddToCollectionDoc());

    world.model().setSelectedDocumentIDs({"d2", "d3"});
    std::unique_ptr<LibraryAddToCollectionModel> selection(s.makeAddToCollectionPicker(true));
    world.model().setSelectedDocumentIDs({"d2"});  // the sheet keeps the selection it was made for
    EXPECT_FALSE(selection->pickerRows()[0].marked);
    selection->pick("c1");
    EXPECT_EQ(calls.back(), "addSelectionToCollection:c1");

    // The account sheet's requests close it; its hand-off runs whenever it goes.
    s.setShowAccount(true);
    s.requestSignInFromAccountSheet();
    EXPECT_TRUE(s.pendingSignIn());
    EXPECT_FALSE(s.showAccount());
    EXPECT_EQ(calls.back(), "accountSheetDismissed");
    s.setShowAccount(true);
    s.requestAddAccountFromAccountSheet();
    EXPECT_TRUE(s.pendingAddAccount());
    s.setAccountSignInNotice(SignInFailureNotice::network);
    EXPECT_EQ(s.accountSignInNoticeText(), "network");

    // The census is counted only for a signed-in session's real library.
    std::unique_ptr<LibrarySyncDetailsModel> signedOut(s.makeSyncDetails());
    EXPECT_FALSE(signedOut->hasSource());
    world.signIn();
    ZozuduSession::shared().setProvider(std::make_shared<FakeZozuduProvider>());
    std::unique_ptr<LibrarySyncDetailsModel> signedIn(s.makeSyncDetails());
    EXPECT_TRUE(signedIn->hasSource());
    world.model().setIsSyntheticFixture(true);
    std::unique_ptr<LibrarySyncDetailsModel> fixture(s.makeSyncDetails());
    EXPECT_FALSE(fixture->hasSource());
    ZozuduSession::shared().setProvider(nullptr);
}

NoteSource source(std::string documentId, std::optional<std::string> fileId) {
    NoteSource s;
    s.documentId = std::move(documentId);
    s.fileId = std::move(fileId);
    s.page = 4;
    return s;
}

TEST(LibraryScreenModel, NoteSourcesFindTheirPaper) {
    ScreenWorld world;
    auto& s = *world.screen;
    world.model().setDocuments({document("D1", "F-other")});

    // Found by the document id although the file id differs; a blank quote is no reveal text.
    s.openNoteSource(source("D1", "F1"), std::string("   "), QuillarAnalytics::ReaderVia::themeSource);
    EXPECT_EQ(world.neighbours->calls.back(), "openDocument:D1:theme_source");
    const auto& reveals = world.openDocuments.pendingReveals();
    ASSERT_FALSE(reveals.empty());
    EXPECT_FALSE(reveals.begin()->second.quote.has_value());
    EXPECT_EQ(reveals.begin()->second.page, 4);

    // A stored PDF whose meta record names the document.
    PDFFileStore::Meta meta;
    meta.fileId = "F2";
    meta.documentId = "D2";
    meta.groupID = "  g9 ";
    PDFFileStore::writeMeta(meta);
    platform::writeFileAtomically(PDFFileStore::filesFolder() / "F2.pdf", "%PDF-1.4\n");
    s.openNoteSource(source("D2", "F2"), std::nullopt, QuillarAnalytics::ReaderVia::notesLink);
    EXPECT_EQ(world.neighbours->calls.back(), "presentReader:F2:notes_link");

    // An outside id that is no file name reads nothing and falls through to the local reference, then to the error.
    s.openNoteSource(source("D3", "../x"), std::nullopt, QuillarAnalytics::ReaderVia::notesLink);
    EXPECT_EQ(s.importError(), L10nCatalog::localizedText("themes.source.missing"));
    s.clearImportError();
    world.neighbours->localPaper = paper("L1");
    s.openNoteSource(source("D3", "../x"), std::nullopt, QuillarAnalytics::ReaderVia::notesLink);
    EXPECT_EQ(world.neighbours->calls.back(), "presentReader:L1:notes_link");
    EXPECT_FALSE(s.importError().has_value());
}

TEST(LibraryScreenModel, NotesLinksWaitForTheSessionAndTheCoversToClose) {
    ScreenWorld world;
    auto& s = *world.screen;
    world.model().setDocuments({document("D1", "F1")});
    auto& inbox = NotesLinkInbox::shared();

    inbox.setPending(source("D1", "F1"));
    world.queue->runPending();
    EXPECT_TRUE(inbox.pending().has_value());  // the sign-in state is not known yet

    world.signIn();
    world.queue->runPending();
    s.setShowAppSettings(true);
    s.handleNotesLink();
    EXPECT_FALSE(inbox.pending().has_value());
    EXPECT_FALSE(s.showAppSettings());
    world.queue->runPending();
    EXPECT_FALSE(world.neighbours->called("openDocument:D1:notes_link"));
    world.queue->advance(349ms);
    EXPECT_FALSE(world.neighbours->called("openDocument:D1:notes_link"));
    world.queue->advance(1ms);
    EXPECT_TRUE(world.neighbours->called("openDocument:D1:notes_link"));

    // The reader already shows the paper: the link goes to it.
    world.openDocuments.open(paper("F1", "D1"));
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    world.neighbours->calls.clear();
    inbox.setPending(source("D1", std::nullopt));
    world.queue->runPending();
    EXPECT_TRUE(inbox.forReader().has_value());
    EXPECT_TRUE(world.neighbours->calls.empty() || !world.neighbours->called("openDocument:D1:notes_link"));
}

TEST(LibraryScreenModel, ThemeExportSharesTheFileAfterTheCoverCloses) {
    ScreenWorld world;
    auto& s = *world.screen;
    s.setShowThemes(true);
    world.neighbours->exportedTheme = std::filesystem::path("/private/ThemeExport-1/Theme.docx");
    s.exportTheme(LibraryScreenNeighbours::ThemeExportFormat::docx);
    EXPECT_FALSE(s.showThemes());
    world.queue->runPending();
    EXPECT_FALSE(s.hasThemeShareRequest());
    world.queue->advance(350ms);
    ASSERT_TRUE(s.hasThemeShareRequest());
    EXPECT_EQ(s.themeShareRequest()->urls, std::vector<std::string>{"/private/ThemeExport-1/Theme.docx"});

    s.clearThemeShareRequest();
    world.neighbours->exportedTheme.reset();
    s.exportTheme(LibraryScreenNeighbours::ThemeExportFormat::markdown);
    world.queue->advance(1s);
    EXPECT_EQ(s.importError(), L10nCatalog::localizedText("themes.export.failed"));
    EXPECT_FALSE(s.hasThemeShareRequest());

    s.clearImportError();
    world.neighbours->themeOpen = false;  // no open theme: the cover closes and nothing else
    s.setShowThemes(true);
    s.exportTheme(LibraryScreenNeighbours::ThemeExportFormat::markdown);
    world.queue->advance(1s);
    EXPECT_FALSE(s.showThemes());
    EXPECT_FALSE(s.importError().has_value());
}

}  // namespace
}  // namespace quillar::test

#include "LibraryScreenModelTests.moc"

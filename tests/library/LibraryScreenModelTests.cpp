// The library screen's state: its change handlers, selection, importer, navigation, controls, note sources and
// theme export, on a manual main queue and clock.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/PDFFileStore.h"
#include "Quillar/library/models/LibraryModel.h"
#include "Quillar/library/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/CatalogTestSupport.h"
#include "tests/library/LibraryScreenTestSupport.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

struct ScreenWorld : CatalogWorld {
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    ScreenWorld() {
        ZozuduSession::shared().resetForTesting();
        NotesLinkInbox::shared().setPending(std::nullopt);
        NotesLinkInbox::shared().setForReader(std::nullopt);
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.flows = neighbours;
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

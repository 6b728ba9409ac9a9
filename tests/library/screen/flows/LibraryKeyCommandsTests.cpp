// The library's keyboard commands: the actions' identifiers and chords as key sequences, what each action does in
// the library, the key-command centre's covered gate, and the search focus owed after a reader's library search.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/library/screen/models/LibraryKeyCommandHostModel.h"
#include "Quillar/settings/KeyAction.h"
#include "Quillar/settings/models/KeyBindings.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

// The real flows, with the operations of other groups recorded.
class KeyFlows final : public LibraryFlows {
public:
    using LibraryFlows::LibraryFlows;
    std::vector<std::string> calls;
    void showDocumentsIfCompact() override { calls.push_back("showDocumentsIfCompact"); }
    void returnToReader() override { calls.push_back("returnToReader"); }
    void openDocument(const RemoteDocument& d, QuillarAnalytics::ReaderVia via) override {
        calls.push_back("open:" + d.id + ":" + QuillarAnalytics::rawValue(via));
    }
};

struct KeyWorld : CatalogWorld {
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    KeyFlows* flows = nullptr;
    std::unique_ptr<LibraryScreenModel> screen;

    KeyWorld() {
        ZozuduSession::shared().resetForTesting();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.makeFlows = [this](LibraryScreenModel& s) {
            auto made = std::make_shared<KeyFlows>(s);
            flows = made.get();
            return made;
        };
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        screen->setWindowWidth(900);
    }
    ~KeyWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
    }
    LibraryModel& model() { return *screen->model(); }
    void perform(KeyAction action) { screen->flows().performKeyAction(action); }
};

TEST(KeyAction, IdentifiersAndBuiltInChordsAsKeySequences) {
    const struct {
        KeyAction action;
        const char* id;
        std::vector<std::string> sequences;
    } cases[] = {
        {KeyAction::searchLibrary, "window.searchLibrary", {"Ctrl+K", "Ctrl+L"}},
        {KeyAction::toggleSidebar, "window.toggleLibrary", {"Ctrl+B"}},
        {KeyAction::openSettings, "window.settings", {"Ctrl+,"}},
        {KeyAction::openFile, "window.openFile", {"Ctrl+O"}},
        {KeyAction::openDocuments, "window.openDocuments", {"Ctrl+Shift+O"}},
        {KeyAction::toggleTheme, "window.theme", {"Ctrl+Shift+T"}},
        {KeyAction::toggleThemeView, "companion.outline", {"Ctrl+Shift+L"}},
        {KeyAction::nextPaper, "window.nextPaper", {"Ctrl+Tab", "Ctrl+PgDown"}},
        {KeyAction::previousPaper, "window.previousPaper", {"Ctrl+Shift+Tab", "Ctrl+PgUp"}},
        {KeyAction::libraryOpen, "library.open", {"Return"}},
        {KeyAction::addPDF, "window.addPdf", {"Ctrl+Shift+M"}},
        {KeyAction::highlight, "paper.highlight", {"H"}},
        {KeyAction::underline, "paper.underline", {"U"}},
    };
    ASSERT_EQ(keyActionSpecs().size(), std::size(cases));
    for (const auto& c : cases) {
        const auto& spec = keyActionSpec(c.action);
        EXPECT_EQ(spec.id, std::string(c.id));
        EXPECT_EQ(keyActionFromID(c.id), c.action);
        EXPECT_EQ(keyActionFromRawValue(spec.rawValue), c.action);
        std::vector<std::string> sequences;
        for (const auto& chord : builtInChords(c.action)) sequences.push_back(keySequenceText(chord));
        EXPECT_EQ(sequences, c.sequences) << c.id;
        EXPECT_EQ(KeyBindings::shared().defaults().at(c.id), builtInChords(c.action)) << c.id;
    }
    EXPECT_EQ(keyComboDisplayText(keyActionSpec(KeyAction::openDocuments).defaultChords[0]), "⇧⌘O");
    EXPECT_EQ(keySequenceText(KeyChord{"mouse4"}), "");
}

TEST(KeyCommandCenter, ShortcutsFollowTheUsersBindings) {
    KeyBindings& bindings = KeyBindings::shared();
    const auto savedDefaults = bindings.defaults();
    const auto savedMap = bindings.map();
    bindings.setDefaults(builtInKeyBindings());
    KeyCommandCenter center(bindings);
    SignalCounter changed(&center, &KeyCommandCenter::shortcutsChanged);
    bindings.setMap({{"window.searchLibrary", {KeyChord{"J", false, false, true}}}, {"window.addPdf", {}}});
    EXPECT_EQ(changed.count(), 1);
    QVariantMap search, open;
    bool addPDFListed = false;
    for (const auto& entry : center.libraryShortcuts()) {
        const auto map = entry.toMap();
        if (map["action"] == "searchLibrary") search = map;
        if (map["action"] == "libraryOpen") open = map;
        if (map["action"] == "addPDF") addPDFListed = true;
    }
    EXPECT_EQ(search["sequences"].toStringList(), QStringList{"Alt+J"});
    EXPECT_FALSE(search["plain"].toBool());
    EXPECT_TRUE(open["plain"].toBool());  // plain return leaves a text field its key
    EXPECT_FALSE(addPDFListed);           // an action whose chords were all taken
    bindings.setMap(savedMap);
    bindings.setDefaults(savedDefaults);
}

TEST(KeyCommandCenter, TheWindowQuitsAndClosesByCtrlQAndCtrlWUnlessACommandHoldsTheChord) {
    KeyBindings& bindings = KeyBindings::shared();
    const auto savedDefaults = bindings.defaults();
    const auto savedMap = bindings.map();
    bindings.setDefaults(builtInKeyBindings());
    bindings.setMap({});
    KeyCommandCenter center(bindings);
    EXPECT_EQ(center.quitShortcuts(), QVariantList{"Ctrl+Q"});
    EXPECT_EQ(center.closeWindowShortcuts(), QVariantList{"Ctrl+W"});

    // A user who bound ⌘W (or ⌃w) to a library command keeps it; quitting is not touched.
    bindings.setMap({{"window.toggleLibrary", {KeyChord{"w", false, false, false, true}}}});
    EXPECT_TRUE(center.closeWindowShortcuts().isEmpty());
    EXPECT_EQ(center.quitShortcuts(), QVariantList{"Ctrl+Q"});
    bindings.setMap(savedMap);
    bindings.setDefaults(savedDefaults);
}

TEST(LibraryKeyCommands, WhatEachActionDoesInTheLibrary) {
    KeyWorld world;
    auto& s = *world.screen;

    s.setLibraryPlace(LibraryPlace::crossPaper);  // the search key leaves the cross-paper search for the library
    world.perform(KeyAction::searchLibrary);
    EXPECT_EQ(world.flows->calls, std::vector<std::string>{"showDocumentsIfCompact"});
    EXPECT_TRUE(s.isSearchPresented());
    EXPECT_EQ(s.libraryPlace(), LibraryPlace::library);

    world.perform(KeyAction::openSettings);
    EXPECT_TRUE(s.showAppSettings());
    s.setShowAppSettings(false);
    world.perform(KeyAction::toggleTheme);
    EXPECT_TRUE(world.neighbours->called("reloadThemes"));
    EXPECT_TRUE(s.showThemes());
    s.setShowThemes(false);
    world.perform(KeyAction::openDocuments);
    EXPECT_EQ(world.flows->calls.back(), "returnToReader");
    world.perform(KeyAction::openFile);
    EXPECT_TRUE(s.showImporter());
    EXPECT_TRUE(std::holds_alternative<LibraryImportPurpose::OpenLocally>(s.importPurpose().value));
    s.importerCancelled();

    world.flows->calls.clear();
    for (auto action : {KeyAction::nextPaper, KeyAction::previousPaper}) world.perform(action);
    EXPECT_TRUE(world.flows->calls.empty());
}

TEST(LibraryKeyCommands, SidebarToggle) {
    const struct {
        bool compact;
        ColumnVisibility from, to;
    } cases[] = {
        {true, ColumnVisibility::detailOnly, ColumnVisibility::detailOnly},
        {false, ColumnVisibility::detailOnly, ColumnVisibility::all},
        {false, ColumnVisibility::all, ColumnVisibility::detailOnly},
        {false, ColumnVisibility::automatic, ColumnVisibility::detailOnly},
    };
    for (const auto& c : cases) {
        KeyWorld world;
        world.screen->setWindowWidth(c.compact ? 400 : 900);
        world.screen->setColumnVisibility(c.from);
        world.perform(KeyAction::toggleSidebar);
        EXPECT_EQ(world.screen->columnVisibility(), c.to);
    }
}

TEST(LibraryKeyCommands, OpenOnlyTheOneSelectedDocument) {
    KeyWorld world;
    auto& s = *world.screen;
    world.model().setDocuments({document("a"), document("b")});

    world.model().setSelectedDocumentIDs({"a"});
    world.perform(KeyAction::libraryOpen);  // outside selection mode
    s.beginSelecting();
    world.model().setSelectedDocumentIDs({"a", "b"});
    world.perform(KeyAction::libraryOpen);  // two selected
    EXPECT_TRUE(world.flows->calls.empty());
    EXPECT_TRUE(s.isSelecting());

    world.model().setSelectedDocumentIDs({"b"});
    world.perform(KeyAction::libraryOpen);
    EXPECT_FALSE(s.isSelecting());
    EXPECT_EQ(world.flows->calls, std::vector<std::string>{"open:b:library"});
}

TEST(LibraryKeyCommands, AddPDFByKey) {
    const struct {
        const char* what;
        bool signedIn, uploading, fixture;
        bool importer;
        bool error;
    } cases[] = {
        {"while an upload runs", true, true, false, false, false},
        {"in the fixture library", true, false, true, false, false},
        {"signed out", false, false, false, false, true},
        {"signed in", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyWorld world;
        if (c.signedIn) ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
        world.screen->setIsUploadingPDF(c.uploading);
        world.model().setIsSyntheticFixture(c.fixture);
        world.perform(KeyAction::addPDF);
        EXPECT_EQ(world.screen->showImporter(), c.importer);
        EXPECT_EQ(world.screen->importError(),
                  c.error ? std::optional(L10nCatalog::localizedText("library.add.need_sign_in")) : std::nullopt);
        if (c.importer) {
            EXPECT_EQ(world.screen->addPDFVia(), QuillarAnalytics::PDFAddVia::key);
            EXPECT_TRUE(std::holds_alternative<LibraryImportPurpose::AddToZozudu>(world.screen->importPurpose().value));
        }
    }
}

TEST(LibraryKeyCommandHost, RegistersMirrorsCoveredAndGatesDispatch) {
    KeyWorld world;
    KeyCommandCenter center(KeyBindings::shared());
    LibraryKeyCommandHostModel host(center);
    host.setScreen(world.screen.get());
    host.setIsCovered(true);  // its first value
    EXPECT_FALSE(center.libraryIsCovered());
    host.appear();
    EXPECT_TRUE(center.hasLibraryHandler());
    EXPECT_TRUE(center.libraryIsCovered());

    EXPECT_FALSE(center.dispatch(KeyAction::openSettings));  // covered: nothing happens
    EXPECT_FALSE(world.screen->showAppSettings());

    SignalCounter covered(&center, &KeyCommandCenter::libraryIsCoveredChanged);
    host.setIsCovered(false);
    host.setIsCovered(false);
    EXPECT_EQ(covered.count(), 1);
    EXPECT_TRUE(center.dispatch(QStringLiteral("openSettings")));
    EXPECT_TRUE(world.screen->showAppSettings());
    EXPECT_FALSE(center.dispatch(QStringLiteral("noSuchAction")));

    // A newer host replaces the handler; the old screen's actions no longer run.
    KeyWorld other;
    LibraryKeyCommandHostModel newer(center);
    newer.setScreen(other.screen.get());
    newer.appear();
    world.screen->setShowAppSettings(false);
    center.dispatch(KeyAction::openSettings);
    EXPECT_FALSE(world.screen->showAppSettings());
    EXPECT_TRUE(other.screen->showAppSettings());
}

TEST(LibraryKeyCommandHost, OwedSearchFocusComesOnceAfterTheLibraryIsInFront) {
    KeyWorld world;
    KeyCommandCenter center(KeyBindings::shared());
    LibraryKeyCommandHostModel host(center);
    host.setScreen(world.screen.get());
    host.appear();

    host.setIsInFront(false);  // a reader is in front and asks for a library search
    center.setOwesLibrarySearchFocus(true);
    host.setIsInFront(true);
    EXPECT_FALSE(center.owesLibrarySearchFocus());
    world.queue->advance(349ms);
    EXPECT_FALSE(world.screen->isSearchPresented());
    world.queue->advance(1ms);
    EXPECT_TRUE(world.screen->isSearchPresented());

    world.screen->setIsSearchPresented(false);
    host.setIsInFront(false);
    host.setIsInFront(true);  // nothing owed any more
    world.queue->advance(1s);
    EXPECT_FALSE(world.screen->isSearchPresented());
}

}  // namespace
}  // namespace quillar::test

// The account sheet's sign-in hand-off (after the sheet has gone, with a notice and the sheet back after a failure,
// and the library reloaded for the account signed in), the settings sheet's dismissal, and the add-to-collection
// sheets' choices.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Reason = QuillarAnalytics::FailureReason;
using Notice = std::optional<SignInFailureNotice>;

// Answers each sign-in with the outcome it is told; a success signs the user in.
class AnsweringBackend final : public ZozuduSession::Backend {
public:
    std::vector<std::string> calls;
    std::optional<Reason> outcome;
    void signIn(ZozuduSession& session, QObject*, const std::string& origin, SignInDone done) override {
        calls.push_back("signIn:" + origin);
        if (!outcome) session.setSignedIn(ZozuduStoredAccount{"u2", "second"});
        done(outcome);
    }
    void prepareAddAccount(ZozuduSession&, Done done) override {
        calls.push_back("prepareAddAccount");
        done();
    }
    void switchAccount(ZozuduSession&, const std::string&, Done done) override { done(); }
    void signOut(ZozuduSession&, const std::string&, bool, Done done) override { done(); }
    void removeAccount(ZozuduSession&, const std::string&, std::function<void(bool)> done) override { done(true); }
};

struct SheetWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    InstalledRecordingTelemetry telemetry;
    QObject window;
    bool hasWindow = true;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<AnsweringBackend> backend = std::make_shared<AnsweringBackend>();
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    explicit SheetWorld(bool signedIn) {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        provider->documentsAnswer = {document("fresh", "F-fresh")};
        auto& session = ZozuduSession::shared();
        session.resetForTesting();
        session.setBackend(backend);
        session.setSignedIn(signedIn ? std::optional(ZozuduStoredAccount{"u1", "reader"}) : std::nullopt);
        session.setProvider(provider);
        session.setKeyWindowSourceForTesting([this]() -> QObject* { return hasWindow ? &window : nullptr; });
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.model = new LibraryModel(LibraryModel::Dependencies{
            nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        dependencies.model->setParent(screen.get());
    }
    ~SheetWorld() {
        settle();
        screen.reset();
        auto& session = ZozuduSession::shared();
        session.resetForTesting();
        session.setBackend(nullptr);
        session.setProvider(nullptr);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::nullopt);
        Clock::setShared(nullptr);
    }
    LibraryModel& model() { return *screen->model(); }
    void settle() {
        auto& m = model();
        EXPECT_TRUE(queue->runUntil([&] { return !m.catalogRefresh; }));
    }
    // The sheet is up, the user presses sign-in (or add account), and the sheet goes.
    void press(bool addAccount) {
        screen->setShowAccount(true);
        screen->setAccountSignInNotice(SignInFailureNotice::other);  // left from an earlier attempt
        if (addAccount)
            screen->requestAddAccountFromAccountSheet();
        else
            screen->requestSignInFromAccountSheet();
    }
};

TEST(LibrarySheetFlows, TheSignInRunsOnceTheAccountSheetHasGoneAndEachOutcomeEndsItsWay) {
    struct Case {
        const char* name;
        bool signedIn;
        bool addAccount;
        bool hasWindow;
        std::optional<Reason> outcome;
        std::vector<std::string> calls;
        Notice notice;
        bool reloads;  // the catalogue reset and fetched for the account signed in
    };
    const std::vector<std::string> signIn{"signIn:account_sheet"};
    const std::vector<Case> cases{
        {"success", false, false, true, std::nullopt, signIn, std::nullopt, true},
        {"cancelled, signed out", false, false, true, Reason::cancelled, signIn, std::nullopt, false},
        {"cancelled, signed in", true, false, true, Reason::cancelled, signIn, std::nullopt, true},
        {"network", false, false, true, Reason::network, signIn, SignInFailureNotice::network, false},
        {"authorisation", false, false, true, Reason::auth, signIn, SignInFailureNotice::other, false},
        {"not configured", false, false, true, Reason::notConfigured, signIn, SignInFailureNotice::unavailable, false},
        {"rejected, signed in", true, false, true, Reason::rejected, signIn, SignInFailureNotice::other, true},
        {"no key window", false, false, false, std::nullopt, {}, SignInFailureNotice::other, false},
        {"add account", true, true, true, std::nullopt, {"prepareAddAccount", "signIn:account_sheet"}, std::nullopt,
         true},
        {"add account, network", true, true, true, Reason::network, {"prepareAddAccount", "signIn:account_sheet"},
         SignInFailureNotice::network, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld world(c.signedIn);
        world.hasWindow = c.hasWindow;
        world.backend->outcome = c.outcome;
        world.model().setSearchQuery("kept until a reload");
        world.press(c.addAccount);

        auto& s = *world.screen;
        EXPECT_FALSE(s.showAccount());
        EXPECT_FALSE(s.accountSignInNotice());
        EXPECT_FALSE(s.pendingSignIn());
        EXPECT_FALSE(s.pendingAddAccount());
        world.queue->advanceTimers(349ms);
        EXPECT_TRUE(world.backend->calls.empty());
        world.queue->advanceTimers(1ms);
        EXPECT_EQ(world.backend->calls, c.calls);
        EXPECT_EQ(s.accountSignInNotice(), c.notice);
        EXPECT_FALSE(s.showAccount());
        world.queue->advanceTimers(349ms);
        EXPECT_FALSE(s.showAccount());
        world.queue->advanceTimers(1ms);
        EXPECT_EQ(s.showAccount(), c.notice.has_value());  // back with its notice after a failure
        EXPECT_EQ(s.accountSignInNotice(), c.notice);
        world.settle();
        EXPECT_EQ(world.model().searchQuery().empty(), c.reloads);
        if (c.reloads) {
            ASSERT_EQ(world.model().documents().size(), 1u);
            EXPECT_EQ(world.model().documents()[0].id, "fresh");
        }
    }
}

TEST(LibrarySheetFlows, ASignInReadsTheLibraryOnceThoughTheSessionChangeAlreadyStartedARefresh) {
    for (const bool addAccount : {false, true}) {
        SCOPED_TRACE(addAccount ? "add account" : "sign in");
        SheetWorld world(addAccount);
        const auto generation = world.model().catalogGeneration();
        world.press(addAccount);
        world.queue->advanceTimers(350ms);
        world.settle();
        EXPECT_EQ(world.provider->log->calls("fetchTopItemVersions").size(), 1u);
        EXPECT_EQ(world.provider->log->calls("documents").size(), 1u);
        // The refresh the session change started is the one that ends: none was cancelled for another.
        EXPECT_EQ(world.model().catalogGeneration(), generation + (addAccount ? 2 : 1));
        ASSERT_EQ(world.model().documents().size(), 1u);
        EXPECT_EQ(world.model().documents()[0].id, "fresh");
    }
}

TEST(LibrarySheetFlows, ClosingTheAccountSheetWithoutARequestOnlyClearsTheNotice) {
    SheetWorld world(true);
    auto& s = *world.screen;
    s.setShowAccount(true);
    s.setAccountSignInNotice(SignInFailureNotice::network);
    s.setShowAccount(false);
    world.queue->advanceTimers(2s);
    EXPECT_FALSE(s.accountSignInNotice());
    EXPECT_TRUE(world.backend->calls.empty());

    // The request is taken by the first dismissal: closing the sheet again does not sign in twice.
    world.press(false);
    s.setShowAccount(true);
    s.setShowAccount(false);
    world.queue->advanceTimers(1s);
    EXPECT_EQ(world.backend->calls, std::vector<std::string>{"signIn:account_sheet"});
}

TEST(LibrarySheetFlows, TheSettingsReopenOnGeneralAndTheArchiveExportWaitsForThemToClose) {
    struct Case {
        const char* name;
        std::function<void(LibraryScreenModel&)> close;
        bool opensExport;
    };
    const std::vector<Case> cases{
        {"archive export asked for", [](LibraryScreenModel& s) { s.requestArchiveExportFromSettings(); }, true},
        {"restore finished", [](LibraryScreenModel& s) { s.restoreCompletedFromSettings(); }, false},
        {"closed by hand", [](LibraryScreenModel& s) { s.setShowAppSettings(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld world(true);
        auto& s = *world.screen;
        s.setAppSettingsCategory(SettingsCategory::sync);
        s.setShowAppSettings(true);
        std::vector<std::string> order;
        QObject::connect(&s, &LibraryScreenModel::showAppSettingsChanged, [&] { order.push_back("settings"); });
        QObject::connect(&s, &LibraryScreenModel::showArchiveExportChanged, [&] { order.push_back("export"); });
        c.close(s);
        EXPECT_FALSE(s.showAppSettings());
        EXPECT_EQ(s.appSettingsCategory(), SettingsCategory::general);
        EXPECT_FALSE(s.pendingArchiveExport());
        EXPECT_EQ(s.showArchiveExport(), c.opensExport);
        const std::vector<std::string> expected =
            c.opensExport ? std::vector<std::string>{"settings", "export"} : std::vector<std::string>{"settings"};
        EXPECT_EQ(order, expected);
    }
}

TEST(LibrarySheetFlows, APickedCollectionReceivesTheDocumentOrTheSelection) {
    SheetWorld world(true);
    auto& s = *world.screen;
    auto& m = world.model();
    m.setDocuments({document("D1", "F1"), document("D2", "F2"), document("D3", "F3")});
    m.setCollections({RemoteCollection{.id = "C1", .name = "Reading"}});
    auto added = [&] {
        std::set<std::string> items;
        for (const auto& call : world.provider->log->calls("addToCollection")) {
            EXPECT_EQ(call.arguments[1], "C1");
            items.insert(call.arguments[0]);
        }
        return items;
    };

    s.setAddToCollectionDoc(document("D2", "F2"));
    std::unique_ptr<LibraryAddToCollectionModel> one(s.makeAddToCollectionPicker(false));
    one->pick("C1");
    EXPECT_TRUE(world.queue->runUntil([&] { return added().size() == 1; }));
    EXPECT_EQ(added(), std::set<std::string>{"D2"});

    m.setSelectedDocumentIDs({"D1", "D3"});
    std::unique_ptr<LibraryAddToCollectionModel> selection(s.makeAddToCollectionPicker(true));
    selection->pick("C1");
    EXPECT_TRUE(world.queue->runUntil([&] { return added().size() == 3 && !m.isBulkWorking(); }));
    EXPECT_EQ(added(), (std::set<std::string>{"D1", "D2", "D3"}));
}

}  // namespace
}  // namespace quillar::test

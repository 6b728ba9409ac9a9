// The models of the shelf, the account sheet, the add-to-collection picker and the sync details sheet, on a manual
// main queue and a recording Zozudu session backend.
#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/panels/models/LibraryAccountSheetModel.h"
#include "Quillar/library/panels/models/LibraryAddToCollectionModel.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/panels/models/LibrarySyncDetailsModel.h"
#include "Quillar/library/panels/models/OpenDocumentsShelfModel.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ZozuduAccountRecords.h"

namespace quillar {
namespace {

std::string text(const std::string& key) { return L10nCatalog::localizedText(key); }

// ---- shelf

TEST(OpenDocumentsShelfModel, TapsWithinTheOutsideOpenWindowOrDuringADragSelectNothing) {
    auto uptime = std::make_shared<ManualUptime>(100);
    OpenDocumentsSession session(uptime, [] { return ShelfCardActivationMode::activePane; });
    OpenDocumentsShelfModel shelf(session);
    QStringList selected;
    QObject::connect(&shelf, &OpenDocumentsShelfModel::selected, [&](const QString& id) { selected << id; });
    for (const char* id : {"a", "b", "c"})
        session.open(OpenPaper{.fileId = id, .title = id, .zozuduItemKey = std::string(id) == "c" ? "" : "K"});
    EXPECT_EQ(shelf.cards()[2].toMap()["showsLocalBadge"], true);
    EXPECT_EQ(shelf.cards()[2].toMap()["titleLines"], 3);
    EXPECT_EQ(shelf.cards()[0].toMap()["isActive"], true);

    session.ignoreShelfSelectAfterOutsideOpen();
    EXPECT_FALSE(shelf.tapCard("b"));
    uptime->advance(0.6);
    shelf.beginDrag("a", 0);
    EXPECT_FALSE(shelf.tapCard("b"));
    shelf.updateDrag(0.61 * 120);
    EXPECT_EQ(shelf.hapticCount(), 2);  // the lift and one selection change
    shelf.endDrag();
    EXPECT_EQ(session.papers()[1].fileId, "a");
    EXPECT_TRUE(shelf.tapCard("b"));
    EXPECT_EQ(selected, QStringList{"b"});

    // The keyboard moves one place at a time and stops at the ends.
    shelf.moveBy("c", -1);
    shelf.moveBy("c", -1);
    shelf.moveBy("c", -1);
    EXPECT_EQ(session.papers()[0].fileId, "c");
}

// ---- account sheet

class RecordingBackend final : public ZozuduSession::Backend {
public:
    std::vector<std::string> calls;
    void signIn(ZozuduSession&, QObject*, const std::string& origin, SignInDone done) override {
        calls.push_back("signIn " + origin);
        done(std::nullopt);
    }
    void switchAccount(ZozuduSession&, const std::string& id, Done done) override {
        calls.push_back("switch " + id);
        done();
    }
    void signOut(ZozuduSession&, const std::string& id, bool usage, Done done) override {
        calls.push_back("signOut " + id + (usage ? " usage" : ""));
        done();
    }
    void removeAccount(ZozuduSession&, const std::string& id, std::function<void(bool)> done) override {
        calls.push_back("remove " + id);
        done(true);
    }
};

struct AccountSheetFixture : ::testing::Test {
    test::IsolatedAppFolders folders;
    ZozuduSession& session = ZozuduSession::shared();
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    void SetUp() override {
        session.resetForTesting();
        session.setBackend(backend);
    }
    void TearDown() override { session.resetForTesting(); }
    void signInTwo(const std::optional<std::string>& activeEmail = "ada@example.org") {
        session.setAccounts({test::accountRecord("1", "Ada", activeEmail), test::accountRecord("2", "Bo", "")});
        session.setActiveAccountRecord(session.accounts()[0]);
    }
};

TEST_F(AccountSheetFixture, SectionsButtonsRowsAndTheSignOutConfirmation) {
    struct Case {
        const char* name;
        std::function<void(AccountSheetFixture&, LibraryAccountSheetModel&)> run;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"signed out without accounts: one sign-in button over the sign-in footer",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.session.setStatusMessage("Not signed in");
             EXPECT_EQ(sheet.subtitle(), "Not signed in");
             EXPECT_FALSE(sheet.showsErrorSection());
             EXPECT_FALSE(sheet.showsAccountsSection());
             EXPECT_EQ(sheet.signInKey(), "account.sign_in_dismiss_first");
             EXPECT_EQ(sheet.footerKey(), "account.sign_in_footer");
         },
         {}},
        {"signed in without a notice: add and sign out over the sign-out footer",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.signInTwo();
             EXPECT_TRUE(sheet.showsAccountsSection());
             EXPECT_EQ(sheet.noticeKey(), "");
             EXPECT_EQ(sheet.addAccountKey(), "account.add");
             EXPECT_EQ(sheet.footerKey(), "account.sign_out_vs_remove.footer");
         },
         {}},
        {"a network notice comes first and the add button retries",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.signInTwo();
             sheet.setSignInNotice("network");
             EXPECT_EQ(sheet.noticeKey(), "library.sign_in.failed.network");
             EXPECT_EQ(sheet.addAccountKey(), "library.sign_in.retry");
             sheet.setSignInNotice("other");
             EXPECT_EQ(sheet.noticeKey(), "library.sign_in.failed");
         },
         {}},
        {"an empty e-mail shows no second line unless the row is active",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.session.setAccounts(
                 {test::accountRecord("1", "Ada", "ada@example.org"), test::accountRecord("2", "Bo", "")});
             f.session.setActiveAccountRecord(f.session.accounts()[1]);
             auto rows = sheet.accountRows();
             EXPECT_EQ(rows[1].secondLine, text("account.active_badge"));
             f.session.setActiveAccountRecord(f.session.accounts()[0]);
             EXPECT_EQ(sheet.accountRows()[1].secondLine, "");
         },
         {}},
        {"the subtitle of an active account without e-mail has no line break",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.signInTwo(std::nullopt);
             EXPECT_EQ(sheet.subtitle(), "Ada");
         },
         {}},
        {"keeping the data of the active row signs out that account by id",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.signInTwo();
             sheet.askSignOut("1");
             EXPECT_TRUE(sheet.confirmationPresented());
             sheet.keepData();
             EXPECT_FALSE(sheet.confirmationPresented());
         },
         {"signOut 1 usage"}},
        {"without an active account the empty pending id still asks; keep signs out, delete does nothing",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             sheet.askSignOutActive();
             EXPECT_TRUE(sheet.confirmationPresented());
             EXPECT_EQ(sheet.pendingSignOutID(), std::optional<std::string>(""));
             sheet.deleteData();
             EXPECT_FALSE(sheet.confirmationPresented());
             sheet.askSignOutActive();
             sheet.keepData();
             EXPECT_EQ(f.session.statusMessage(), text("zozudu.status.signed_out"));
         },
         {}},
        {"tapping the active row switches nothing; another row switches; delete removes the active account",
         [](AccountSheetFixture& f, LibraryAccountSheetModel& sheet) {
             f.signInTwo();
             sheet.tapRow("1");
             sheet.tapRow("2");
             sheet.askSignOutActive();
             sheet.deleteData();
             sheet.askSignOut("2");
             sheet.cancelSignOut();
             EXPECT_FALSE(sheet.confirmationPresented());
         },
         {"switch 2", "remove 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.resetForTesting();
        backend->calls.clear();
        session.setBackend(backend);
        LibraryAccountSheetModel sheet(session);
        c.run(*this, sheet);
        EXPECT_EQ(backend->calls, c.calls);
    }
}

TEST_F(AccountSheetFixture, TheUnconfiguredBackendSignsInToNothingAndLeavesAccountsLocally) {
    session.setBackend(nullptr);
    std::optional<QuillarAnalytics::FailureReason> reason;
    session.signIn(nullptr, "sidebar", [&](auto r) { reason = r; });
    EXPECT_EQ(reason, QuillarAnalytics::FailureReason::notConfigured);
    EXPECT_FALSE(session.isSignedIn());

    signInTwo();
    session.switchAccount("2");
    EXPECT_EQ(session.lastError(), text("account.switch.failed"));
    session.signOut("1", false);
    EXPECT_FALSE(session.lastError());
    EXPECT_FALSE(session.isSignedIn());
    EXPECT_EQ(session.accounts().size(), 1u);
    EXPECT_EQ(session.statusMessage(), text("zozudu.status.signed_out_done"));

    // Removing deletes the account's folder; an empty id is refused before anything is touched.
    const auto folder = AccountDataRoot::root("2");
    AccountDataRoot::ensureDirectory(folder);
    bool removed = true;
    session.removeAccount("", [&](bool r) { removed = r; });
    EXPECT_FALSE(removed);
    EXPECT_TRUE(std::filesystem::exists(folder));
    session.removeAccount("2", [&](bool r) { removed = r; });
    EXPECT_TRUE(removed);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(session.accounts().empty());
}

// ---- add to collection

TEST(LibraryAddToCollectionModel, NoCollectionsTextAndOnePickBeforeDismissal) {
    test::IsolatedAppFolders folders;
    LibraryModel library;
    LibraryAddToCollectionModel picker(library, {"p1"});
    EXPECT_TRUE(picker.showsNoCollections());
    EXPECT_TRUE(picker.rows().isEmpty());

    library.setCollections({RemoteCollection{.id = "a", .name = "Alpha"}});
    library.setDocumentIDsByCollection({{"a", {"p1"}}});
    EXPECT_FALSE(picker.showsNoCollections());
    ASSERT_EQ(picker.rows().size(), 1);
    EXPECT_EQ(picker.rows()[0].toMap()["marked"], true);

    std::vector<std::string> heard;
    picker.setOnPick([&](const RemoteCollection& c) { heard.push_back("pick " + c.id); });
    QObject::connect(&picker, &LibraryAddToCollectionModel::dismissRequested, [&] { heard.push_back("dismiss"); });
    picker.pick("gone");
    picker.pick("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"pick a", "dismiss"}));
}

// ---- sync details

class FakeCensusSource final : public LibraryCensusSource {
public:
    std::optional<LibraryCensus> answer;
    std::vector<std::optional<std::string>> asked;
    LibraryCensus fetchCensus(const std::optional<std::string>& groupID, std::stop_token) override {
        asked.push_back(groupID);
        if (!answer) throw std::runtime_error("offline");
        return *answer;
    }
};

struct SyncDetailsFixture : ::testing::Test {
    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::vector<std::function<void()>> held;  // census work waiting for a worker
    LibraryModel library;
    std::shared_ptr<FakeCensusSource> source = std::make_shared<FakeCensusSource>();

    void SetUp() override { MainQueue::setShared(queue); }
    void TearDown() override { MainQueue::setShared(nullptr); }
    LibrarySyncDetailsModel::Dependencies dependencies(std::string locale = "en-US") {
        return {.storedFileIds = [] { return std::set<std::string>{"F1"}; },
                .locale = std::move(locale),
                .runInBackground = [this](std::function<void()> work) { held.push_back(std::move(work)); }};
    }
    void runHeld() {
        auto work = std::move(held);
        held.clear();
        for (auto& w : work) w();
        queue->runPending();
    }
    void giveLibrary(int papers) {
        std::vector<RemoteDocument> documents(papers);
        for (int i = 0; i < papers; ++i) documents[i].id = "D" + std::to_string(i);
        documents[0].fileID = "D0";  // standalone PDFs
        documents[1].fileID = "D1";
        documents[2].fileID = "F1";
        library.setDocuments(std::move(documents));
    }
};

TEST_F(SyncDetailsFixture, CountsOnceComparesAndRecountsOnlyWhenAsked) {
    giveLibrary(100);
    library.setScope(LibraryScope::group("42"));
    LibrarySyncDetailsModel details(library, source, dependencies());
    EXPECT_EQ(details.deviceCounts(), (DeviceCounts{.papers = 100, .standalonePDFs = 2, .withPDF = 3, .onDevice = 1}));
    EXPECT_EQ(details.lastSyncText().toStdString(), text("library.sync.details.result.never"));
    EXPECT_EQ(details.resultText().toStdString(), text("library.sync.details.result.never"));
    EXPECT_EQ(details.libraryVersionText(), "");

    source->answer = LibraryCensus{.topLevelItems = 120, .standaloneNotes = 15, .standaloneAttachments = 7,
                                   .collections = 0, .trashedCollections = 4};
    details.loadCensus(false);
    EXPECT_TRUE(details.isCounting());
    details.loadCensus(true);  // a recount while counting is ignored
    ASSERT_EQ(held.size(), 1u);
    runHeld();
    EXPECT_FALSE(details.isCounting());
    EXPECT_EQ(source->asked, (std::vector<std::optional<std::string>>{"42"}));
    EXPECT_EQ(details.papersCheck()["kind"], "match");
    EXPECT_EQ(details.papersCheck()["symbol"], "checkmark.circle");
    EXPECT_FALSE(details.showsOffHint());
    EXPECT_TRUE(details.showsTrashedCollectionsNote());
    EXPECT_EQ(details.serverRows()[1].toMap()["value"], "15");

    details.loadCensus(false);  // appearing again keeps the census
    EXPECT_TRUE(held.empty());

    // Two papers fewer on the device: off by two, with the hint.
    giveLibrary(98);
    EXPECT_EQ(details.papersCheck()["kind"], "off");
    EXPECT_EQ(details.papersCheck()["text"].toString().toStdString(),
              L10nCatalog::formattedText("library.sync.details.papers_off", {std::int64_t(2)}));
    EXPECT_TRUE(details.showsOffHint());

    // A failed recount drops the census and says so; the census stays on screen while counting.
    source->answer.reset();
    details.loadCensus(true);
    EXPECT_TRUE(details.showsServerSection());
    runHeld();
    EXPECT_FALSE(details.showsServerSection());
    EXPECT_EQ(details.censusError(), text("library.sync.details.unavailable"));
    EXPECT_EQ(details.papersCheck()["kind"], "unknown");

    library.setErrorMessage("The server refused the request.");
    EXPECT_TRUE(details.resultIsError());
    EXPECT_EQ(details.resultText(), "The server refused the request.");
}

TEST_F(SyncDetailsFixture, WithoutASourceNothingIsCountedAndCountsUseTheDeviceLocale) {
    giveLibrary(3);
    LibrarySyncDetailsModel none(library, nullptr, dependencies());
    none.loadCensus(true);
    EXPECT_TRUE(held.empty());
    EXPECT_FALSE(none.isCounting());
    EXPECT_FALSE(none.showsServerSection());

    std::vector<RemoteDocument> many(1234);
    for (int i = 0; i < 1234; ++i) many[i].id = "D" + std::to_string(i);
    library.setDocuments(std::move(many));
    library.setCatalogLibraryVersion(123456);
    LibrarySyncDetailsModel german(library, source, dependencies("de-DE"));
    EXPECT_EQ(german.deviceRows()[0].toMap()["value"], "1.234");
    EXPECT_EQ(german.libraryVersionText(), "123456");
}

}  // namespace
}  // namespace quillar

// The library screen's start-up order for each session state, its appearance steps and session handlers.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/zozudu/ZozuduTokenStoreAPI.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

class FixedTokenStore final : public ZozuduTokenStoreAPI {
public:
    explicit FixedTokenStore(std::optional<ZozuduStoredAccount> account) : account_(std::move(account)) {}
    ZozuduTokenLookup activeAccount() override {
        return account_ ? ZozuduTokenLookup::found(*account_) : ZozuduTokenLookup::missing();
    }

private:
    std::optional<ZozuduStoredAccount> account_;
};

struct LifecycleWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    explicit LifecycleWorld(bool signedIn) {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        LibraryScreenModel::resetProcessFlagsForTesting();
        AccountDataRoot::setActiveAccountID(signedIn ? std::optional<std::string>("acct-a") : std::nullopt);
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        auto& session = ZozuduSession::shared();
        session.resetForTesting();
        session.setTokenStore(std::make_shared<FixedTokenStore>(
            signedIn ? std::optional<ZozuduStoredAccount>(ZozuduStoredAccount{"u1", "reader"}) : std::nullopt));
        session.setProvider(provider);
        screen = makeScreen(neighbours);
    }
    // A screen with its own model over the shared session, as the window builds it again.
    std::unique_ptr<LibraryScreenModel> makeScreen(std::shared_ptr<RecordingScreenNeighbours> recorder) {
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = recorder;
        dependencies.flows = recorder;
        dependencies.model = new LibraryModel(LibraryModel::Dependencies{
            nullptr, [](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {}});
        auto made = std::make_unique<LibraryScreenModel>(dependencies);
        dependencies.model->setParent(made.get());
        return made;
    }
    ~LifecycleWorld() {
        // Work still running posts to this queue: let the sample drawing, the last change check and a refresh end.
        auto& m = model();
        queue->runUntil([&] {
            const bool drawn = !m.demoPapersDrawing || m.demoPapersDrawing->completion->isFinished();
            const bool checked = !screen->lastChangeCheck() || screen->lastChangeCheck()->isFinished();
            return drawn && checked && !m.catalogRefresh;
        });
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        ZozuduSession::shared().setProvider(nullptr);
        LibraryCatalogSnapshot::resetCachesForTesting();
        Clock::setShared(nullptr);
    }
    LibraryModel& model() { return *screen->model(); }
    void startUp() {
        auto done = screen->startUpTask();
        ASSERT_TRUE(queue->runUntil([&] { return done->isFinished(); }));
    }
    std::size_t calls(const char* name) const { return provider->log->calls(name).size(); }
};

TEST(LibraryScreenLifecycle, StartUpRefreshesAnEmptySignedInLibrary) {
    LifecycleWorld world(true);
    world.provider->documentsAnswer = {document("d1", "f1")};
    world.startUp();
    EXPECT_EQ(world.calls("documents"), 1u);
    EXPECT_EQ(world.model().documents().size(), 1u);
    // Restoring the session signs in, which runs the sign-in handler too; the start-up's own steps keep their order.
    const auto& c = world.neighbours->calls;
    auto at = [&](const char* name) { return std::ranges::find(c, std::string(name)) - c.begin(); };
    const auto orphans = at("orphanedAdds");
    EXPECT_LT(at("strandedCounts"), orphans);
    const std::vector<std::string> after(c.begin() + orphans, c.end());
    EXPECT_EQ(after, (std::vector<std::string>{"orphanedAdds", "crossPaperCatalog", "scanWatchFolder",
                                              "processIncomingPDFs", "notesFolder"}));
}

TEST(LibraryScreenLifecycle, StartUpChecksAStoredLibraryForChanges) {
    LifecycleWorld world(true);
    LibraryCatalogSnapshot::write(snapshotOf({document("d1", "f1")}), std::string("acct-a"));
    world.model().setDocuments({document("d1", "f1")});
    world.model().setLastSynced(TimePoint(std::chrono::seconds(1715000000)));
    world.model().setCatalogLibraryVersion(1);  // the fake library's version: nothing to fetch
    world.startUp();
    ASSERT_TRUE(world.screen->lastChangeCheck());
    ASSERT_TRUE(world.queue->runUntil([&] { return world.screen->lastChangeCheck()->isFinished(); }));
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 1u);
    EXPECT_EQ(world.calls("documents"), 0u);
    EXPECT_TRUE(world.neighbours->called("owedInkDeletions"));  // the restore check ran on the stored catalogue
}

TEST(LibraryScreenLifecycle, StartUpSignedOutShowsTheSampleLibrary) {
    LifecycleWorld world(false);
    world.neighbours->welcomeFailure = QuillarAnalytics::FailureReason::network;
    world.startUp();
    EXPECT_EQ(world.calls("documents"), 0u);
    EXPECT_FALSE(world.neighbours->called("orphanedAdds"));
    ASSERT_FALSE(world.model().documents().empty());
    EXPECT_TRUE(world.model().documents().front().id.starts_with("sample-"));
    EXPECT_EQ(world.screen->sidebarSignInNotice(), SignInFailureNotice::network);
}

TEST(LibraryScreenLifecycle, OnboardingFailureReasonsBecomeNotices) {
    const struct {
        QuillarAnalytics::FailureReason reason;
        std::optional<SignInFailureNotice> notice;
    } cases[] = {{QuillarAnalytics::FailureReason::cancelled, std::nullopt},
                 {QuillarAnalytics::FailureReason::auth, SignInFailureNotice::other}};
    for (const auto& c : cases) {
        LifecycleWorld world(false);
        world.neighbours->welcomeFailure = c.reason;
        world.startUp();
        EXPECT_EQ(world.screen->sidebarSignInNotice(), c.notice);
    }
}

TEST(LibraryScreenLifecycle, AppearanceTakesTheAnalysisMarkerWithoutAnAlert) {
    LifecycleWorld world(true);
    auto& defaults = platform::Defaults::standard();
    defaults.setString("quillar.analysis.inProgressFileId", "../../etc/passwd");
    world.screen->handleAppear();
    EXPECT_FALSE(defaults.contains("quillar.analysis.inProgressFileId"));
    EXPECT_FALSE(world.screen->interruptedAnalysisFileId().has_value());
}

TEST(LibraryScreenLifecycle, AccountChangesAndSignOut) {
    LifecycleWorld world(true);
    world.screen->handleAccountChange(std::nullopt, std::string("acct-a"));  // a first sign-in
    EXPECT_TRUE(world.neighbours->calls.empty());

    world.model().setDocuments({document("d1")});
    world.screen->setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    world.screen->beginSelecting();
    world.model().setScope(LibraryScope::group("g1"));
    AccountDataRoot::setActiveAccountID(std::string("acct-b"));
    world.screen->handleAccountChange(std::string("acct-a"), std::string("acct-b"));
    EXPECT_EQ(world.model().scope(), LibraryScope::personal()) << "the other account has no such group";
    EXPECT_EQ(world.screen->pathCount(), 0);
    EXPECT_FALSE(world.screen->isSelecting());
    EXPECT_TRUE(world.neighbours->called("strandedCounts"));

    world.screen->handleSignInChange(false);
    EXPECT_FALSE(world.screen->didCheckCloudRestore());
    ASSERT_FALSE(world.model().documents().empty());
    EXPECT_TRUE(world.model().documents().front().id.starts_with("sample-"));
}

TEST(LibraryScreenLifecycle, SignOutDuringAGroupSwitchReturnsToThePersonalLibrary) {
    LifecycleWorld world(true);
    auto& m = world.model();
    m.setDocuments({document("p1")});
    LibraryCatalogSnapshot::write(snapshotOf({document("g1-cached")}, "group:g1"), std::string("acct-a"));
    world.provider->log->hold("documents");
    auto switching = world.screen->selectLibraryScope(LibraryScope::group("g1"), world.provider);
    ASSERT_TRUE(world.queue->runUntil([&] { return world.calls("documents") == 1; }));

    world.screen->handleSignInChange(false);
    EXPECT_EQ(m.scope(), LibraryScope::personal());
    EXPECT_FALSE(m.isSwitchingScope());

    // The group's fetch ends after the sign-out: it neither brings its scope back nor shows its stored catalogue.
    world.provider->log->release("documents");
    ASSERT_TRUE(world.queue->runUntil([&] { return switching->isFinished(); }));
    EXPECT_EQ(m.scope(), LibraryScope::personal());
    EXPECT_FALSE(m.isSwitchingScope());
    ASSERT_FALSE(m.documents().empty());
    EXPECT_TRUE(m.documents().front().id.starts_with("sample-"));
}

TEST(LibraryScreenLifecycle, TheReaderWarmsUpOnce80msAfterTheFirstStartUp) {
    LifecycleWorld world(false);
    world.startUp();
    world.queue->advanceTimers(79ms);
    EXPECT_FALSE(world.neighbours->called("warmUp"));
    world.queue->advanceTimers(1ms);
    EXPECT_TRUE(world.neighbours->called("warmUp"));

    // The window builds its screen again: the warm-up belongs to the process and does not run twice.
    auto again = std::make_shared<RecordingScreenNeighbours>();
    auto rebuilt = world.makeScreen(again);
    auto done = rebuilt->startUpTask();
    auto& m = *rebuilt->model();
    // Its sample papers are drawn on a worker: the screen stays until they are.
    ASSERT_TRUE(world.queue->runUntil([&] {
        return done->isFinished() && (!m.demoPapersDrawing || m.demoPapersDrawing->completion->isFinished());
    }));
    world.queue->advanceTimers(1s);
    EXPECT_FALSE(again->called("warmUp"));
}

TEST(LibraryScreenLifecycle, ScenePhasesRunTheirStepsFromTheFirstChangeOn) {
    LifecycleWorld world(false);
    auto& s = *world.screen;
    auto& calls = world.neighbours->calls;
    s.noteWindowPhase(true, true);  // the phase the screen starts in
    EXPECT_EQ(s.scenePhase(), ApplicationState::active);
    EXPECT_TRUE(calls.empty());
    s.noteWindowPhase(true, false);  // hidden or minimised
    EXPECT_EQ(calls, std::vector<std::string>{"flushReadingStates"});
    calls.clear();
    s.noteWindowPhase(false, true);  // shown without the focus
    EXPECT_EQ(s.scenePhase(), ApplicationState::inactive);
    EXPECT_TRUE(calls.empty());
    s.noteWindowPhase(true, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"scanWatchFolder", "syncReadingStates", "resumeOwedUploads",
                                               "sweepOwedInk"}));
    calls.clear();
    s.noteWindowPhase(true, true);  // no change
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s.lastChangeCheck()) << "signed out: no change check";
}

TEST(LibraryScreenLifecycle, ActivationsTenSecondsApartAskForTheVersionOnce) {
    LifecycleWorld world(true);
    LibraryCatalogSnapshot::write(snapshotOf({document("d1", "f1")}), std::string("acct-a"));
    world.model().setDocuments({document("d1", "f1")});
    world.model().setLastSynced(TimePoint(std::chrono::seconds(1715000000)));
    world.model().setCatalogLibraryVersion(1);  // the fake library's version: nothing to fetch
    ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
    world.queue->runPending();
    auto& s = *world.screen;
    s.setScenePhase(ApplicationState::active);
    auto activate = [&] {
        s.setScenePhase(ApplicationState::background);
        s.setScenePhase(ApplicationState::active);
        ASSERT_TRUE(s.lastChangeCheck());
        ASSERT_TRUE(world.queue->runUntil([&] { return s.lastChangeCheck()->isFinished(); }));
    };
    activate();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 1u);
    world.clock->advance(10s);
    activate();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 1u);
    world.clock->advance(25s);  // 35 s after the first
    activate();
    EXPECT_EQ(world.calls("fetchTopItemVersions"), 2u);
    EXPECT_EQ(world.calls("documents"), 0u);  // the version is the stored one: no refresh
}

}  // namespace
}  // namespace quillar::test

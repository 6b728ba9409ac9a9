// A catalogue refresh on the recording provider: the phases it shows, what it applies, how failures, account
// switches and cancelling leave the model, and the scope status line.
#include <gtest/gtest.h>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

class RecordingAnalytics final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

std::string text(const char* key) { return L10nCatalog::localizedText(key); }

struct RefreshWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    bool failWrite = false;
    std::unique_ptr<LibraryModel> model;
    std::vector<CatalogSyncProgress::State> progress;

    RefreshWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        AnalyticsService::install(analytics);
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        model = std::make_unique<LibraryModel>(LibraryModel::Dependencies{
            nullptr, [this](const LibraryCatalogSnapshot&, const std::optional<std::string>&) {
                if (failWrite) throw std::runtime_error("disk full");
            }});
        QObject::connect(model->catalogSyncProgress(), &CatalogSyncProgress::stateChanged,
                         [this] { progress.push_back(model->catalogSyncProgress()->state()); });
    }
    ~RefreshWorld() {
        model.reset();
        AnalyticsService::install(nullptr);
        LibraryCatalogSnapshot::resetCachesForTesting();
        Clock::setShared(nullptr);
        L10nCatalog::setSharedForTesting(nullptr);
    }

    std::shared_ptr<TaskCompletion> start() { return model->startCatalogRefresh(provider, true); }
    void finish(const std::shared_ptr<TaskCompletion>& task) {
        ASSERT_TRUE(queue->runUntil([&] { return task->isFinished(); }));
    }
    void refresh() { finish(start()); }
    void waitForCall(const std::string& name) {
        ASSERT_TRUE(queue->runUntil([&] { return !provider->log->calls(name).empty(); }));
    }
    std::vector<std::string> sentSignals() const {
        std::vector<std::string> names;
        for (auto& event : analytics->events) names.push_back(event.first);
        return names;
    }
};

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::vector<std::string> ids(const std::vector<RemoteDocument>& documents) {
    std::vector<std::string> result;
    for (auto& d : documents) result.push_back(d.id);
    return result;
}

TEST(CatalogRefresh, AppliesTheFetchedCatalogueThroughItsPhases) {
    RefreshWorld world;
    auto& p = *world.provider;
    p.documentsAnswer = {document("d3", "f3", "Gamma"), document("d1", "f1", "Alpha"), document("d2", {}, "Beta"),
                         document("d1", "f9", "Alpha again"), document("d4", {}, "Delta"),
                         document("d5", {}, "Epsilon")};
    p.collectionsAnswer = {{"C1", "One", std::nullopt, std::nullopt},
                           {"C2", "Two", std::nullopt, std::nullopt},
                           {"C1", "One again", std::nullopt, std::nullopt}};
    p.membershipAnswer = {{"C1", {"d1", "d2"}}, {"GONE", {"d3"}}};
    p.reportedCount = 6;
    p.api->groups = {{"g2", "beta group"}, {"g1", "Alpha group"}};
    p.api->libraryVersion = 42;
    world.model->setTrashedDocuments({document("t0", {}, "Old trash")});
    p.log->fail("trashedDocuments", std::make_exception_ptr(ZozuduAPIError::notFound()));
    world.model->setCollectionFilter(LibraryCollectionFilter::collection("DELETED"));
    const auto startedAt = world.clock->now();
    p.log->hold("documents");

    auto task = world.start();
    world.waitForCall("documents");
    world.clock->advance(std::chrono::seconds(30));
    p.log->release("documents");
    world.finish(task);

    std::vector<std::pair<std::string, std::string>> phases;
    for (auto& s : world.progress) phases.emplace_back(s.phase, s.detail);
    EXPECT_EQ(phases, (std::vector<std::pair<std::string, std::string>>{
                          {text("library.sync.phase.starting"), ""},
                          {text("library.sync.phase.documents"), ""},
                          {text("library.sync.phase.documents"), "6 papers fetched"},
                          {text("library.sync.phase.groups_folders"), ""},
                          {text("library.sync.phase.folder_membership"), ""},
                          {"", ""}}));
    EXPECT_EQ(world.progress[4].completed, 2);
    EXPECT_EQ(world.progress[4].total, 2);

    const auto& m = *world.model;
    EXPECT_EQ(ids(m.documents()), (std::vector<std::string>{"d1", "d2", "d4", "d5", "d3"}));  // by title
    EXPECT_EQ(m.documents()[0].fileID, "f1");                                                  // the first stays
    EXPECT_EQ(m.collections().size(), 2u);
    EXPECT_EQ(m.collections()[0].name, "One");
    EXPECT_EQ(m.documentIDsByCollection(),
              (std::map<std::string, std::set<std::string>>{{"C1", {"d1", "d2"}}, {"C2", {}}}));
    EXPECT_EQ(m.groups()[0].name, "Alpha group");
    EXPECT_EQ(ids(m.trashedDocuments()), (std::vector<std::string>{"t0"}));  // a failed trash keeps the old one
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    EXPECT_EQ(m.lastSynced(), startedAt);
    EXPECT_EQ(m.catalogLibraryVersion(), 42);
    EXPECT_FALSE(m.isLoading());
    EXPECT_FALSE(m.catalogRefresh.has_value());
    EXPECT_FALSE(m.errorMessage().has_value());
    EXPECT_EQ(m.statusMessage(), "My Library · 5 of 5 papers · 2 with PDF · 0 on this device · 2 folders · Up to date");
    ASSERT_EQ(world.sentSignals(), (std::vector<std::string>{"Sync.succeeded"}));
    EXPECT_EQ(world.analytics->events[0].second.at("pulled"), "6-20");  // the repeated document counts
    EXPECT_EQ(p.log->calls("fetchTopItemVersions")[0].arguments, (std::vector<std::string>{"u1", "-"}));
}

TEST(CatalogRefresh, NoCollectionsAFailedProbeAndASmartViewFilter) {
    RefreshWorld world;
    world.provider->documentsAnswer = {document("d1")};
    world.provider->log->fail("fetchTopItemVersions", std::make_exception_ptr(ZozuduAPIError::notFound()));
    world.model->setCatalogLibraryVersion(7);
    world.model->setCollectionFilter(LibraryCollectionFilter::Kind::unread);
    world.refresh();

    const auto& membershipPhase = world.progress[world.progress.size() - 2];
    EXPECT_EQ(membershipPhase.phase, text("library.sync.phase.folder_membership"));
    EXPECT_EQ(membershipPhase.completed, 0);
    EXPECT_EQ(membershipPhase.total, 1);
    EXPECT_TRUE(world.model->documentIDsByCollection().empty());
    EXPECT_EQ(world.model->collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread));
    EXPECT_FALSE(world.model->catalogLibraryVersion().has_value());
    EXPECT_EQ(world.sentSignals(), (std::vector<std::string>{"Sync.succeeded"}));
}

TEST(CatalogRefresh, FailuresKeepTheCatalogueAndSayWhatHappened) {
    const auto offline = std::make_exception_ptr(
        ZozuduAPIError::networkError(std::make_exception_ptr(platform::NetworkError(-1009, "offline"))));
    const auto unavailable = std::make_exception_ptr(ZozuduAPIError::serviceUnavailable(std::nullopt));
    const auto cancelled = std::make_exception_ptr(CancellationError());
    const auto badRequest = std::make_exception_ptr(ZozuduAPIError::httpError(400, "bad"));
    const struct {
        const char* what;
        const char* failing;
        std::exception_ptr error;
        bool haveDocuments;
        bool setsError;
        std::string status;  // empty: the status shown before
        std::string reason;
    } cases[] = {
        {"offline, documents shown", "documents", offline, true, false, text("library.model.unreachable_cached"),
         "network"},
        {"offline, none", "documents", offline, false, true, text("library.model.fetch_failed"), "network"},
        {"503, documents shown", "collections", unavailable, true, false, text("library.model.unreachable_cached"),
         "unknown"},
        {"503, none", "fetchGroups", unavailable, false, true, text("library.model.fetch_failed"), "unknown"},
        {"cancelled", "documents", cancelled, true, false, "", "cancelled"},
        {"400, documents shown", "documents", badRequest, true, true, text("library.model.fetch_failed_cached"),
         "unknown"},
        {"400, none", "collections", badRequest, false, true, text("library.model.fetch_failed"), "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefreshWorld world;
        if (c.haveDocuments) world.model->setDocuments({document("old")});
        world.model->setErrorMessage(std::string("earlier"));
        world.model->setStatusMessage("before");
        world.provider->documentsAnswer = {document("new")};
        world.provider->log->fail(c.failing, c.error);
        world.refresh();

        EXPECT_EQ(ids(world.model->documents()),
                  c.haveDocuments ? std::vector<std::string>{"old"} : std::vector<std::string>{});
        // A refresh clears the earlier error; only some failures show their own.
        EXPECT_EQ(world.model->errorMessage(), c.setsError ? std::optional(describe(c.error)) : std::nullopt);
        EXPECT_EQ(world.model->statusMessage(), c.status.empty() ? std::string("before") : c.status);
        EXPECT_FALSE(world.model->isLoading());
        EXPECT_FALSE(world.model->catalogSyncProgress()->hasPhase());
        ASSERT_EQ(world.sentSignals(), (std::vector<std::string>{"Sync.failed"}));
        EXPECT_EQ(world.analytics->events[0].second.at("reason"), c.reason);
    }
}

TEST(CatalogRefresh, AFailedWriteKeepsTheFetchedCatalogueAndSaysSo) {
    RefreshWorld world;
    world.failWrite = true;
    world.provider->documentsAnswer = {document("d1")};
    world.refresh();
    EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"d1"}));
    EXPECT_EQ(world.model->errorMessage(), "disk full");
    EXPECT_EQ(world.model->statusMessage(), text("library.model.fetch_failed_cached"));
    ASSERT_EQ(world.sentSignals(), (std::vector<std::string>{"Sync.failed"}));
    EXPECT_EQ(world.analytics->events[0].second,
              (AnalyticsParameters{{"reason", "unknown"}, {"scope", "library"}}));
}

TEST(CatalogRefresh, AnAccountSwitchOrACancelDropsTheLateAnswer) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "account switched");
        RefreshWorld world;
        world.model->setDocuments({document("old")});
        world.provider->documentsAnswer = {document("late")};
        world.provider->log->hold("documents");
        auto task = world.start();
        world.waitForCall("documents");
        if (cancel) {
            world.model->cancelCatalogRefresh();
            EXPECT_FALSE(world.model->isLoading());  // at once
            EXPECT_FALSE(world.model->catalogSyncProgress()->hasPhase());
            EXPECT_FALSE(world.model->catalogRefresh.has_value());
        } else {
            AccountDataRoot::setActiveAccountID(std::string("acct-b"));
        }
        world.provider->log->release("documents");
        world.finish(task);
        EXPECT_EQ(ids(world.model->documents()), (std::vector<std::string>{"old"}));
        EXPECT_TRUE(world.sentSignals().empty());
        EXPECT_FALSE(world.model->isLoading());
        EXPECT_FALSE(world.model->catalogSyncProgress()->hasPhase());
    }
}

TEST(CatalogRefresh, TheScopeNameIsTheGroupsOwn) {
    RefreshWorld world;
    EXPECT_EQ(world.model->scopeDisplayName(), text("library.model.scope.personal"));
    world.model->setScope(LibraryScope::group("g1"));
    EXPECT_EQ(world.model->scopeDisplayName(), text("library.model.scope.group"));
    world.model->setGroups({{"g1", "Lab"}});
    EXPECT_EQ(world.model->scopeDisplayName(), "Lab");
}

}  // namespace
}  // namespace quillar::test

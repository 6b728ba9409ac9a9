#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <mutex>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "Quillar/telemetry/AnalyticsService.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using Kind = DocumentASTCache::BuildStart::Kind;
using Trigger = DocumentASTCache::BuildTrigger;

DocumentAST structureOf(const std::string& fileId, std::int64_t pages = 1) {
    DocumentAST ast;
    ast.fileId = fileId;
    DocumentBlock block;
    block.id = "b1:" + fileId;
    block.kind = DocumentBlockKind::paragraph;
    block.text = "text of " + fileId;
    block.quads = {AnnotationPosition{{0, 10}, {10, 0}, pages}};
    ast.blocks = {block};
    return ast;
}

// Builds that wait until the test lets them finish, and an index that records what reaches it.
struct Fixture {
    std::mutex lock;
    std::map<std::string, std::shared_future<void>> gates;
    std::map<std::string, std::promise<void>> entered;
    std::atomic<int> builds = 0;
    std::function<void(const std::string&)> duringBuild;

    struct Index : DocumentASTCache::StructureIndex {
        std::mutex lock;
        bool holds = false;
        std::vector<std::string> writes;
        bool holdsStructure(const std::string&, const std::string&, const std::vector<std::string>&) override {
            std::lock_guard guard(lock);
            return holds;
        }
        void writeStructure(const std::string& fileId, const std::string&, const DocumentAST&) override {
            std::lock_guard guard(lock);
            writes.push_back(fileId);
        }
    };
    std::shared_ptr<Index> index = std::make_shared<Index>();

    DocumentASTCache cache{[this](const std::string& bytes, const std::string& fileId) -> std::optional<DocumentAST> {
                               ++builds;
                               std::shared_future<void> gate;
                               {
                                   std::lock_guard guard(lock);
                                   // Each hold is entered once: a later build of the file runs straight through.
                                   if (auto held = entered.find(fileId); held != entered.end()) {
                                       held->second.set_value();
                                       entered.erase(held);
                                   }
                                   gate = gates[fileId];
                               }
                               if (gate.valid()) gate.wait();
                               if (duringBuild) duringBuild(fileId);
                               if (bytes == "not a pdf") return std::nullopt;
                               return structureOf(fileId);
                           },
                           index};

    // A closed gate for the file's next build, and a future that is ready once the build has reached it.
    std::pair<std::promise<void>, std::future<void>> hold(const std::string& fileId) {
        std::lock_guard guard(lock);
        std::promise<void> open;
        gates[fileId] = open.get_future().share();
        entered[fileId] = {};
        return {std::move(open), entered[fileId].get_future()};
    }

    std::optional<DocumentAST> buildAndStore(const std::string& bytes, const std::string& fileId) {
        auto start = cache.startBuild(bytes, fileId, Trigger::open);
        if (start.kind == Kind::cached) return start.ast;
        auto value = start.task.get();
        if (start.kind == Kind::started) cache.store(value, fileId);
        return value;
    }
};

class DocumentASTCacheTest : public ::testing::Test {
protected:
    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    void SetUp() override { MainQueue::setShared(queue); }
    void TearDown() override { MainQueue::setShared(nullptr); }
};

TEST_F(DocumentASTCacheTest, OneBuildPerFileUntilStoredThenCachedAndAnnounced) {
    Fixture f;
    std::vector<std::string> announced;
    auto token = NotificationCenter::defaultCenter().addObserver(
        DocumentASTCache::didBuildNotification, nullptr,
        [&](const Notification& n) { announced.push_back(std::any_cast<std::string>(n.userInfo.at("fileId"))); });

    auto [open, entered] = f.hold("a");
    auto first = f.cache.startBuild("pdf-a", "a", Trigger::open);
    auto second = f.cache.startBuild("pdf-a", "a", Trigger::background);
    EXPECT_EQ(first.kind, Kind::started);
    EXPECT_EQ(second.kind, Kind::inFlight);
    open.set_value();
    EXPECT_EQ(second.task.get(), first.task.get());
    EXPECT_EQ(f.builds, 1);

    f.cache.store(first.task.get(), "a");
    queue->runPending();
    EXPECT_EQ(announced, std::vector<std::string>{"a"});
    EXPECT_EQ(f.cache.startBuild("pdf-a", "a", Trigger::open).kind, Kind::cached);
    // Other bytes under the same id are not what the cache holds.
    auto edited = f.cache.startBuild("pdf-a, edited", "a", Trigger::open);
    EXPECT_EQ(edited.kind, Kind::started);
    edited.task.get();  // the build must not outlive the fixture it calls

    // A build that gives nothing: stored as nothing, no announcement.
    auto failed = f.cache.startBuild("not a pdf", "bad", Trigger::open);
    f.cache.store(failed.task.get(), "bad");
    queue->runPending();
    EXPECT_FALSE(f.cache.cachedAST("bad"));
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(DocumentASTCacheTest, KeepsTheThreeMostRecentlyUsed) {
    Fixture f;
    for (std::string id : {"a", "b", "c"}) f.buildAndStore("pdf-" + id, id);
    EXPECT_TRUE(f.cache.cachedAST("a"));  // a look-up alone does not make a recent
    EXPECT_EQ(f.cache.startBuild("pdf-a", "a", Trigger::open).kind, Kind::cached);  // this does
    f.buildAndStore("pdf-d", "d");
    EXPECT_TRUE(f.cache.cachedAST("a"));
    EXPECT_FALSE(f.cache.cachedAST("b"));
    EXPECT_TRUE(f.cache.cachedAST("c"));
    EXPECT_TRUE(f.cache.cachedAST("d"));
}

TEST_F(DocumentASTCacheTest, RemoveDuringABuildLetsTheBuildFinishAndBeStored) {
    Fixture f;
    f.buildAndStore("pdf-a", "a");
    auto [open, entered] = f.hold("a");
    auto start = f.cache.startBuild("pdf-a, edited", "a", Trigger::open);
    f.cache.remove("a");
    EXPECT_FALSE(f.cache.cachedAST("a"));
    open.set_value();
    f.cache.store(start.task.get(), "a");
    EXPECT_TRUE(f.cache.cachedAST("a"));
}

TEST_F(DocumentASTCacheTest, ABuildWhoseCallerNeverStoresLeavesNothingInFlight) {
    Fixture f;
    auto start = f.cache.startBuild("pdf-a", "a", Trigger::open);
    ASSERT_TRUE(start.task.get());
    // The task has ended; the next start is a new task (served from the saved envelope, without a second build).
    auto again = f.cache.startBuild("pdf-a", "a", Trigger::open);
    EXPECT_EQ(again.kind, Kind::started);
    EXPECT_EQ(again.task.get()->blocks, start.task.get()->blocks);
    EXPECT_EQ(f.builds, 1);
}

TEST_F(DocumentASTCacheTest, CrashMarkerNamesTheLatestRunningBuild) {
    Fixture f;
    auto& defaults = platform::Defaults::standard();
    auto [openA, enteredA] = f.hold("a");
    auto [openB, enteredB] = f.hold("b");
    auto a = f.cache.startBuild("pdf-a", "a", Trigger::open);
    enteredA.wait();
    auto b = f.cache.startBuild("pdf-b", "b", Trigger::open);
    enteredB.wait();
    EXPECT_EQ(defaults.stringForKey(DocumentASTCache::inProgressFileIdKey), "b");
    openB.set_value();
    b.task.wait();
    EXPECT_EQ(defaults.stringForKey(DocumentASTCache::inProgressFileIdKey), "a");  // a still runs
    openA.set_value();
    a.task.wait();
    EXPECT_FALSE(defaults.contains(DocumentASTCache::inProgressFileIdKey));

    defaults.setString(DocumentASTCache::inProgressFileIdKey, "interrupted");
    EXPECT_EQ(DocumentASTCache::takeInterruptedAnalysisFileId(), "interrupted");
    EXPECT_FALSE(DocumentASTCache::takeInterruptedAnalysisFileId());
}

TEST_F(DocumentASTCacheTest, GivingUpAnswersARunningBuildAtOnceAndStartsNoMore) {
    Fixture f;
    auto& defaults = platform::Defaults::standard();
    std::promise<void> finished;
    f.duringBuild = [&](const std::string&) { finished.set_value(); };
    auto [open, entered] = f.hold("a");
    auto running = f.cache.startBuild("pdf-a", "a", Trigger::background);
    entered.wait();
    ASSERT_TRUE(defaults.contains(DocumentASTCache::inProgressFileIdKey));

    f.cache.giveUpBuilds();
    // The waiter is answered while the build is still held, and a quit leaves no crash behind.
    ASSERT_EQ(running.task.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(running.task.get());
    EXPECT_FALSE(defaults.contains(DocumentASTCache::inProgressFileIdKey));
    auto later = f.cache.startBuild("pdf-b", "b", Trigger::open);
    ASSERT_EQ(later.task.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(later.task.get());

    open.set_value();
    finished.get_future().wait();
    EXPECT_EQ(f.builds, 1);
}

TEST_F(DocumentASTCacheTest, StoredStructureReachesTheIndexOnlyWhenTheIndexDiffers) {
    Fixture f;
    f.buildAndStore("pdf", "a");
    EXPECT_EQ(f.index->writes, std::vector<std::string>{"a"});
    // The same bytes under a second id: the saved envelope serves, with the id's own file id.
    auto second = f.buildAndStore("pdf", "b");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fileId, "b");
    EXPECT_EQ(f.builds, 1);
    EXPECT_EQ(f.index->writes, (std::vector<std::string>{"a", "b"}));  // a failed or missing write is made good
    f.index->holds = true;
    f.cache.remove("b");
    auto third = f.cache.startBuild("pdf", "b", Trigger::background);
    third.task.wait();
    EXPECT_EQ(f.index->writes.size(), 2u);  // the index already holds it: untouched
}

TEST_F(DocumentASTCacheTest, AccountSwitchDuringABuildSavesToTheFirstAccountAndSkipsTheIndex) {
    Fixture f;
    AccountDataRoot::setActiveAccountID(std::string("acct-first"));
    const auto firstRoot = AccountDataRoot::activeRoot();
    f.duringBuild = [](const std::string&) { AccountDataRoot::setActiveAccountID(std::string("acct-second")); };
    auto ast = f.buildAndStore("pdf", "a");
    ASSERT_TRUE(ast);
    EXPECT_TRUE(f.index->writes.empty());
    auto lines = DiagnosticsLog::recentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("structure skipped") != std::string::npos; }));
    EXPECT_TRUE(DocumentASTStore::load(DocumentASTCache::contentSha1("pdf"), "a",
                                       DocumentASTStore::structureFolder(firstRoot)));
    AccountDataRoot::setActiveAccountID(std::nullopt);
}

struct RecordingAnalytics : AnalyticsService {
    std::mutex lock;
    std::vector<std::tuple<std::string, AnalyticsParameters, double>> sent;
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override { send(signal, parameters, -1); }
    void send(const std::string& signal, const AnalyticsParameters& parameters, double value) override {
        std::lock_guard guard(lock);
        sent.emplace_back(signal, parameters, value);
    }
};

TEST_F(DocumentASTCacheTest, FreshBuildsAreReportedWithTheirOutcome) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::install(analytics);
    Fixture f;
    f.buildAndStore("pdf", "a");
    f.cache.store(f.cache.startBuild("not a pdf", "bad", Trigger::background).task.get(), "bad");
    f.buildAndStore("pdf", "c");  // from the saved envelope: no build, no signal
    AnalyticsService::install(nullptr);
    ASSERT_EQ(analytics->sent.size(), 2u);
    auto [signal, success, value] = analytics->sent[0];
    EXPECT_EQ(signal, "Structure.built");
    EXPECT_EQ(success.at("success"), "1");
    EXPECT_EQ(success.at("pages"), "1-5");
    EXPECT_EQ(success.at("source"), "heuristic");
    EXPECT_EQ(success.at("trigger"), "open");
    EXPECT_EQ(success.at("duration"), "<0.5s");
    EXPECT_EQ(std::to_string(static_cast<long long>(value)), success.at("duration_ms"));
    const auto& failure = std::get<1>(analytics->sent[1]);
    EXPECT_EQ(failure.at("success"), "0");
    EXPECT_EQ(failure.at("pages"), "unknown");
    EXPECT_EQ(failure.at("source"), "none");
    EXPECT_EQ(failure.at("trigger"), "background");
}

TEST_F(DocumentASTCacheTest, AStructureThatCannotBeEncodedIsStillReturnedAndIndexed) {
    Fixture f;
    DocumentASTCache cache([](const std::string&, const std::string& fileId) -> std::optional<DocumentAST> {
        DocumentAST ast = structureOf(fileId);
        ast.blocks[0].quads[0].topLeft.x = NAN;
        return ast;
    }, f.index);
    auto start = cache.startBuild("pdf", "a", Trigger::open);
    auto ast = start.task.get();
    ASSERT_TRUE(ast);
    cache.store(ast, "a");
    EXPECT_TRUE(cache.cachedAST("a"));
    EXPECT_EQ(f.index->writes, std::vector<std::string>{"a"});
}

TEST(DocumentASTCacheSummaries, DropLinesListTwelvePages) {
    DocumentAST ast;
    ast.overlaidLineDrops.emplace();
    for (std::int64_t page = 1; page <= 12; ++page) ast.overlaidLineDrops->push_back({page, 1, page == 2 ? 1 : 0});
    auto twelve = DocumentASTCache::overlaidTextSummary(ast);
    ASSERT_TRUE(twelve);
    EXPECT_TRUE(twelve->starts_with(
        "overlaid text layer · dropped 13 lines on 12 pages (in place 12, second typesetting 1) · p1:1 p2:2 p3:1"));
    EXPECT_TRUE(twelve->ends_with("p11:1 p12:1"));
    ast.overlaidLineDrops->push_back({13, 1, 0});
    EXPECT_TRUE(DocumentASTCache::overlaidTextSummary(ast)->ends_with("p12:1 …"));

    ast.hiddenTextDrops = std::vector<DocumentHiddenTextDrops>{{3, 2, 0}};
    EXPECT_FALSE(DocumentASTCache::hiddenTextSummary(ast));  // whole lines but no characters
    ast.hiddenTextDrops = std::vector<DocumentHiddenTextDrops>{{3, 2, 40}, {5, 0, 7}};
    EXPECT_EQ(DocumentASTCache::hiddenTextSummary(ast),
              "text the page does not show · left out 47 characters (2 whole lines) on 2 pages · p3:40 p5:7");
}

TEST(DocumentASTCacheSummaries, PageCountAndDigest) {
    DocumentAST ast = structureOf("a", 4);
    DocumentOutlineNode parent, child;
    child.destination = DocumentDestination{9, std::nullopt};
    parent.children = {child};
    ast.outline = {parent};
    EXPECT_EQ(DocumentASTCache::pageCount(ast), 9);
    EXPECT_EQ(DocumentASTCache::pageCount(DocumentAST{}), 0);
    EXPECT_EQ(DocumentASTCache::contentSha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(DocumentASTCache::sha1HexString({0x0a, 0xff}), (std::vector<std::string>{"0a", "ff"}));
}

}  // namespace
}  // namespace quillar

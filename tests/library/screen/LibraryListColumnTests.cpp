// The documents column without a view: the kind of a finished search, its report once per query, the column's
// title, the document window's reset, pull to refresh and the end of selection mode on a filter change.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/LibrarySearchReport.h"
#include "Quillar/library/screen/models/LibraryDocumentListColumnModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

using Kind = QuillarAnalytics::LibrarySearchKind;

RemoteDocument tagged(std::string id, std::vector<std::string> tags, std::vector<std::string> keywords = {}) {
    auto d = document(std::move(id));
    d.tags = std::move(tags);
    d.keywords = std::move(keywords);
    return d;
}

struct ColumnWorld : CatalogWorld {
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;
    InstalledRecordingTelemetry telemetry;

    ColumnWorld() {
        ZozuduSession::shared().resetForTesting();
        QuillarAnalytics::resetLibrarySearchForTesting();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
    }
    ~ColumnWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        QuillarAnalytics::resetLibrarySearchForTesting();
    }
    LibraryModel& model() { return *screen->model(); }
    LibraryScreenFlows& flows() { return screen->flows(); }
    std::vector<AnalyticsParameters> searches() const { return telemetry.analytics->events("Search.run"); }
};

TEST(LibrarySearchReport, KindOfAQuery) {
    const std::vector<RemoteDocument> documents{tagged("a", {"Deep Learning"}, {"graph kernels"}),
                                                tagged("b", {"ML"})};
    const struct {
        const char* query;
        Kind kind;
    } cases[] = {
        {"10.1234/abc", Kind::doi},
        {"doi:10.1234/abc", Kind::doi},
        {"DOI:10.1234/abc", Kind::doi},
        {"https://doi.org/10.1038/nphys1170", Kind::doi},
        {"http://dx.doi.org/10.123456789/x(1)", Kind::doi},
        {"10.12/abc", Kind::text},               // two digits
        {"10.1234567890/abc", Kind::text},       // ten digits
        {"10.1234/", Kind::text},                // nothing after the slash
        {"10.1234/ab cd", Kind::text},           // a space in the suffix
        {"see 10.1234/abc", Kind::text},         // not the whole query
        {"https://example.org/10.1234/abc", Kind::text},
        {"GRAPH KERNELS", Kind::tag},            // a keyword in other letter case
        {"ml", Kind::tag},
        {"deep learning", Kind::tag},
        {"deep", Kind::text},
    };
    for (const auto& c : cases) EXPECT_EQ(LibrarySearchReport::kind(c.query, documents), c.kind) << c.query;
}

TEST(LibrarySearchReport, WordsAndTheirBuckets) {
    const struct {
        const char* query;
        std::int64_t words;
        const char* bucket;
    } cases[] = {
        {"attention", 1, "1"},  {"graph  kernels", 2, "2-3"}, {"a\tb c", 3, "2-3"},
        {"a b c d", 4, "4+"},   {" lead and trail ", 3, "2-3"}, {"", 0, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibrarySearchReport::wordCount(c.query), c.words) << c.query;
        EXPECT_EQ(QuillarAnalytics::wordCountBucket(c.words), c.bucket) << c.query;
    }
}

TEST(LibraryListColumn, AFinishedSearchIsReportedOncePerQuery) {
    ColumnWorld world;
    world.model().setDocuments({tagged("a", {}, {"Transformers"}), tagged("b", {}), tagged("c", {})});

    // The field's presentation is the screen's state: opening and closing it reach the flows from there.
    auto& s = *world.screen;
    s.setIsSearchPresented(true);
    world.model().setSearchQuery("transformers");  // matches by keyword? the hit count is what the list shows now
    const auto hits = QuillarAnalytics::countBucket(static_cast<std::int64_t>(world.model().visibleDocuments()->size()));
    world.flows().reportFinishedSearch();      // submitted
    s.setIsSearchPresented(false);             // then closed: no second report
    ASSERT_EQ(world.searches().size(), 1u);
    EXPECT_EQ(world.searches()[0], (AnalyticsParameters{
                                       {"area", "library_field"}, {"field", "tag"}, {"words", "1"}, {"hits", hits}}));

    world.model().setSearchQuery("graph neural networks");
    s.setIsSearchPresented(true);  // opening reports nothing
    EXPECT_EQ(world.searches().size(), 1u);
    s.setIsSearchPresented(false);
    ASSERT_EQ(world.searches().size(), 2u);
    EXPECT_EQ(world.searches()[1].at("field"), "text");
    EXPECT_EQ(world.searches()[1].at("words"), "2-3");
    EXPECT_EQ(world.searches()[1].at("hits"), "0");

    world.model().setSearchQuery("  \n ");  // blank: nothing pending
    s.setIsSearchPresented(true);
    s.setIsSearchPresented(false);
    world.flows().reportFinishedSearch();
    EXPECT_EQ(world.searches().size(), 2u);

    world.model().setSearchQuery("graph neural networks");  // the same query again after a blank one
    world.flows().reportFinishedSearch();
    EXPECT_EQ(world.searches().size(), 3u);
}

TEST(LibraryListColumn, TitleFollowsSelectionAndFilter) {
    ColumnWorld world;
    auto& m = world.model();
    m.setDocuments({document("a"), document("b")});
    m.setCollections({RemoteCollection{"C1", "Reading group"}});
    const struct {
        const char* what;
        bool selecting;
        std::set<std::string> selected;
        LibraryCollectionFilter filter;
        std::string title;
    } cases[] = {
        {"selecting, none selected", true, {}, LibraryCollectionFilter(),
         L10nCatalog::localizedText("library.org.bulk.select_title")},
        {"selecting, two selected", true, {"a", "b"}, LibraryCollectionFilter(),
         L10nCatalog::formattedText("library.org.bulk.selected_count", {std::int64_t{2}})},
        {"a known collection", false, {}, LibraryCollectionFilter::collection("C1"), "Reading group"},
        {"a collection no longer there", false, {}, LibraryCollectionFilter::collection("gone"),
         L10nCatalog::localizedText("library.section.collections")},
        {"a fixed view", false, {}, LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread),
         LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread).localizedLabel()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.screen->endSelecting();
        m.setCollectionFilter(c.filter);
        if (c.selecting) world.screen->beginSelecting();
        m.setSelectedDocumentIDs(c.selected);
        EXPECT_EQ(world.flows().listTitle(), c.title);
    }
}

TEST(LibraryListColumn, AChangedWindowKeyShowsOnePageAgain) {
    ColumnWorld world;
    auto& window = world.screen->documentWindow();
    const auto grow = [&] {
        const auto key = world.model().documentWindowKey();
        window.grow(key, window.limit(key));
        window.grow(key, window.limit(key));
    };
    grow();
    ASSERT_EQ(window.limit(world.model().documentWindowKey()), 600);
    world.flows().documentWindowKeyMayHaveChanged();  // nothing changed
    EXPECT_EQ(window.limit(world.model().documentWindowKey()), 600);

    world.model().setSortOrder(LibrarySortOrder::addedNewest);
    EXPECT_EQ(window.limit(world.model().documentWindowKey()), 200);
    EXPECT_FALSE(window.key());

    grow();
    world.model().setSearchQuery("x");
    EXPECT_EQ(window.limit(world.model().documentWindowKey()), 200);
}

TEST(LibraryListColumn, FilterOrScopeChangeEndsSelectionMode) {
    ColumnWorld world;
    world.model().setDocuments({document("a")});
    world.screen->beginSelecting(document("a"));
    world.model().setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread));
    EXPECT_FALSE(world.screen->isSelecting());
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());

    world.screen->beginSelecting(document("a"));
    world.model().setScope(LibraryScope::group("7"));
    EXPECT_FALSE(world.screen->isSelecting());
}

TEST(LibraryListColumn, PullToRefreshEndsAtOnceWhenNoRefreshCanRun) {
    ColumnWorld world;
    int ended = 0;
    world.flows().pullToRefresh([&] { ++ended; });  // signed out
    EXPECT_EQ(ended, 1);
    ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
    world.model().setIsSyntheticFixture(true);
    world.flows().pullToRefresh([&] { ++ended; });  // the fixture library
    EXPECT_EQ(ended, 2);
}

// Flows whose catalogue refresh runs until the test ends it.
struct PullFlows final : LibraryScreenFlows {
    std::vector<Done> refreshes;
    void pullToRefresh(Done done) override { refreshes.push_back(std::move(done)); }
};

TEST(LibraryListColumn, PullingPastTheDistanceRefreshesOncePerPull) {
    CatalogWorld world;
    OpenDocumentsSession openDocuments;
    auto flows = std::make_shared<PullFlows>();
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &openDocuments;
    dependencies.flows = flows;
    LibraryScreenModel screen(dependencies);
    LibraryDocumentListColumnModel column;
    column.setScreen(&screen);

    for (double overshoot : {-10.0, -64.0, -64.5, -90.0, -40.0, -80.0}) column.noteListOvershoot(overshoot);
    ASSERT_EQ(flows->refreshes.size(), 1u) << "one drag down and up again is one pull";
    EXPECT_TRUE(column.isRefreshing());
    flows->refreshes[0]();
    EXPECT_FALSE(column.isRefreshing());
    column.noteListOvershoot(-100);  // the same drag, after its refresh ended
    EXPECT_EQ(flows->refreshes.size(), 1u);

    column.noteListOvershoot(0);  // back at the top: the next pull counts
    column.noteListOvershoot(-70);
    EXPECT_EQ(flows->refreshes.size(), 2u);
    column.noteListOvershoot(0);  // a pull while that refresh runs adds none
    column.noteListOvershoot(-70);
    EXPECT_EQ(flows->refreshes.size(), 2u);
    flows->refreshes[1]();
    column.noteListOvershoot(0);
    column.noteListOvershoot(200);  // past the bottom is no pull
    EXPECT_EQ(flows->refreshes.size(), 2u);
}

}  // namespace
}  // namespace quillar::test

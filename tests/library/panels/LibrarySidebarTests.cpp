// The library sidebar: tag colours, the rows of each section, collection rows from the tree, and the actions
// (smart views, the scope switch with its cache fall-back and supersession, tags, collections, pull to refresh).
#include <gtest/gtest.h>

#include <limits>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/panels/models/LibrarySidebarModel.h"
#include "Quillar/library/panels/SidebarTagColor.h"
#include "tests/library/panels/LibrarySidebarTestSupport.h"

namespace quillar::test {
namespace {

using Row = LibrarySidebarRow;

TEST(SidebarTagColor, TheHashWrapsAndTheMagnitudePicksThePaletteEntry) {
    EXPECT_EQ(sidebarTagHash(0, "a"), 97);
    EXPECT_EQ(sidebarTagHash(0, "ab"), 3105);
    EXPECT_EQ(sidebarTagHash(0, "abcdefghijklmn"), -5123855772550266649);
    struct Case {
        const char* tag;
        SidebarTagColor color;
    };
    for (const auto& c : {Case{"a", SidebarTagColor::mint}, Case{"ab", SidebarTagColor::purple},
                          Case{"abcdefghijklmn", SidebarTagColor::indigo}})
        EXPECT_EQ(sidebarTagColor(c.tag), c.color) << c.tag;
    // −2^63 has no 64-bit absolute value: its magnitude 2^63 ends in 8.
    EXPECT_EQ(sidebarTagColorOfHash(std::numeric_limits<std::int64_t>::min()), SidebarTagColor::cyan);
    EXPECT_EQ(sidebarTagColorOfHash(std::numeric_limits<std::int64_t>::max()), SidebarTagColor::mint);
    EXPECT_EQ(sidebarTagColorName(SidebarTagColor::cyan), "cyan");
    // Multi-byte text hashes its UTF-8 bytes.
    EXPECT_EQ(sidebarTagHash(0, "é"), 0xC3 * 31 + 0xA9);
}

RemoteDocument tagged(std::string id, std::vector<std::string> tags) {
    auto d = document(std::move(id));
    d.tags = std::move(tags);
    return d;
}

std::vector<Row> rowsOf(const std::vector<Row>& rows, Row::Kind kind) {
    std::vector<Row> matching;
    for (const auto& row : rows)
        if (row.kind == kind) matching.push_back(row);
    return matching;
}

TEST(LibrarySidebar, SignedInSectionsListSmartViewsLibrariesCollectionsAndAtMostFortyTags) {
    SidebarWorld world(true);
    LibrarySidebarModel sidebar(*world.screen);
    auto& m = world.model();

    // No tags: the empty text and no clear button.
    auto rows = sidebar.rows();
    EXPECT_EQ(rowsOf(rows, Row::Kind::smartView).size(), 10u);
    EXPECT_EQ(rowsOf(rows, Row::Kind::smartView).back().tint, "secondary");  // the trash
    EXPECT_EQ(rowsOf(rows, Row::Kind::tagsEmpty).size(), 1u);
    EXPECT_TRUE(rowsOf(rows, Row::Kind::tagsClear).empty());

    // 41 tags, tag-00 the most frequent: 40 rows, the least frequent left out.
    std::vector<RemoteDocument> documents;
    for (int t = 0; t < 41; ++t) {
        char name[16];
        std::snprintf(name, sizeof name, "tag-%02d", t);
        for (int n = 0; n < 50 - t; ++n) documents.push_back(tagged("d" + std::to_string(t) + "-" + std::to_string(n), {name}));
    }
    m.setDocuments(documents);
    m.setGroups({RemoteGroup{"g1", "Lab", std::string("private"), std::string("owner")}});
    m.setSelectedTags({"tag-03"});
    rows = sidebar.rows();
    const auto tags = rowsOf(rows, Row::Kind::tag);
    ASSERT_EQ(tags.size(), 40u);
    EXPECT_EQ(tags.front().title, "tag-00");
    EXPECT_EQ(tags.front().count, 50);
    EXPECT_EQ(tags.back().title, "tag-39");
    EXPECT_TRUE(tags[3].isSelected);
    EXPECT_EQ(tags[0].tint, std::string(sidebarTagColorName(sidebarTagColor("tag-00"))));
    EXPECT_EQ(rowsOf(rows, Row::Kind::tagsClear).size(), 1u);

    const auto libraries = rowsOf(rows, Row::Kind::library);
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_TRUE(libraries[0].isSelected);
    EXPECT_EQ(libraries[1].id, "group:g1");
    const auto subtitle = L10nCatalog::localizedText("library.role.owner") + " · " +
                          L10nCatalog::localizedText("library.access.private");
    EXPECT_EQ(libraries[1].subtitle, subtitle);
    EXPECT_EQ(libraries[1].accessibilityLabel, "Lab、" + subtitle);

    // Loading disables the library rows and the create button; demo content disables the create button.
    m.setIsLoading(true);
    rows = sidebar.rows();
    EXPECT_FALSE(rowsOf(rows, Row::Kind::library)[0].isEnabled);
    EXPECT_FALSE(rowsOf(rows, Row::Kind::createCollection)[0].isEnabled);
    m.setIsLoading(false);
    m.setIsSyntheticFixture(true);
    rows = sidebar.rows();
    EXPECT_TRUE(rowsOf(rows, Row::Kind::library)[0].isEnabled);
    EXPECT_FALSE(rowsOf(rows, Row::Kind::createCollection)[0].isEnabled);
}

TEST(LibrarySidebar, CollectionRowsComeFromTheTreeEachIdOnceWithDepthAndCount) {
    SidebarWorld world(true);
    LibrarySidebarModel sidebar(*world.screen);
    auto& m = world.model();
    m.setDocuments({document("d1"), document("d2")});
    // A damaged catalogue: "A" appears again as a child of its own child.
    m.setCollections({RemoteCollection{"A", "Alpha", std::nullopt, std::nullopt},
                      RemoteCollection{"B", "Beta", std::string("A"), std::nullopt},
                      RemoteCollection{"C", "Gamma", std::string("B"), std::nullopt},
                      RemoteCollection{"A", "Alpha again", std::string("B"), std::nullopt}});
    m.setDocumentIDsByCollection({{"A", {"d1", "d2", "gone"}}, {"C", {"d2"}}});
    m.setCollectionFilter(LibraryCollectionFilter::collection("C"));

    const auto collections = rowsOf(sidebar.rows(), Row::Kind::collection);
    std::vector<std::string> ids;
    for (const auto& row : collections) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"collection:A", "collection:B", "collection:C"}));
    EXPECT_EQ(collections[0].count, 2);  // "gone" is not a document of the library
    EXPECT_EQ(collections[1].count, 0);  // no membership entry
    EXPECT_EQ(collections[2].depth, 2);
    EXPECT_EQ(collections[2].indent(), 28);
    EXPECT_TRUE(collections[2].isSelected);
    EXPECT_FALSE(collections[0].isSelected);
}

TEST(LibrarySidebar, TappingRowsFiltersClearsTheSelectionAndCountsFirstUsesOnly) {
    SidebarWorld world(true);
    LibrarySidebarModel sidebar(*world.screen);
    auto& m = world.model();
    m.setDocuments({tagged("d1", {"ml"}), tagged("d2", {"ml"})});
    m.setCollections({RemoteCollection{"C", "Reading", std::nullopt, std::nullopt}});
    m.setSelectedDocumentIDs({"d1"});

    // A smart view: the filter, an empty selection, the documents in a compact window.
    EXPECT_TRUE(sidebar.activate("unread"));
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::unread));
    EXPECT_TRUE(m.selectedDocumentIDs().empty());
    EXPECT_EQ(world.flows->count("showDocuments"), 1u);

    // A collection: one usage event, however often the selected row is tapped again.
    m.setSelectedDocumentIDs({"d2"});
    EXPECT_TRUE(sidebar.activate("collection:C"));
    m.setSelectedDocumentIDs({"d2"});
    EXPECT_TRUE(sidebar.activate("collection:C"));
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter::collection("C"));
    EXPECT_TRUE(m.selectedDocumentIDs().empty());
    EXPECT_EQ(world.featureEvents("collection_filter"), 1u);
    EXPECT_EQ(world.flows->count("showDocuments"), 3u);
    const auto event = world.telemetry.analytics->events("Feature.used").front();
    EXPECT_EQ(event.at("surface"), "library");
    EXPECT_FALSE(event.contains("via"));

    // A tag twice: back where it was, one usage event, no navigation, the filter and selection untouched.
    m.setSelectedDocumentIDs({"d1"});
    EXPECT_TRUE(sidebar.activate("tag:ml"));
    EXPECT_EQ(m.selectedTags(), (std::set<std::string>{"ml"}));
    EXPECT_TRUE(sidebar.activate("tag:ml"));
    EXPECT_TRUE(m.selectedTags().empty());
    EXPECT_EQ(world.featureEvents("tag_filter"), 1u);
    EXPECT_EQ(world.flows->count("showDocuments"), 3u);
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter::collection("C"));
    EXPECT_EQ(m.selectedDocumentIDs(), (std::set<std::string>{"d1"}));

    // The clear button empties the whole set; text rows do nothing.
    m.setSelectedTags({"ml", "x"});
    EXPECT_TRUE(sidebar.activate("tagsClear"));
    EXPECT_TRUE(m.selectedTags().empty());
    EXPECT_FALSE(sidebar.activate("smartViews.footer"));
    EXPECT_FALSE(sidebar.activate("no-such-row"));

    // The create button: an empty name, then the prompt; the footer opens the account and the settings.
    world.screen->setNewCollectionName("old");
    EXPECT_TRUE(sidebar.activate("createCollection"));
    EXPECT_TRUE(world.screen->showCreateCollection());
    EXPECT_EQ(world.screen->newCollectionName(), "");
    sidebar.pressFooter("account");
    sidebar.pressFooter("settings");
    EXPECT_TRUE(world.screen->showAccount());
    EXPECT_TRUE(world.screen->showAppSettings());
}

TEST(LibrarySidebar, TheScopeAlreadyShownWithDocumentsFetchesNothing) {
    SidebarWorld world(true);
    auto& m = world.model();
    m.setDocuments({document("d1")});
    m.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::favorites));
    m.setSelectedDocumentIDs({"d1"});
    auto done = world.screen->selectLibraryScope(LibraryScope::personal(), world.provider);
    EXPECT_TRUE(done->isFinished());
    EXPECT_EQ(world.providerCalls("documents"), 0u);
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::favorites));
    EXPECT_EQ(m.selectedDocumentIDs(), (std::set<std::string>{"d1"}));

    // The same scope while empty resets and fetches.
    m.setDocuments({});
    world.provider->documentsAnswer = {document("d9")};
    ASSERT_TRUE(world.finish(world.screen->selectLibraryScope(LibraryScope::personal(), world.provider)));
    EXPECT_EQ(world.providerCalls("documents"), 1u);
    EXPECT_EQ(m.documents().size(), 1u);
    EXPECT_FALSE(m.isSwitchingScope());
}

TEST(LibrarySidebar, AGroupThatBringsNothingShowsOnlyItsOwnStoredCatalogue) {
    SidebarWorld world(true);
    auto& m = world.model();
    m.setDocuments({document("p1")});
    m.setSelectedTags({"kept"});
    m.setGroups({RemoteGroup{"g1", "Lab", std::nullopt, std::nullopt}, RemoteGroup{"g2", "Club", std::nullopt, std::nullopt}});

    // Another scope's cache is left alone.
    LibraryCatalogSnapshot::write(snapshotOf({document("cached")}, "group:g2"), std::string("acct-a"));
    auto switched = world.screen->selectLibraryScope(LibraryScope::group("g1"), world.provider);
    EXPECT_TRUE(m.isSwitchingScope());
    EXPECT_EQ(m.groups().size(), 2u);  // the libraries stay listed during the switch
    EXPECT_EQ(m.selectedTags(), (std::set<std::string>{"kept"}));
    ASSERT_TRUE(world.finish(switched));
    EXPECT_EQ(m.scope(), LibraryScope::group("g1"));
    EXPECT_TRUE(m.documents().empty());
    EXPECT_FALSE(m.isSwitchingScope());

    // The group's own cache is shown.
    ASSERT_TRUE(world.finish(world.screen->selectLibraryScope(LibraryScope::group("g2"), world.provider)));
    ASSERT_EQ(m.documents().size(), 1u);
    EXPECT_EQ(m.documents().front().id, "cached");
    EXPECT_FALSE(m.isSwitchingScope());
}

TEST(LibrarySidebar, ASupersededSwitchNeitherShowsItsCacheNorEndsTheLaterSwitch) {
    SidebarWorld world(true);
    auto& m = world.model();
    m.setDocuments({document("p1")});
    LibraryCatalogSnapshot::write(snapshotOf({document("g1-cached")}, "group:g1"), std::string("acct-a"));
    world.provider->log->hold("documents");

    auto first = world.screen->selectLibraryScope(LibraryScope::group("g1"), world.provider);
    ASSERT_TRUE(world.queue->runUntil([&] { return world.providerCalls("documents") == 1; }));
    auto second = world.screen->selectLibraryScope(LibraryScope::group("g2"), world.provider);
    ASSERT_TRUE(world.finish(first));
    EXPECT_TRUE(m.documents().empty());  // not g1's cache
    EXPECT_TRUE(m.isSwitchingScope());   // still g2's switch
    EXPECT_EQ(m.scope(), LibraryScope::group("g2"));

    world.provider->log->release("documents");
    ASSERT_TRUE(world.finish(second));
    EXPECT_TRUE(m.documents().empty());  // g1's cache does not belong to g2 either
    EXPECT_FALSE(m.isSwitchingScope());
}

TEST(LibrarySidebar, PullToRefreshFetchesOnlyASignedInRealLibrary) {
    SidebarWorld world(true);
    LibrarySidebarModel sidebar(*world.screen);
    world.model().setIsSyntheticFixture(true);
    EXPECT_FALSE(sidebar.canPullToRefresh());
    EXPECT_TRUE(world.screen->refreshFromSidebar()->isFinished());
    EXPECT_EQ(world.providerCalls("documents"), 0u);

    world.model().setIsSyntheticFixture(false);
    EXPECT_TRUE(sidebar.canPullToRefresh());
    sidebar.refresh();
    EXPECT_TRUE(sidebar.isRefreshing());
    ASSERT_TRUE(world.queue->runUntil([&] { return !sidebar.isRefreshing(); }));
    EXPECT_EQ(world.providerCalls("documents"), 1u);

    // The cross-paper place has no pull to refresh.
    sidebar.setPlace(1);
    EXPECT_EQ(world.screen->libraryPlace(), LibraryPlace::crossPaper);
    EXPECT_FALSE(sidebar.canPullToRefresh());
}

TEST(LibrarySidebar, SignedOutPullToRefreshDoesNothing) {
    SidebarWorld world(false);
    EXPECT_TRUE(world.screen->refreshFromSidebar()->isFinished());
    EXPECT_EQ(world.providerCalls("documents"), 0u);
}

}  // namespace
}  // namespace quillar::test

// The reader route and the split view's columns over a real screen: pushes after the sidebar collapse, leaving
// the reader, size-class changes, the remembered sidebar and phantom routes, with the uptime moved by the queue.
#include <gtest/gtest.h>

#include "tests/library/screen/flows/OpeningFlowsTestSupport.h"

namespace quillar::test {
namespace {

using Path = std::vector<LibraryRoute>;
constexpr auto documents = LibraryRoute::documents;
constexpr auto reader = LibraryRoute::reader;

const std::string forcedBack = "columnVisibility · forced back to detailOnly under reader route (depth=2, wanted=all)";
const std::string phantomReveal = "columnVisibility · phantom reader route under column reveal (depth=2, wanted=all)";
const std::string clearing = "phantom reader route · clearing path (depth=2)";

// Pushes the reader from the library and lets the sidebar collapse finish.
void pushReader(FlowsWorld& world) {
    world.flows->pushReaderRoute();
    world.advance(0.3);
}

TEST(LibraryNavigationFlows, PushCollapsesTheSidebarThenAppendsAndLeavingRestoresIt) {
    for (auto remembered : {ColumnVisibility::all, ColumnVisibility::detailOnly}) {
        FlowsWorld world;
        auto& s = *world.screen;
        s.setColumnVisibility(remembered);  // chosen in the library: remembered
        world.flows->pushReaderRoute();
        if (remembered == ColumnVisibility::all) {
            // The sidebar slides away first; the route follows 0.3 s later.
            EXPECT_EQ(s.columnVisibility(), ColumnVisibility::detailOnly);
            EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::animated);
            EXPECT_TRUE(s.isCollapsingSidebarForPush());
            EXPECT_EQ(s.pathCount(), 0);
            world.advance(0.29);
            EXPECT_EQ(s.pathCount(), 0);
            world.advance(0.01);
            EXPECT_EQ(world.host->calls, (std::vector<std::string>{"begin:tap → open paper", "suppressWarmUp",
                                                                    "sidebar collapse started", "routeAppended:2",
                                                                    "navigation push"}));
        } else {
            EXPECT_EQ(world.host->calls, (std::vector<std::string>{"begin:tap → open paper", "suppressWarmUp",
                                                                    "routeAppended:2", "navigation push"}));
        }
        EXPECT_FALSE(s.isCollapsingSidebarForPush());
        EXPECT_EQ(s.path().routes, (Path{documents, reader}));
        EXPECT_EQ(s.readerRouteAppendedAtUptime(), world.uptime->seconds());
        EXPECT_EQ(s.librarySidebarVisibility(), remembered);

        s.popRoute();  // 2 → 1 leaves nothing behind in a regular window
        EXPECT_EQ(s.pathCount(), 0);
        EXPECT_EQ(s.pathAnimation(), NavigationAnimation::none);
        EXPECT_EQ(s.columnVisibility(), remembered);
        if (remembered == ColumnVisibility::all) {
            EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::none);
        }
        EXPECT_FALSE(s.readerRouteAppendedAtUptime());
    }
}

TEST(LibraryNavigationFlows, ARouteAppearingInARegularWindowHidesTheSidebarWithoutAnimation) {
    FlowsWorld world;
    auto& s = *world.screen;
    world.openDocuments.open(openPaper("A"));
    world.openDocuments.expandShelf();
    s.setPath({{documents, reader}});
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::detailOnly);
    EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::none);
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::all);
    s.setPath({});  // leaving collapses the shelf and reads the mirrors again
    EXPECT_FALSE(world.openDocuments.shelfExpanded());
    EXPECT_EQ(s.openDocumentsCount(), 1);
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::all);
}

TEST(LibraryNavigationFlows, TwoOpensDuringTheCollapseAppendOneRoute) {
    FlowsWorld world;
    world.flows->pushReaderRoute();
    world.advance(0.1);
    world.flows->pushReaderRoute();
    world.advance(1);
    EXPECT_EQ(world.screen->path().routes, (Path{documents, reader}));
    EXPECT_EQ(world.host->count("routeAppended:2"), 1);
    EXPECT_EQ(world.host->count("navigation push"), 1);
    EXPECT_EQ(world.host->count("begin:tap → open paper"), 2);
}

TEST(LibraryNavigationFlows, ACollapseThatFindsTheReaderPushedAppendsNothing) {
    FlowsWorld world;
    world.flows->pushReaderRoute();
    world.screen->setPath({{documents, reader}});
    world.advance(0.3);
    EXPECT_EQ(world.screen->pathCount(), 2);
    EXPECT_EQ(world.host->count("routeAppended:2"), 0);
    EXPECT_FALSE(world.screen->isCollapsingSidebarForPush());
}

TEST(LibraryNavigationFlows, CompactWindowsAppendAtOnceOntoTheDocumentsRoute) {
    FlowsWorld world(SizeClass::compact);
    auto& s = *world.screen;
    world.flows->showDocumentsIfCompact();
    EXPECT_EQ(s.path().routes, (Path{documents}));
    world.flows->showDocumentsIfCompact();  // once only
    EXPECT_EQ(s.pathCount(), 1);
    world.flows->pushReaderRoute();
    EXPECT_EQ(s.path().routes, (Path{documents, reader}));
    EXPECT_EQ(world.host->calls.back(), "navigation push");
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::all);

    // Leaving the reader in a compact window keeps the documents list and updates the open-paper mirrors.
    world.openDocuments.open(openPaper("A"));
    world.openDocuments.expandShelf();
    s.popRoute();
    EXPECT_EQ(s.path().routes, (Path{documents}));
    EXPECT_FALSE(world.openDocuments.shelfExpanded());
    EXPECT_EQ(s.openDocumentsCount(), 1);
}

TEST(LibraryNavigationFlows, ShowingDocumentsInARegularOrUnknownWindowDoesNothing) {
    for (auto sizeClass : {std::optional(SizeClass::regular), std::optional<SizeClass>()}) {
        FlowsWorld world(sizeClass);
        world.flows->showDocumentsIfCompact();
        EXPECT_EQ(world.screen->pathCount(), 0);
    }
}

TEST(LibraryNavigationFlows, RevealingTheSidebarOverALiveReaderIsForcedBack) {
    // The workspace appears after the push, or (as the window's view does) while the path change is delivered,
    // with time passing before that delivery ends.
    for (bool appearsWithThePath : {false, true}) {
        FlowsWorld world;
        auto& s = *world.screen;
        QObject::connect(&s, &LibraryScreenModel::pathChanged, &s, [&] {
            if (!appearsWithThePath || !s.showsReader()) return;
            world.flows->readerWorkspaceAppeared();
            world.clock->advance(std::chrono::milliseconds(5));
        });
        pushReader(world);
        if (!appearsWithThePath) world.flows->readerWorkspaceAppeared();
        world.advance(5);
        s.setColumnVisibility(ColumnVisibility::all);
        EXPECT_EQ(s.columnVisibility(), ColumnVisibility::detailOnly) << appearsWithThePath;
        EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::none);
        EXPECT_EQ(s.pathCount(), 2) << appearsWithThePath;
        EXPECT_EQ(FlowsWorld::lines("nav"), (std::vector<std::string>{forcedBack})) << appearsWithThePath;
    }
}

TEST(LibraryNavigationFlows, ARevealOverARouteWhoseReaderNeverAppearedClearsIt) {
    struct Case {
        const char* what;
        double after;
        bool appearedBeforePush;
        bool phantom;
    } cases[] = {
        {"2.0 s without a workspace", 2.0, false, true},
        {"much later", 30, false, true},
        {"workspace only before the push", 2.0, true, true},
        {"1.9 s", 1.9, false, false},
    };
    for (const auto& c : cases) {
        FlowsWorld world;
        auto& s = *world.screen;
        if (c.appearedBeforePush) world.flows->readerWorkspaceAppeared();
        world.advance(1);
        pushReader(world);
        world.advance(c.after);
        EXPECT_EQ(world.flows->isPhantomReaderRoute(), c.phantom) << c.what;
        s.setColumnVisibility(ColumnVisibility::all);
        if (c.phantom) {
            EXPECT_EQ(s.pathCount(), 0) << c.what;
            EXPECT_EQ(s.columnVisibility(), ColumnVisibility::all) << c.what;
            EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::all) << c.what;
            EXPECT_FALSE(s.readerRouteAppendedAtUptime()) << c.what;
            EXPECT_EQ(FlowsWorld::lines("nav"), (std::vector<std::string>{phantomReveal, clearing})) << c.what;
        } else {
            EXPECT_EQ(s.pathCount(), 2) << c.what;
            EXPECT_EQ(FlowsWorld::lines("nav"), (std::vector<std::string>{forcedBack})) << c.what;
        }
    }
}

TEST(LibraryNavigationFlows, OnlyAnEmptyPathOutsideACollapseRemembersTheSidebar) {
    FlowsWorld world;
    auto& s = *world.screen;
    s.setColumnVisibility(ColumnVisibility::automatic);  // anything but hidden is remembered as all
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::all);
    s.setColumnVisibility(ColumnVisibility::detailOnly);
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::detailOnly);

    s.setPath({{documents}});  // depth 1: not remembered
    s.setColumnVisibility(ColumnVisibility::all);
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::detailOnly);
    s.setPath({});

    // While collapsing for a push, nothing is remembered either.
    s.setColumnVisibility(ColumnVisibility::all);
    world.flows->pushReaderRoute();
    s.setColumnVisibility(ColumnVisibility::automatic);
    s.setColumnVisibility(ColumnVisibility::detailOnly);
    EXPECT_EQ(s.librarySidebarVisibility(), ColumnVisibility::all);
}

TEST(LibraryNavigationFlows, SizeClassChangesTable) {
    struct Case {
        const char* what;
        Path path;
        ColumnVisibility remembered;
        SizeClass to;
        Path wantPath;
        ColumnVisibility wantColumns;
    } cases[] = {
        {"into compact, empty path", {}, ColumnVisibility::all, SizeClass::compact, {documents}, ColumnVisibility::all},
        {"back to regular", {documents}, ColumnVisibility::detailOnly, SizeClass::regular, {},
         ColumnVisibility::detailOnly},
        {"regular over a reader", {documents, reader}, ColumnVisibility::all, SizeClass::regular, {documents, reader},
         ColumnVisibility::detailOnly},
        {"compact over a reader", {documents, reader}, ColumnVisibility::all, SizeClass::compact, {documents, reader},
         ColumnVisibility::all},
    };
    for (const auto& c : cases) {
        FlowsWorld world(c.to == SizeClass::compact ? SizeClass::regular : SizeClass::compact);
        auto& s = *world.screen;
        s.setLibrarySidebarVisibility(c.remembered);
        s.setPath({c.path});
        s.setSuppressReaderSidebarLock(true);  // lets the sidebar show over a reader
        s.setColumnVisibility(ColumnVisibility::all);
        s.setSizeClass(c.to);
        EXPECT_EQ(s.path().routes, c.wantPath) << c.what;
        EXPECT_EQ(s.columnVisibility(), c.wantColumns) << c.what;
        if (c.path != c.wantPath) {
            EXPECT_EQ(s.pathAnimation(), NavigationAnimation::none) << c.what;
        }
    }
}

TEST(LibraryNavigationFlows, TheBackGestureShowsTheSidebarAndCancellingHidesItAgain) {
    FlowsWorld world;
    auto& s = *world.screen;
    pushReader(world);
    world.flows->prepareReturnToLibrary();
    EXPECT_TRUE(s.suppressReaderSidebarLock());
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::all);
    EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::animated);
    EXPECT_TRUE(FlowsWorld::lines("nav").empty());  // not forced back while going back

    world.flows->cancelReturnToLibrary();
    EXPECT_FALSE(s.suppressReaderSidebarLock());
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::detailOnly);
    EXPECT_EQ(s.columnVisibilityAnimation(), NavigationAnimation::none);
}

TEST(LibraryNavigationFlows, ReturningToTheReaderPushesWithTheShelfRoute) {
    FlowsWorld world;
    auto& s = *world.screen;
    world.flows->returnToReader();  // no open papers: nothing
    EXPECT_TRUE(world.host->calls.empty());

    world.openDocuments.open(openPaper("A"));
    world.openDocuments.expandShelf();
    s.setColumnVisibility(ColumnVisibility::detailOnly);
    world.flows->returnToReader();
    EXPECT_EQ(s.path().routes, (Path{documents, reader}));
    EXPECT_FALSE(world.openDocuments.shelfExpanded());
    EXPECT_EQ(s.openDocumentsCount(), 1);
    EXPECT_EQ(PendingReaderVia::current(), QuillarAnalytics::ReaderVia::shelf);

    const auto calls = world.host->calls.size();
    world.flows->returnToReader();  // the reader is already there
    EXPECT_EQ(world.host->calls.size(), calls);
}

}  // namespace
}  // namespace quillar::test

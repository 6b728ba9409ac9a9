// The library screen's rules without a view: the toolbar, bulk bar, more and sync menus as ordered descriptors,
// the batch reports, the search field's focus rules and the last-sync date.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/screen/ColumnVisibility.h"
#include "Quillar/library/screen/LibraryBatchReport.h"
#include "Quillar/library/screen/LibraryBulkBarItems.h"
#include "Quillar/library/screen/LibraryMoreMenuItems.h"
#include "Quillar/library/screen/LibraryToolbarItems.h"
#include "Quillar/library/screen/PaperSearchFocus.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {
namespace {

// "id" for shown items, "id!" for shown but disabled ones; dividers as "-".
std::vector<std::string> shape(const LibraryControlList& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (!item.shown) continue;
        if (item.role == LibraryControlDescriptor::Role::divider) {
            out.push_back("-");
            continue;
        }
        out.push_back(item.id + (item.enabled ? "" : "!"));
    }
    return out;
}

const LibraryControlDescriptor& find(const LibraryControlList& items, const std::string& id) {
    for (const auto& item : items)
        if (item.id == id) return item;
    throw std::runtime_error("no item " + id);
}

using Shape = std::vector<std::string>;

TEST(LibraryToolbar, IconSideAndSidebarToggle) {
    EXPECT_EQ(LibraryToolbarItems::toolbarIconSide(1.0), 28);
    EXPECT_EQ(LibraryToolbarItems::toolbarIconSide(1.1), 31);
    EXPECT_EQ(LibraryToolbarItems::toolbarIconSide(0.25), 7);
    EXPECT_EQ(toggleLibraryColumn(toggleLibraryColumn(ColumnVisibility::all)), ColumnVisibility::all);
    EXPECT_EQ(toggleLibraryColumn(ColumnVisibility::all), ColumnVisibility::detailOnly);
    EXPECT_EQ(toggleLibraryColumn(ColumnVisibility::automatic), ColumnVisibility::detailOnly);
}

TEST(LibraryToolbar, LeadingAndTrailingControls) {
    const struct {
        const char* what;
        LibraryToolbarItems::Inputs in;
        Shape leading;
        Shape trailing;
    } cases[] = {
        {"regular, nothing open", {false, false, false, true, 0, 0}, {"sidebarToggle"},
         {"notesSearch", "sortMenu", "moreMenu"}},
        {"compact, papers open, reader pushed", {true, false, false, false, 3, 2}, {"resumeOpenDocuments!"},
         {"notesSearch", "sortMenu", "moreMenu"}},
        {"papers open, one route", {false, false, false, false, 3, 1}, {"sidebarToggle", "resumeOpenDocuments"},
         {"notesSearch", "sortMenu", "moreMenu"}},
        {"selecting", {false, true, false, true, 0, 0}, {"sidebarToggle"}, {"done"}},
        {"selecting while bulk work runs", {false, true, true, true, 0, 0}, {"sidebarToggle"}, {"done!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shape(LibraryToolbarItems::leading(c.in)), c.leading);
        EXPECT_EQ(shape(LibraryToolbarItems::trailing(c.in)), c.trailing);
    }
    const auto resume = find(LibraryToolbarItems::leading({false, false, false, false, 4, 0}), "resumeOpenDocuments");
    EXPECT_EQ(resume.titleArgument, 4);
    EXPECT_EQ(resume.keyAction, "openDocuments");
}

TEST(LibraryToolbar, SortMenuChecksTheCurrentOrder) {
    const auto items = LibraryToolbarItems::sortMenu(
        {LibrarySortOrder::title, LibrarySortOrder::addedNewest, LibrarySortOrder::citationsMost},
        LibrarySortOrder::citationsMost);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].titleKey, "library.sort.title");
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(items[2].checked);
    EXPECT_EQ(items[2].symbol, "checkmark");
}

TEST(LibraryBulkBar, ButtonsFollowTheSelectionAndTheView) {
    using In = LibraryBulkBarItems::Inputs;
    const struct {
        const char* what;
        In in;
        Shape selection;
        Shape actions;
    } cases[] = {
        {"empty selection outside the trash", In{false, false, false, false, 0, 0, false, false, false, true},
         {"selectAll", "clear!"}, {"addToCollection!", "moveToTrash!"}},
        {"three selected, two to download, one local",
         In{false, false, false, false, 3, 2, true, false, false, true}, {"selectAll", "clear"},
         {"downloadSelected", "removeLocalPDFs", "addToCollection", "moveToTrash"}},
        {"in a collection, no collections elsewhere", In{false, false, false, false, 1, 0, false, false, true, false},
         {"selectAll", "clear"}, {"addToCollection!", "removeFromCollection", "moveToTrash"}},
        {"trash without a local copy", In{false, false, false, false, 2, 0, false, true, false, true},
         {"selectAll", "clear"}, {"restore", "removeLocalPDFs!"}},
        {"prefetching", In{false, false, true, false, 3, 2, false, false, false, true}, {"selectAll", "clear"},
         {"downloadSelected!", "addToCollection", "moveToTrash"}},
        {"bulk work runs", In{true, false, false, false, 3, 2, true, false, true, true}, {"selectAll!", "clear!"},
         {"downloadSelected!", "removeLocalPDFs!", "addToCollection!", "removeFromCollection!", "moveToTrash!"}},
        {"demo library, nothing visible", In{false, true, false, true, 1, 1, false, false, false, true},
         {"selectAll!", "clear"}, {"downloadSelected!", "addToCollection!", "moveToTrash!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shape(LibraryBulkBarItems::selectionButtons(c.in)), c.selection);
        EXPECT_EQ(shape(LibraryBulkBarItems::actionButtons(c.in)), c.actions);
    }
    const auto actions = LibraryBulkBarItems::actionButtons(In{false, false, false, false, 3, 2, true, false, false, true});
    EXPECT_EQ(find(actions, "downloadSelected").titleArgument, 2);
    EXPECT_EQ(find(actions, "removeLocalPDFs").role, LibraryControlDescriptor::Role::destructive);
    EXPECT_EQ(find(actions, "moveToTrash").role, LibraryControlDescriptor::Role::destructive);
}

TEST(LibraryMoreMenu, ItemsAndTheirRules) {
    using In = LibraryMoreMenuItems::Inputs;
    const struct {
        const char* what;
        In in;
        Shape items;
    } cases[] = {
        {"desktop", In{true, false, false, false, false, false, false, true},
         {"figures", "sections", "paperCards", "-", "select", "-", "addPDF", "openLocalPDF", "archiveExport", "-",
          "themes", "-"}},
        {"not desktop, no paper cards", In{false, false, false, false, false, false, false, false},
         {"select", "-", "addPDF", "openLocalPDF", "archiveExport", "figures", "sections", "-", "themes", "-"}},
        {"demo library", In{true, true, false, false, false, false, false, false},
         {"figures!", "sections!", "-", "select!", "-", "addPDF!", "openLocalPDF", "archiveExport!", "-", "themes",
          "-"}},
        {"uploading, empty library", In{true, false, false, false, true, true, true, false},
         {"figures!", "sections!", "-", "select!", "-", "addPDF!", "openLocalPDF", "archiveExport!", "-", "themes",
          "-"}},
        {"switching scope", In{true, false, false, true, false, false, false, false},
         {"figures", "sections", "-", "select!", "-", "addPDF", "openLocalPDF", "archiveExport", "-", "themes",
          "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shape(LibraryMoreMenuItems::moreMenu(c.in)), c.items);
    }
}

TEST(LibraryMoreMenu, SyncSubmenu) {
    using In = LibraryMoreMenuItems::SyncInputs;
    EXPECT_FALSE(LibraryMoreMenuItems::syncMenu(In{}).enabled);
    EXPECT_TRUE(LibraryMoreMenuItems::syncMenu(In{true}).enabled);

    const struct {
        const char* what;
        In in;
        Shape items;
        const char* prefetchKey;
    } cases[] = {
        {"never synced, nothing to prefetch", In{true, false, false, std::nullopt, "Idle", 0, false},
         {"status!", "-", "syncNow", "prefetch!", "-", "syncDetails"}, "library.prefetch.action"},
        {"synced, five to fetch, watch folder", In{true, false, false, "5 May", "Idle", 5, true},
         {"lastSync!", "status!", "-", "syncNow", "prefetch", "-", "syncDetails", "-", "watchFolderNotice!"},
         "library.prefetch.action_count"},
        {"busy", In{true, false, true, std::nullopt, "Loading", 5, false},
         {"status!", "-", "syncNow!", "prefetch!", "-", "syncDetails"}, "library.prefetch.action_count"},
        {"demo library", In{true, true, false, std::nullopt, "", 5, false},
         {"status!", "-", "syncNow!", "prefetch!", "-", "syncDetails"}, "library.prefetch.action_count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto items = LibraryMoreMenuItems::syncMenuItems(c.in);
        EXPECT_EQ(shape(items), c.items);
        EXPECT_EQ(find(items, "prefetch").titleKey, c.prefetchKey);
        EXPECT_EQ(find(items, "status").text, c.in.statusText);
    }
    const auto synced = LibraryMoreMenuItems::syncMenuItems(In{true, false, false, "5 May", "", 5, false});
    EXPECT_EQ(find(synced, "lastSync").text, L10nCatalog::localizedText("library.last_sync") + ": 5 May");
    EXPECT_EQ(find(synced, "prefetch").titleArgument, 5);
}

TEST(LibraryMoreMenu, LastSyncDateFollowsTheInterfaceLanguage) {
    setenv("TZ", "UTC", 1);
    const TimePoint date(std::chrono::seconds(1715000000));  // 2024-05-06 12:53:20 UTC
    EXPECT_EQ(LibraryMoreMenuItems::lastSyncDateText(date, "en"), "May 6, 2024, 12:53\u202fPM");
    EXPECT_EQ(LibraryMoreMenuItems::lastSyncDateText(date, "de"), "6. Mai 2024, 12:53");
    unsetenv("TZ");
}

TEST(PaperSearchFocus, KeepsFocusAndPresentationInStep) {
    using F = PaperSearchFocus;
    EXPECT_EQ(F::presentedAfterFocusChange(true, std::nullopt), std::nullopt);  // nothing tracked
    EXPECT_EQ(F::presentedAfterFocusChange(true, false), true);
    EXPECT_EQ(F::presentedAfterFocusChange(false, true), false);  // clicking elsewhere
    EXPECT_EQ(F::presentedAfterFocusChange(true, true), std::nullopt);
    EXPECT_EQ(F::focusAfterPresentedChange(true, false), true);
    EXPECT_EQ(F::focusAfterPresentedChange(false, true), false);
    EXPECT_EQ(F::focusAfterPresentedChange(false, false), std::nullopt);
    EXPECT_TRUE(F::focusOnAppear(true));
    EXPECT_FALSE(F::focusOnAppear(false));
    EXPECT_FALSE(F::focusOnAppear(std::nullopt));
}

class RecordingAnalytics final : public AnalyticsService {
public:
    bool started = true;
    bool allowed = true;
    bool isStarted() const override { return started; }
    bool isSendingAllowed() const override { return allowed; }
    AnalyticsParameters sharedDimensions() const override { return {{"platform", "linux"}}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

TEST(LibraryBatchReport, BucketsTheRowsAsHandedOver) {
    using R = LibraryBatchReport;
    std::vector<R::Row> rows(101, R::Row(0));
    rows.push_back(std::nullopt);
    const auto many = R::batchExportParameters(R::Kind::figures, {rows, true}, R::Scope::all);
    EXPECT_EQ(many, (AnalyticsParameters{{"kind", "figures"}, {"scope", "library"}, {"papers", "100+"},
                                         {"items", "0"}, {"empty", "1"}, {"copied", "0"}}));
    const auto few = R::batchExportParameters(R::Kind::sections, {{3, std::nullopt, 4}, false}, R::Scope::collection);
    EXPECT_EQ(few, (AnalyticsParameters{{"kind", "sections"}, {"scope", "batch"}, {"papers", "1-5"},
                                        {"items", "6-20"}, {"empty", "0"}, {"copied", "0"}}));
    EXPECT_EQ(R::batchExportParameters(R::Kind::figures, {{100}, false}, R::Scope::selected).at("items"), "21-100");
    EXPECT_EQ(R::sheetSettings(R::Kind::sections).titleKey, "extract.sections.index.title");
}

TEST(LibraryBatchReport, SendsOnlyWhenAllowedAndRecordsTheFirstExportOnce) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::install(analytics);
    platform::Defaults defaults;
    int milestonesSent = 0;
    bool gate = false;
    QuillarMilestones::setSharedForTesting(std::make_shared<QuillarMilestones>(QuillarMilestones::Dependencies{
        &defaults, [] { return TimePoint(); }, [&] { return gate; },
        [&](QuillarMilestones::Step, const std::string&) { ++milestonesSent; }}));

    analytics->allowed = false;
    LibraryBatchReport::finished(LibraryBatchReport::Kind::figures, {{2}, false}, LibraryBatchReport::Scope::all);
    EXPECT_TRUE(analytics->events.empty());
    gate = true;
    LibraryBatchReport::finished(LibraryBatchReport::Kind::figures, {{2}, false}, LibraryBatchReport::Scope::all);
    analytics->allowed = true;
    LibraryBatchReport::finished(LibraryBatchReport::Kind::sections, {{2}, false}, LibraryBatchReport::Scope::all);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "Export.completed");
    EXPECT_EQ(analytics->events[0].second.at("platform"), "linux");
    EXPECT_EQ(milestonesSent, 1);
    EXPECT_EQ(defaults.stringArrayForKey(QuillarMilestones::milestonesKey), std::vector<std::string>{"first_export"});

    QuillarMilestones::setSharedForTesting(nullptr);
    AnalyticsService::install(nullptr);
}

}  // namespace
}  // namespace quillar

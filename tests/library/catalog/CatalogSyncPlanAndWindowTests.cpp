// Pure rules of the catalogue sync and the document list: scope keys, plans, change checks and the paged window.
#include <gtest/gtest.h>

#include <climits>

#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/sync/CatalogChangeCheck.h"
#include "Quillar/library/catalog/sync/CatalogSyncPlan.h"
#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"
#include "tests/library/catalog/CatalogTestSupport.h"

namespace quillar::test {
namespace {

TEST(LibraryScope, StoredScopeKeys) {
    const struct {
        const char* key;
        std::optional<std::string> group;
    } cases[] = {
        {"group:12345", "12345"}, {"personal", std::nullopt}, {"", std::nullopt}, {"group:a:b", "b"},
        {"group:", std::nullopt},  // not the group called "group"
        {"group::", std::nullopt}, {"groups:9", std::nullopt}, {"personal:9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LibraryScope::fromScopeKey(c.key).groupID(), c.group);
    }
    EXPECT_EQ(LibraryScope::group("42").scopeKey(), "group:42");
    EXPECT_EQ(LibraryScope::personal().scopeKey(), "personal");
}

TEST(CatalogSyncPlan, WhatARunningSyncServes) {
    const auto full = CatalogSyncPlan::fetch(std::nullopt);
    const auto dated = CatalogSyncPlan::fetch(TimePoint(std::chrono::seconds(100)));
    const auto otherDate = CatalogSyncPlan::fetch(TimePoint(std::chrono::seconds(200)));
    EXPECT_TRUE(CatalogSyncPlan::covers(full, full));
    EXPECT_TRUE(CatalogSyncPlan::covers(full, dated));
    EXPECT_TRUE(CatalogSyncPlan::covers(dated, otherDate));
    EXPECT_FALSE(CatalogSyncPlan::covers(dated, full));
    EXPECT_NE(dated, otherDate);
    EXPECT_EQ(full, CatalogSyncPlan{});
}

TEST(CatalogSyncPlan, ChangeChecksThatCallForARefresh) {
    auto trashed = document("trashed-item", "attachment-key");
    const std::vector<RemoteDocument> documents{document("item-1"), trashed};
    const struct {
        const char* what;
        std::int64_t count;
        bool first, second;
        std::set<std::string> keys;
        bool refresh;
    } cases[] = {
        {"nothing found", 0, false, false, {}, false},
        {"a count", 1, false, false, {}, true},
        {"first flag", 0, true, false, {}, true},
        {"second flag", 0, false, true, {}, true},
        {"a document's key", 0, false, false, {"item-1"}, true},
        {"a trashed document's attachment", 0, false, false, {"attachment-key"}, true},
        {"unrelated keys", 0, false, false, {"note-1", "other"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(catalogChangeNeedsRefresh(documents, c.count, c.first, c.second, c.keys), c.refresh);
    }
}

TEST(LibraryDocumentWindow, GrowsAPageAtATimeForOneKey) {
    LibraryDocumentWindow window;
    LibraryDocumentWindow::Key key;
    const int visible = 450;
    auto shown = [&] { return std::min(visible, window.limit(key)); };
    EXPECT_EQ(shown(), 200);
    window.grow(key, shown());  // the row at 150 comes into view
    EXPECT_EQ(shown(), 400);
    window.grow(key, 200);  // a late request for the first page
    EXPECT_EQ(window.limit(key), 400);
    window.grow(key, shown());
    EXPECT_EQ(shown(), 450);
    EXPECT_EQ(window.limit(key), 600);
    window.grow(key, shown());  // not a full slice: nothing more to show
    EXPECT_EQ(window.limit(key), 600);
}

TEST(LibraryDocumentWindow, AnyChangeOfConfigurationStartsWithOnePage) {
    LibraryDocumentWindow window;
    LibraryDocumentWindow::Key key;
    key.tags = {"b", "a"};
    window.grow(key, 200);
    auto sameTagsOtherOrder = key;
    sameTagsOtherOrder.tags = {"a", "b"};
    EXPECT_EQ(window.limit(sameTagsOtherOrder), 400);

    std::vector<LibraryDocumentWindow::Key> changed(5, key);
    changed[0].sort = LibrarySortOrder::yearNewest;
    changed[1].tags.insert("c");
    changed[2].status = LibraryReadingStatus::unread;
    changed[3].query = " ";
    changed[4].scope = LibraryScope::group("7");
    for (const auto& other : changed) EXPECT_EQ(window.limit(other), 200);
    EXPECT_EQ(window.limit(std::nullopt), 200);
    window.reset();
    EXPECT_EQ(window.limit(key), 200);
}

TEST(LibraryDocumentWindow, NeverGrowsPastTheLargestInt) {
    LibraryDocumentWindow window;
    const LibraryDocumentWindow::Key key;
    int limit = window.limit(key);
    for (;;) {
        window.grow(key, limit);
        const int next = window.limit(key);
        if (next == limit) break;
        ASSERT_GT(next, limit) << "the limit wrapped around";
        limit = next;
    }
    EXPECT_GT(limit, INT_MAX - LibraryDocumentWindow::pageSize);
}

}  // namespace
}  // namespace quillar::test

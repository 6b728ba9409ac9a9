// Counting a Zozudu library for the sync details sheet: the paths and query items of the five requests, the split
// of collections, and which failures fail the census.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "Quillar/zozudu/UnavailableZozuduProvider.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduCensus.h"

namespace quillar {
namespace {

class FakeCensusTransport final : public ZozuduCensusTransport {
public:
    std::map<std::string, std::int64_t> totals;  // by "path?name=value&…"
    std::optional<std::vector<bool>> collectionFlags;
    std::set<std::string> requested;

    static std::string key(const std::string& path, const Query& query) {
        std::string k = path + "?";
        for (const auto& [name, value] : query) k += name + "=" + value + "&";
        return k;
    }
    std::int64_t totalResults(const std::string& path, const Query& query, std::stop_token) override {
        const std::string k = key(path, query);
        remember(k);
        auto found = totals.find(k);
        if (found == totals.end()) throw ZozuduAPIError::notImplemented(k);
        return found->second;
    }
    std::vector<bool> deletedFlagsOfAllPages(const std::string& path, const Query& query, std::stop_token) override {
        remember(key(path, query));
        if (!collectionFlags) throw ZozuduAPIError::notImplemented(path);
        return *collectionFlags;
    }

private:
    void remember(const std::string& k) {
        std::lock_guard lock(mutex_);
        requested.insert(k);
    }
    std::mutex mutex_;
};

TEST(ZozuduCensus, CountsTheGroupOrPersonalLibraryAndToleratesAllButTheTopCount) {
    FakeCensusTransport transport;
    const std::string group = "/groups/42";
    transport.totals = {{group + "/items/top?format=json&limit=1&", 120},
                        {group + "/items/top?format=json&limit=1&itemType=note&", 15},
                        {group + "/items/top?format=json&limit=1&itemType=attachment&", 7},
                        {group + "/items/trash?format=json&limit=1&", 3}};
    transport.collectionFlags = std::vector<bool>{false, true, false, false, true};
    const LibraryCensus census = fetchZozuduCensus(transport, "7", "42", {});
    EXPECT_EQ(census, (LibraryCensus{.topLevelItems = 120,
                                     .standaloneNotes = 15,
                                     .standaloneAttachments = 7,
                                     .collections = 3,
                                     .trashedCollections = 2,
                                     .trashedItems = 3}));
    EXPECT_TRUE(transport.requested.contains(group + "/collections?includeTrashed=1&"));

    // The personal library; the notes count and the collections fail and are left as none.
    FakeCensusTransport personal;
    personal.totals = {{"/users/7/items/top?format=json&limit=1&", 5},
                       {"/users/7/items/top?format=json&limit=1&itemType=attachment&", 1},
                       {"/users/7/items/trash?format=json&limit=1&", 0}};
    const LibraryCensus partial = fetchZozuduCensus(personal, "7", "", {});
    EXPECT_EQ(partial.topLevelItems, 5);
    EXPECT_FALSE(partial.standaloneNotes);
    EXPECT_FALSE(partial.collections);
    EXPECT_FALSE(partial.trashedCollections);
    EXPECT_EQ(partial.trashedItems, 0);

    // Without the top-level count there is no census, after every request was made.
    personal.totals.erase("/users/7/items/top?format=json&limit=1&");
    personal.requested.clear();
    EXPECT_THROW(fetchZozuduCensus(personal, "7", std::nullopt, {}), ZozuduAPIError);
    EXPECT_EQ(personal.requested.size(), 5u);

    // The app's provider without a Zozudu client fails as not available.
    UnavailableZozuduProvider unavailable;
    EXPECT_THROW(unavailable.fetchCensus(std::nullopt, {}), ZozuduAPIError);
}

}  // namespace
}  // namespace quillar

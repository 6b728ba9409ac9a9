// The pending ink ledger over an in-memory standard defaults: its stored form, trimming, clearing and unreadable
// values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/defaults/Defaults.h"
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using Ledger = QuillarCloudPendingInkLedger;
using namespace std::chrono_literals;

// 2001-01-01 00:00:00 UTC plus `seconds`.
TimePoint sinceReference(double seconds) {
    return TimePoint(std::chrono::seconds(978307200)) +
           std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

class QuillarCloudPendingInkLedgerTest : public ::testing::Test {
protected:
    QuillarCloudPendingInkLedgerTest() {
        platform::Defaults::resetSharedForTesting(defaults);
        Ledger::table().resetCacheForTesting();
        observer = defaults->addObserver([this](const std::string& key) { writes.push_back(key); });
    }
    ~QuillarCloudPendingInkLedgerTest() override {
        defaults->removeObserver(observer);
        Ledger::table().resetCacheForTesting();
        platform::Defaults::resetSharedForTesting();
    }
    nlohmann::json stored() const {
        auto data = defaults->dataForKey(Ledger::defaultsKey);
        return data ? nlohmann::json::parse(data->bytes.begin(), data->bytes.end()) : nlohmann::json();
    }
    void storeRaw(const std::string& bytes) {
        defaults->set(Ledger::defaultsKey, platform::PropertyData{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        Ledger::table().resetCacheForTesting();
        writes.clear();
    }

    IsolatedAppFolders folders;  // the diagnostics log of an unreadable value lands here
    std::shared_ptr<platform::Defaults> defaults = std::make_shared<platform::Defaults>();
    std::uint64_t observer = 0;
    std::vector<std::string> writes;
};

TEST_F(QuillarCloudPendingInkLedgerTest, EntriesAreStoredUnderDocumentBarPageWithReferenceDateSeconds) {
    EXPECT_TRUE(Ledger::load().empty());
    EXPECT_TRUE(writes.empty());
    Ledger::markPending({"D|x", "F", 0, sinceReference(60)});
    Ledger::markPending({"D|x", "F", 10, sinceReference(90.5)});
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({
        "D|x|0": {"documentId": "D|x", "fileId": "F", "pageIndex": 0, "updatedAt": 60.0},
        "D|x|10": {"documentId": "D|x", "fileId": "F", "pageIndex": 10, "updatedAt": 90.5}})"));

    Ledger::table().resetCacheForTesting();  // as after a restart
    EXPECT_EQ(Ledger::load().at("D|x|10"), (Ledger::Entry{"D|x", "F", 10, sinceReference(90.5)}));

    Ledger::save({});
    EXPECT_EQ(stored(), nlohmann::json::object());
}

TEST_F(QuillarCloudPendingInkLedgerTest, TrimKeepsTheMostRecentlyUpdated) {
    Ledger::Table table;
    for (int page = 0; page < 4001; ++page)
        table[Ledger::key("D", page)] = {"D", "F", page, sinceReference(1000 + page)};
    table[Ledger::key("D", 17)].updatedAt = sinceReference(1);  // the least recent
    EXPECT_EQ(Ledger::trim(table, 4001), table);
    const auto trimmed = Ledger::trim(table, 4000);
    EXPECT_EQ(trimmed.size(), 4000u);
    EXPECT_FALSE(trimmed.contains("D|17"));
    EXPECT_TRUE(trimmed.contains("D|0"));
    EXPECT_TRUE(writes.empty());  // trimming reads and writes nothing
}

TEST_F(QuillarCloudPendingInkLedgerTest, ClearsWriteOnlyWhenTheyRemoveAnEntry) {
    Ledger::markPending({"D", "F", 4, sinceReference(100)});
    writes.clear();
    Ledger::clear("D", 5);
    Ledger::clearIfNotNewer("D", 4, sinceReference(99.999));  // a newer change was marked after the upload
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(Ledger::load().contains("D|4"));
    Ledger::clearIfNotNewer("D", 4, sinceReference(100));
    EXPECT_TRUE(Ledger::load().empty());
    Ledger::markPending({"D", "F", 4, sinceReference(100)});
    Ledger::clear("D", 4);
    EXPECT_EQ(stored(), nlohmann::json::object());
}

TEST_F(QuillarCloudPendingInkLedgerTest, AnEntryThatDoesNotDecodeEmptiesTheWholeTable) {
    storeRaw(R"({"D|1": {"documentId": "D", "fileId": "F", "pageIndex": 1, "updatedAt": 5},
                 "D|2": {"documentId": "D", "fileId": "F", "updatedAt": 5}})");
    EXPECT_TRUE(Ledger::load().empty());
    EXPECT_TRUE(writes.empty());
    Ledger::markPending({"D", "F", 3, sinceReference(7)});
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_TRUE(stored().contains("D|3"));
}

}  // namespace
}  // namespace quillar::test

// The ink deletion ledger over an in-memory standard defaults: owed pages, the ten-minute window, what reaches
// the stored values and what never does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/defaults/Defaults.h"
#include "Quillar/ink/storage/CloudKitInkDeletionLedger.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using Ledger = CloudKitInkDeletionLedger;
using namespace std::chrono_literals;

class CloudKitInkDeletionLedgerTest : public ::testing::Test {
protected:
    CloudKitInkDeletionLedgerTest() {
        platform::Defaults::resetSharedForTesting(defaults);
        Ledger::resetCachesForTesting();
        observer = defaults->addObserver([this](const std::string& key) { writes.push_back(key); });
    }
    ~CloudKitInkDeletionLedgerTest() override {
        defaults->removeObserver(observer);
        Ledger::resetCachesForTesting();
        platform::Defaults::resetSharedForTesting();
    }
    nlohmann::json stored(const char* key) const {
        auto data = defaults->dataForKey(key);
        return data ? nlohmann::json::parse(data->bytes.begin(), data->bytes.end()) : nlohmann::json();
    }
    void storeRaw(const char* key, const std::string& bytes) {
        defaults->set(key, platform::PropertyData{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        writes.clear();
    }

    IsolatedAppFolders folders;  // the diagnostics log of an unreadable value lands here
    std::shared_ptr<platform::Defaults> defaults = std::make_shared<platform::Defaults>();
    std::uint64_t observer = 0;
    std::vector<std::string> writes;
    // 2024-01-01 10:00:00 UTC.
    const TimePoint ten = TimePoint(std::chrono::sys_days(std::chrono::year(2024) / 1 / 1).time_since_epoch() + 10h);
};

TEST_F(CloudKitInkDeletionLedgerTest, OwedPagesAreKeptAscendingOnceEachAndTakenWhole) {
    Ledger::addOwedDeletion("F", 7);
    Ledger::addOwedDeletion("F", 3);
    EXPECT_EQ(stored(Ledger::owedKey), nlohmann::json::parse(R"({"F":[3,7]})"));
    writes.clear();
    Ledger::addOwedDeletion("F", 7);  // already owed
    EXPECT_TRUE(writes.empty());
    Ledger::addOwedDeletion("G", 1);
    EXPECT_EQ(Ledger::owedFileIds(), (std::vector<std::string>{"F", "G"}));

    writes.clear();
    EXPECT_TRUE(Ledger::takeOwedDeletions("H").empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(Ledger::takeOwedDeletions("F"), (std::vector<std::int64_t>{3, 7}));
    EXPECT_EQ(stored(Ledger::owedKey), nlohmann::json::parse(R"({"G":[1]})"));

    Ledger::saveOwedDeletions({{"G", {}}, {"K", {2}}});  // an empty list is never stored
    EXPECT_EQ(stored(Ledger::owedKey), nlohmann::json::parse(R"({"K":[2]})"));
}

TEST_F(CloudKitInkDeletionLedgerTest, TheWindowKeepsTheLastTenMinutesInReferenceDateSeconds) {
    Ledger::recordDeletion("F", ten);
    Ledger::recordDeletion("F", ten + 5min);
    Ledger::recordDeletion("F", ten + 10min);  // 10:00:00 is exactly 600 s old: dropped
    EXPECT_EQ(Ledger::deletionWindow().at("F"), (std::vector<TimePoint>{ten + 5min, ten + 10min}));
    EXPECT_EQ(Ledger::recentDeletions("F", ten + 10min), (std::vector<TimePoint>{ten + 5min, ten + 10min}));
    EXPECT_EQ(Ledger::recentDeletions("F", ten + 15min), (std::vector<TimePoint>{ten + 10min}));
    EXPECT_TRUE(Ledger::recentDeletions("G", ten).empty());

    // Seconds since 2001-01-01 00:00:00 UTC, read back after the cache is gone.
    const double tenFive = 725796300;  // 2024-01-01 10:05:00 UTC
    EXPECT_EQ(stored(Ledger::windowKey), nlohmann::json::parse(R"({"F":[725796300.0,725796600.0]})"));
    Ledger::resetCachesForTesting();
    EXPECT_EQ(Ledger::recentDeletions("F", ten + 10min).front(), ten + 5min);
    EXPECT_EQ(stored(Ledger::windowKey)["F"][0].get<double>(), tenFive);
}

TEST_F(CloudKitInkDeletionLedgerTest, TimesFarAheadOfTheClockAreNeitherRecentNorKept) {
    // The clock stepped back: deletions recorded "later" must not hold the paper in the window.
    Ledger::saveDeletionWindow({{"F", {ten + 20min, ten + 5min, ten + 30s}}});
    EXPECT_EQ(Ledger::recentDeletions("F", ten), (std::vector<TimePoint>{ten + 5min, ten + 30s}));
    Ledger::recordDeletion("F", ten);
    EXPECT_EQ(Ledger::deletionWindow().at("F"), (std::vector<TimePoint>{ten + 5min, ten + 30s, ten}));
}

TEST_F(CloudKitInkDeletionLedgerTest, TheWindowKeepsTheFiveHundredPapersWithTheLatestDeletions) {
    Ledger::WindowTable window;
    for (int paper = 0; paper < 501; ++paper)
        window["P" + std::to_string(paper)] = {ten + std::chrono::seconds(paper), ten - 1h};
    window["E"] = {};
    Ledger::saveDeletionWindow(window);
    const auto kept = stored(Ledger::windowKey);
    EXPECT_EQ(kept.size(), 500u);
    EXPECT_FALSE(kept.contains("P0"));
    EXPECT_TRUE(kept.contains("P1"));
    EXPECT_TRUE(kept.contains("P500"));
    EXPECT_FALSE(kept.contains("E"));
}

TEST_F(CloudKitInkDeletionLedgerTest, UnreadableValuesReadAsEmptyUntilTheNextSaveReplacesThem) {
    for (const char* bytes : {"not json", R"({"F":[1,"two"]})", R"([1,2])", R"({"F":3})"}) {
        SCOPED_TRACE(bytes);
        Ledger::resetCachesForTesting();
        storeRaw(Ledger::owedKey, bytes);
        storeRaw(Ledger::windowKey, bytes);
        EXPECT_TRUE(Ledger::owedDeletions().empty());
        EXPECT_TRUE(Ledger::deletionWindow().empty());
        EXPECT_TRUE(writes.empty());
    }
    Ledger::addOwedDeletion("G", 2);
    EXPECT_EQ(stored(Ledger::owedKey), nlohmann::json::parse(R"({"G":[2]})"));
}

}  // namespace
}  // namespace quillar::test

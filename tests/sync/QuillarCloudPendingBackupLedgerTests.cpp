// The owed annotation-backup ledger over an in-memory standard defaults: its stored form, marking and clearing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/defaults/Defaults.h"
#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using Ledger = QuillarCloudPendingBackupLedger;

// 2001-01-01 00:00:00 UTC plus `seconds`.
TimePoint sinceReference(double seconds) {
    return TimePoint(std::chrono::seconds(978307200)) +
           std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

class QuillarCloudPendingBackupLedgerTest : public ::testing::Test {
protected:
    QuillarCloudPendingBackupLedgerTest() {
        platform::Defaults::resetSharedForTesting(defaults);
        Ledger::table().resetCacheForTesting();
        observer = defaults->addObserver([this](const std::string&) { ++writes; });
    }
    ~QuillarCloudPendingBackupLedgerTest() override {
        defaults->removeObserver(observer);
        Ledger::table().resetCacheForTesting();
        platform::Defaults::resetSharedForTesting();
    }
    nlohmann::json stored() const {
        auto data = defaults->dataForKey(Ledger::defaultsKey);
        return data ? nlohmann::json::parse(data->bytes.begin(), data->bytes.end()) : nlohmann::json();
    }

    IsolatedAppFolders folders;
    std::shared_ptr<platform::Defaults> defaults = std::make_shared<platform::Defaults>();
    std::uint64_t observer = 0;
    int writes = 0;
};

TEST_F(QuillarCloudPendingBackupLedgerTest, MarksReplaceAndClearsRespectNewerChanges) {
    Ledger::markPending("", "F", sinceReference(1));
    EXPECT_EQ(writes, 0) << "an empty document id is not recorded";

    Ledger::markPending("AB/CD", "F", sinceReference(60));
    EXPECT_EQ(stored(), nlohmann::json::parse(R"({"AB/CD":{"fileId":"F","updatedAt":60}})"));
    Ledger::markPending("AB/CD", "F", sinceReference(30));
    EXPECT_EQ(Ledger::load().at("AB/CD").updatedAt, sinceReference(30)) << "an older mark replaces a newer one";

    const int before = writes;
    Ledger::clearIfNotNewer("AB/CD", sinceReference(29.999));
    EXPECT_TRUE(Ledger::load().contains("AB/CD")) << "a change newer than the upload stays owed";
    Ledger::clear("nothing-here");
    EXPECT_EQ(writes, before) << "nothing rewritten";
    Ledger::clearIfNotNewer("AB/CD", sinceReference(30));
    EXPECT_TRUE(Ledger::load().empty());
    EXPECT_EQ(stored(), nlohmann::json::object());

    Ledger::markPending("K", "G", sinceReference(5));
    Ledger::clear("K");
    EXPECT_TRUE(Ledger::load().empty());
}

}  // namespace
}  // namespace quillar::test

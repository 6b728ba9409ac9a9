// The history log mirrors a sidecar's history newest first and publishes the pages with a previous generation only
// when they change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariantMap>

#include "Quillar/ink/models/InkHistoryLog.h"
#include "tests/ink/storage/SidecarFixtures.h"
#include "tests/support/SignalCounter.h"

namespace quillar {
namespace {

using sidecarfixture::at;

InkHistoryEntry entry(std::string id, std::int64_t seconds) {
    return {std::move(id), at(seconds), InkHistoryAction::drew, 1, "here"};
}

TEST(InkHistoryLog, ListsNewestFirstAndKeepsTheStoredOrderOfEqualTimes) {
    InkHistoryLog log;
    test::SignalCounter changes(&log, &InkHistoryLog::entriesChanged);
    log.setEntries({entry("a", 10), entry("b", 30), entry("c", 20), entry("d", 30)});
    std::vector<std::string> ids;
    for (const auto& e : log.entries()) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"b", "d", "c", "a"}));

    log.setEntries(log.entries());
    EXPECT_EQ(changes.count(), 2) << "every refresh notifies";
    log.setEntries({});
    EXPECT_TRUE(log.entries().empty());

    log.setEntries({InkHistoryEntry{"x", at(60), InkHistoryAction::restoredPrevious, 7, "iCloud"}});
    const auto shown = log.entriesList().at(0).toMap();
    EXPECT_EQ(shown["action"].toString(), "restoredPrevious");
    EXPECT_EQ(shown["pageIndex"].toLongLong(), 7);
    EXPECT_EQ(shown["actorLabel"].toString(), "iCloud");
    EXPECT_EQ(shown["at"].toDateTime().toSecsSinceEpoch(), 60);
}

TEST(InkHistoryLog, PublishesPreviousGenerationsOnlyWhenTheyChange) {
    InkHistoryLog log;
    test::SignalCounter changes(&log, &InkHistoryLog::pagesWithPreviousGenerationChanged);
    log.setPagesWithPreviousGeneration({});
    EXPECT_EQ(changes.count(), 0);
    log.setPagesWithPreviousGeneration({3, 5});
    log.setPagesWithPreviousGeneration({5, 3});
    EXPECT_EQ(changes.count(), 1);
    log.setPagesWithPreviousGeneration({3});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(log.pagesWithPreviousGenerationList(), (QVariantList{qint64(3)}));
}

}  // namespace
}  // namespace quillar

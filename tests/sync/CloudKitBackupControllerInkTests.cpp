// The backup controller's ink side on a manual main queue with a scripted backup service: the opt-in and its
// notification, debounced work with ink backup off, and the download of newer backed-up pages.
#include <gtest/gtest.h>

#include <set>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;

class ScriptedBackup final : public CloudKitBackupAPI {
public:
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override { return false; }
    bool uploadInkPage(const CloudKitInkPageBackupPayload& payload) override {
        uploads.push_back(payload);
        return true;
    }
    bool removeInkPage(const std::string&, std::int64_t page, bool) override {
        removals.push_back(page);
        return true;
    }
    std::map<std::int64_t, TimePoint> inkPageTimes(const std::string& documentId) override {
        asked.push_back(documentId);
        return times;
    }
    std::optional<RemoteInkPage> downloadInkPage(const std::string&, std::int64_t page) override {
        if (unreadable.contains(page)) return std::nullopt;
        return RemoteInkPage{page, "bytes" + std::to_string(page), times.at(page), std::nullopt, std::nullopt};
    }

    std::map<std::int64_t, TimePoint> times;
    std::set<std::int64_t> unreadable;
    std::vector<std::string> asked;
    std::vector<CloudKitInkPageBackupPayload> uploads;
    std::vector<std::int64_t> removals;
};

class CloudKitBackupControllerInkTest : public ::testing::Test {
protected:
    CloudKitBackupControllerInkTest() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
        controller.resetForTesting();
        controller.setBackup(backup);
        controller.setWorker([](std::function<void()> work) { work(); });
    }
    ~CloudKitBackupControllerInkTest() override {
        controller.resetForTesting();
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    CloudKitBackupController& controller = CloudKitBackupController::shared();
    std::shared_ptr<ScriptedBackup> backup = std::make_shared<ScriptedBackup>();
};

TEST_F(CloudKitBackupControllerInkTest, SwitchingInkBackupOnIsStoredAndAnnouncedOnce) {
    EXPECT_FALSE(controller.inkOptIn());
    int announced = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        CloudKitBackupController::inkOptInEnabledNotification, nullptr, [&](const Notification&) { ++announced; });
    controller.setInkOptIn(true);
    controller.setInkOptIn(true);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(platform::Defaults::standard().boolForKey(CloudKitBackupController::inkOptInKey));
    controller.setInkOptIn(false);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(platform::Defaults::standard().boolForKey(CloudKitBackupController::inkOptInKey));

    platform::Defaults::standard().setBool(CloudKitBackupController::inkOptInKey, true);
    controller.resetForTesting();  // as at the next launch
    EXPECT_TRUE(controller.inkOptIn());
}

TEST_F(CloudKitBackupControllerInkTest, WithInkBackupOffDueWorkOnlyDropsThePayload) {
    const auto key = CloudKitBackupController::inkWorkKey("D", 4);
    EXPECT_EQ(key, "ink-D-4");
    controller.pendingInkPayloads()[key] = CloudKitInkPageBackupPayload{.documentId = "D", .pageIndex = 4};
    controller.debounceTasks()[key] = CloudKitBackupController::uploadPendingInkLater(&controller, key);
    controller.debounceTasks()["ink-D-5"] = CloudKitBackupController::removeInkPageLater(&controller, "D", 5, true);
    queue->advance(2s);
    EXPECT_TRUE(controller.pendingInkPayloads().empty());
    EXPECT_TRUE(controller.debounceTasks().empty());
    EXPECT_TRUE(backup->uploads.empty());
    EXPECT_TRUE(backup->removals.empty());
}

TEST_F(CloudKitBackupControllerInkTest, OnlyPagesMoreThanASecondNewerAreDownloaded) {
    const TimePoint local = TimePoint(1000s);
    backup->times = {{1, local + 1s}, {2, local + 1001ms}, {3, local - 1h}, {4, local + 1h}, {5, local + 1h}};
    backup->unreadable = {5};
    std::optional<std::vector<RemoteInkPage>> pages;
    controller.downloadNewerInkPages("D", "F", {{1, local}, {2, local}, {4, local}},
                                     [&](std::vector<RemoteInkPage> got) { pages = std::move(got); });
    EXPECT_FALSE(pages);  // delivered on the main queue
    queue->runPending();
    ASSERT_TRUE(pages);
    std::vector<std::int64_t> downloaded;
    for (const auto& page : *pages) downloaded.push_back(page.pageIndex);
    EXPECT_EQ(downloaded, (std::vector<std::int64_t>{2, 3, 4}));  // 3 is unknown locally; 5 could not be read

    pages.reset();
    controller.downloadNewerInkPages(" \n", "F", {}, [&](std::vector<RemoteInkPage> got) { pages = std::move(got); });
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->empty());
    EXPECT_EQ(backup->asked, (std::vector<std::string>{"D"}));
}

}  // namespace
}  // namespace quillar::test

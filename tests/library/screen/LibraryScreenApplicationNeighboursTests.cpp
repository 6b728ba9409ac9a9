// The library screen's application neighbours answer from the watch folder, the backup and onboarding, and the
// screen QML makes uses them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/library/screen/models/LibraryScreenApplicationNeighbours.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/sync/CloudKitBackupAPI.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

struct CountingBackup final : CloudKitBackupAPI {
    int looks = 0;
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override {
        ++looks;
        return false;
    }
};

TEST(LibraryScreenApplicationNeighbours, AnswerFromTheWatchFolderAndBackup) {
    test::IsolatedAppFolders folders;
    WatchFolderStore watchFolder;
    auto backup = std::make_shared<CountingBackup>();
    auto& controller = CloudKitBackupController::shared();
    controller.setBackup(backup);
    LibraryScreenApplicationNeighbours neighbours({.watchFolder = &watchFolder});

    EXPECT_FALSE(neighbours.watchFolderConfigured());
    const auto inbox = folders.root() / "Inbox PDFs";
    std::filesystem::create_directories(inbox);
    watchFolder.setFolder(inbox.string());
    EXPECT_TRUE(neighbours.watchFolderConfigured());
    watchFolder.clear();
    EXPECT_FALSE(neighbours.watchFolderConfigured());

    bool finished = false;
    neighbours.refreshBackupStatus([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(backup->looks, 1);
    EXPECT_FALSE(controller.isCheckingForRestore());
    controller.resetForTesting();
}

TEST(LibraryScreenApplicationNeighbours, OnboardingFollowUpsAreTakenOnce) {
    test::IsolatedAppFolders folders;
    auto& onboarding = OnboardingStore::shared();
    LibraryScreenApplicationNeighbours neighbours;
    onboarding.setSignInFailureAtWelcome(QuillarAnalytics::FailureReason::network);
    onboarding.setOpensSampleAfterWelcome(true);
    EXPECT_EQ(neighbours.takeSignInFailureAtWelcome(), QuillarAnalytics::FailureReason::network);
    EXPECT_TRUE(neighbours.takeOpensSampleAfterWelcome());
    EXPECT_FALSE(neighbours.takeSignInFailureAtWelcome());
    EXPECT_FALSE(neighbours.takeOpensSampleAfterWelcome());
    EXPECT_FALSE(onboarding.signInFailureAtWelcome());
}

TEST(LibraryScreenApplicationNeighbours, TheScreenQmlMakesUsesThem) {
    test::IsolatedAppFolders folders;
    LibraryScreenModel made;
    EXPECT_TRUE(dynamic_cast<LibraryScreenApplicationNeighbours*>(&made.neighbours()));
    LibraryScreenModel assembled(LibraryScreenModel::Dependencies{});  // tests and callers that give none stay inert
    EXPECT_FALSE(dynamic_cast<LibraryScreenApplicationNeighbours*>(&assembled.neighbours()));
}

}  // namespace
}  // namespace quillar

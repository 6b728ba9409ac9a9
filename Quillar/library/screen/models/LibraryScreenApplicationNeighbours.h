#pragma once
// The library screen's neighbours as the application has them today: the backup's restore check, whether a watch
// folder is chosen, and onboarding's follow-ups. Everything not built yet keeps the inert default.
#include "Quillar/library/screen/models/LibraryScreenNeighbours.h"

namespace quillar {

class CloudKitBackupController;
class OnboardingStore;
class WatchFolderStore;

class LibraryScreenApplicationNeighbours : public LibraryScreenNeighbours {
public:
    struct Services {
        WatchFolderStore* watchFolder = nullptr;     // the shared ones when none
        CloudKitBackupController* backup = nullptr;
        OnboardingStore* onboarding = nullptr;
    };
    LibraryScreenApplicationNeighbours();
    explicit LibraryScreenApplicationNeighbours(Services services);

    // Looks for a backup to restore from; finishes when the look has ended.
    void refreshBackupStatus(Done done) override;
    bool watchFolderConfigured() override;
    std::optional<QuillarAnalytics::FailureReason> takeSignInFailureAtWelcome() override;
    bool takeOpensSampleAfterWelcome() override;

private:
    Services services_;
};

}  // namespace quillar

#include "Quillar/library/screen/models/LibraryScreenApplicationNeighbours.h"

#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

LibraryScreenApplicationNeighbours::LibraryScreenApplicationNeighbours()
    : LibraryScreenApplicationNeighbours(Services{}) {}

LibraryScreenApplicationNeighbours::LibraryScreenApplicationNeighbours(Services services) : services_(services) {
    if (!services_.watchFolder) services_.watchFolder = &WatchFolderStore::shared();
    if (!services_.backup) services_.backup = &CloudKitBackupController::shared();
    if (!services_.onboarding) services_.onboarding = &OnboardingStore::shared();
}

void LibraryScreenApplicationNeighbours::refreshBackupStatus(Done done) {
    services_.backup->lookForRestore();
    done();
}

bool LibraryScreenApplicationNeighbours::watchFolderConfigured() { return services_.watchFolder->isConfigured(); }

std::optional<QuillarAnalytics::FailureReason> LibraryScreenApplicationNeighbours::takeSignInFailureAtWelcome() {
    return services_.onboarding->takeSignInFailureAtWelcome();
}

bool LibraryScreenApplicationNeighbours::takeOpensSampleAfterWelcome() {
    return services_.onboarding->takeOpensSampleAfterWelcome();
}

}  // namespace quillar

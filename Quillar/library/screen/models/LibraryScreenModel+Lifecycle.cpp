// The library screen's appearance, start-up, scene and session handlers, the restore check and the change check.
#include <atomic>
#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/help/models/WhatsNewPresenter.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/screen/models/LibraryChangeCheck.h"
#include "Quillar/library/catalog/models/LibraryModel+SampleLibrary.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/telemetry/CrashReporting.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

constexpr const char* inProgressAnalysisKey = "quillar.analysis.inProgressFileId";

// Once per process, however often the screen is built again.
std::atomic<bool> warmUpStarted{false};
std::atomic<bool> handwritingRunStarted{false};

// Calls `next` on the main queue when `task` has finished, while the screen lives.
void then(const std::shared_ptr<TaskCompletion>& task, QPointer<LibraryScreenModel> screen,
          std::function<void(LibraryScreenModel&)> next) {
    task->whenFinished([screen, next = std::move(next)](std::exception_ptr) {
        if (screen) next(*screen);
    });
}

// A completion for a neighbour's callback.
std::pair<std::shared_ptr<TaskCompletion>, std::function<void()>> completionPair() {
    auto task = TaskCompletion::make();
    return {task, [task] { task->finishOnMainQueue(); }};
}

// The file id the structure analysis left behind when the application stopped during it; read once and removed.
std::optional<std::string> takeInProgressAnalysisFileId() {
    auto& defaults = platform::Defaults::standard();
    auto id = defaults.stringForKey(inProgressAnalysisKey);
    defaults.remove(inProgressAnalysisKey);
    return id;
}

}  // namespace

void LibraryScreenModel::resetProcessFlagsForTesting() {
    warmUpStarted = false;
    handwritingRunStarted = false;
}

void LibraryScreenModel::suppressReaderWarmUp() { warmUpStarted = true; }

void LibraryScreenModel::handleAppear() {
    std::thread([neighbours = neighbours_] { neighbours->indexStructure(); }).detach();
    if (!handwritingRunStarted && neighbours_->handwritingIndexerAvailable() && Preferences::handwritingSearchEnabled()) {
        handwritingRunStarted = true;
        std::thread([neighbours = neighbours_] { neighbours->runHandwritingIndexer(); }).detach();
    }
    // The marker goes in any case; the offer to report shows only with crash reporting on and the PDF there.
    // An id that is no safe file name has no stored PDF.
    if (auto fileID = takeInProgressAnalysisFileId()) {
        const auto pdf = PDFFileStore::pdfURL(*fileID);
        std::error_code error;
        if (CrashReporting::isRunning() && pdf && std::filesystem::exists(*pdf, error))
            assign(interruptedAnalysisFileId_, fileID, &LibraryScreenModel::interruptedAnalysisFileIdChanged);
    }
    QuillarAnalytics::trackScreenViewed("library");
    refreshOpenDocumentsMirrors();
    // The stranded-annotations banner follows what the sidecars hold now.
    session_->refreshSidecarCounts();
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::startUpTask() {
    auto done = TaskCompletion::make();
    QPointer<LibraryScreenModel> screen(this);
    if (!warmUpStarted.exchange(true))
        MainQueue::shared().postAfter(std::chrono::milliseconds(80), [neighbours = neighbours_] {
            neighbours->warmUpOverlayProvider();
        });
    // Fills the snapshot cache away from the main thread before the model reads it.
    auto [snapshotLoaded, finishSnapshot] = completionPair();
    LibraryCatalogSnapshot::loadActiveInBackground([finishSnapshot](auto) { finishSnapshot(); });

    auto finishStartUp = [done](LibraryScreenModel& s) {
        // Onboarding's follow-ups.
        if (auto reason = s.neighbours_->takeSignInFailureAtWelcome(); reason && !s.session_->isSignedIn()) {
            if (*reason == QuillarAnalytics::FailureReason::network)
                s.setSidebarSignInNotice(SignInFailureNotice::network);
            else if (*reason != QuillarAnalytics::FailureReason::cancelled)
                s.setSidebarSignInNotice(SignInFailureNotice::other);
        }
        if (s.neighbours_->takeOpensSampleAfterWelcome()) s.openSampleAfterWelcome();
        s.flows_->scanWatchFolderIfReady();
        s.flows_->processIncomingPDFs();
        s.handleNotesLink();
        s.neighbours_->startNotesFolderWork(*s.model_);
        done->finish();
    };
    auto afterOrphans = [finishStartUp](LibraryScreenModel& s) {
        auto& m = *s.model_;
        const bool signedIn = s.session_->isSignedIn();
        if (signedIn && (m.documents().empty() || !m.lastSynced()) && !m.isSyntheticFixture()) {
            QPointer<LibraryScreenModel> screen(&s);
            then(s.refreshCatalog(), screen, [finishStartUp, screen](LibraryScreenModel& s) {
                then(s.checkCloudRestore(), screen, finishStartUp);
            });
            return;
        }
        if (signedIn)
            s.checkLibraryChanges(Clock::shared().now());
        else
            LibrarySampleLibrary::showSampleLibraryIfNeeded(m);
        finishStartUp(s);
    };
    then(snapshotLoaded, screen, [afterOrphans](LibraryScreenModel& s) {
        s.model_->loadOfflineCatalogIfEmpty();
        auto [restored, finishRestore] = completionPair();
        s.session_->restoreSession(finishRestore);
        QPointer<LibraryScreenModel> screen(&s);
        then(restored, screen, [afterOrphans, screen](LibraryScreenModel& s) {
            auto [counted, finishCount] = completionPair();
            s.neighbours_->refreshStrandedCounts(finishCount);
            then(counted, screen, [afterOrphans, screen](LibraryScreenModel& s) {
                then(s.checkCloudRestore(), screen, [afterOrphans, screen](LibraryScreenModel& s) {
                    s.neighbours_->syncReadingStates([] {});
                    if (!s.session_->isSignedIn()) return afterOrphans(s);
                    auto [finished, finishOrphans] = completionPair();
                    s.neighbours_->finishOrphanedPDFAdds(s.provider(), finishOrphans);
                    then(finished, screen, afterOrphans);
                });
            });
        });
    });
    return done;
}

void LibraryScreenModel::hintsTask() { flows_->scheduleLibraryHints(); }

void LibraryScreenModel::startAppearanceTasks() {
    startUpTask();
    hintsTask();
}

void LibraryScreenModel::openSampleAfterWelcome() {
    QPointer<LibraryScreenModel> screen(this);
    MainQueue::shared().postAfter(coverCloseDelay, [screen] {
        if (screen) screen->flows_->openSamplePaper();
    });
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::checkCloudRestore() {
    if (didCheckCloudRestore_ || !session_->isSignedIn()) return TaskCompletion::succeeded();
    // Without a stored catalogue the check stays pending and runs again later.
    const auto snapshot = LibraryCatalogSnapshot::loadActive();
    if (!snapshot || snapshot->documents.empty()) return TaskCompletion::succeeded();
    didCheckCloudRestore_ = true;
    neighbours_->checkOwedInkDeletions();
    auto [refreshed, finish] = completionPair();
    neighbours_->refreshBackupStatus(finish);
    return refreshed;
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::checkLibraryChanges(TimePoint now) {
    lastChangeCheck_ = LibraryChangeCheck::run(provider(), now, QPointer<LibraryModel>(model_));
    return lastChangeCheck_;
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::loadCatalogAfterSignIn() {
    const auto snapshot = LibraryCatalogSnapshot::loadActive();
    if (snapshot && !snapshot->documents.empty()) return TaskCompletion::succeeded();
    if (model_->isLoading() || model_->isSyntheticFixture()) return TaskCompletion::succeeded();
    auto done = TaskCompletion::make();
    QPointer<LibraryScreenModel> screen(this);
    then(refreshCatalog(), screen, [screen, done](LibraryScreenModel& s) {
        then(s.checkCloudRestore(), screen, [done](LibraryScreenModel&) { done->finish(); });
    });
    return done;
}

void LibraryScreenModel::setScenePhase(ApplicationState phase) {
    if (scenePhase_ == phase) return;
    const bool first = !scenePhase_;
    scenePhase_ = phase;
    emit scenePhaseChanged();
    if (!first) handleScenePhase(phase);
}

void LibraryScreenModel::noteWindowPhase(bool applicationActive, bool windowShown) {
    setScenePhase(applicationStateOf(applicationActive, windowShown));
}

void LibraryScreenModel::handleScenePhase(ApplicationState phase) {
    switch (phase) {
        case ApplicationState::background:
            neighbours_->flushReadingStateUpload([] {});
            return;
        case ApplicationState::inactive:
            return;
        case ApplicationState::active:
            flows_->scanWatchFolderIfReady();
            if (session_->isSignedIn()) checkLibraryChanges(Clock::shared().now());
            neighbours_->syncReadingStates([] {});
            neighbours_->resumeOwedUploads([] {});
            neighbours_->sweepOwedInk();
            return;
    }
}

void LibraryScreenModel::handleSignInChange(bool signedIn) {
    setSidebarSignInNotice(std::nullopt);
    if (signedIn) {
        flows_->scanWatchFolderIfReady();
        loadCatalogAfterSignIn();
    } else {
        didCheckCloudRestore_ = false;
        resetNavigation();
        assign(isSelecting_, false, &LibraryScreenModel::isSelectingChanged);
        resetScopeToPersonal();
        model_->resetForSignOut();
        LibrarySampleLibrary::showSampleLibraryIfNeeded(*model_);
    }
    neighbours_->refreshStrandedCounts([] {});
}

void LibraryScreenModel::resetScopeToPersonal() {
    // Neither the signed-out library nor another account has the old account's groups: a group scope left over
    // would file local adds and new collections, and fetch catalogues, under a library that is not there. A scope
    // switch still fetching is superseded, so its end neither lays that group's stored catalogue over the library
    // now shown nor clears isSwitchingScope late.
    ++scopeSwitchToken_;
    model_->setIsSwitchingScope(false);
    model_->setScope(LibraryScope::personal());
}

void LibraryScreenModel::handleAccountChange(const std::optional<std::string>& oldID,
                                             const std::optional<std::string>& newID) {
    // A first sign-in is the sign-in handler's.
    if (!oldID || newID == oldID) return;
    resetNavigation();
    assign(isSelecting_, false, &LibraryScreenModel::isSelectingChanged);
    resetScopeToPersonal();
    model_->resetForSignOut();
    neighbours_->refreshStrandedCounts([] {});
    if (session_->isSignedIn()) refreshCatalog();
}

void LibraryScreenModel::handleLoadingChange(bool loading) {
    if (!loading) checkCloudRestore();
}

void LibraryScreenModel::handleWhatsNewAction(std::optional<LibraryScreenFlows::WhatsNewAction> action) {
    if (!action) return;
    whatsNew_->setRequestedAction(std::nullopt);
    flows_->performWhatsNewAction(*action);
}

}  // namespace quillar

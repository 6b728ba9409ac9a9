// The watch-folder run from the library screen: scan for new PDFs, rename them by the paper template, queue them by
// content fingerprint and upload them one at a time, each waiting for its confirmation, with one tally signal per
// batch. The queue keeps names and fingerprints only: each file is read when its upload starts, and a file that
// cannot be read or has changed since the scan is dropped without being recorded, so the next scan offers it again.
#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/records/RawValueEnum.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/library/screen/flows/models/LibraryUploads.h"
#include "Quillar/papers/PaperFilenameTemplate.h"
#include "Quillar/papers/PaperRenameServiceAPI.h"
#include "Quillar/telemetry/WatchFolderScanTally.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

PaperRenameServiceAPI::Settings renameSettings() {
    PaperRenameServiceAPI::Settings settings;
    settings.templateText = Preferences::renameTemplate();
    settings.segments = PaperFilenameTemplate::parseSegments(settings.templateText);
    settings.allowsNetworkLookup = Preferences::renameNetworkLookupEnabled();
    settings.asciiOnly = platform::Defaults::standard().boolForKey(Preferences::Keys::renameASCIIOnly);
    return settings;
}

using Proposals = std::vector<std::pair<std::string, std::string>>;  // current name, proposed name

// Asks the rename service for each file's new name, on a worker (identifying a paper may look it up online).
std::shared_ptr<TaskCompletion> proposeNames(std::shared_ptr<PaperRenameServiceAPI> renamer, fs::path folder,
                                             std::vector<std::string> names, std::shared_ptr<Proposals> proposals) {
    auto done = TaskCompletion::make();
    std::thread([renamer, folder, names, proposals, done, settings = renameSettings()] {
        for (const auto& name : names) {
            const auto started = std::chrono::steady_clock::now();
            const auto outcome = renamer->renameImportedPDF(folder / name, name, settings);
            renamer->recordOutcome(outcome,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            if (outcome.filename && !outcome.unchanged) proposals->emplace_back(name, *outcome.filename);
        }
        done->finishOnMainQueue();
    }).detach();
    return done;
}

bool holdsFingerprint(const std::vector<WatchFolderPendingPDF>& list, const std::string& fingerprint) {
    return std::any_of(list.begin(), list.end(), [&](const auto& pdf) { return pdf.fingerprint == fingerprint; });
}

}  // namespace

void LibraryFlows::scanWatchFolderIfReady() {
    auto* s = screen();
    if (!s) return;
    const auto mode = Preferences::watchFolderMode();
    if (mode != WatchFolderMode::renameOnly && !s->session().isSignedIn()) return;
    if (s->model()->isSyntheticFixture()) return;
    if (!watchFolder().isConfigured()) return;
    if (s->addConfirm() || isProcessingWatchItem_ || s->isUploadingPDF()) return;
    auto run = runWatchFolderScan(mode);  // goes on by itself
}

QCoro::Task<> LibraryFlows::runWatchFolderScan(WatchFolderMode mode) {
    const auto life = lifetime();
    // No bytes are read here in any mode: the upload reads each file when it starts.
    auto scanning = watchFolder().scan(false);
    auto fresh = co_await scanning;
    if (life.expired() || !screen() || fresh.empty()) co_return;

    std::int64_t renamed = 0;
    if (mode != WatchFolderMode::importOnly) {
        std::vector<std::string> before;
        for (const auto& pdf : fresh) before.push_back(pdf.filename);
        auto renaming = renameFreshWatchFiles(std::move(fresh), mode);
        fresh = co_await renaming;
        if (life.expired() || !screen()) co_return;
        for (std::size_t i = 0; i < fresh.size(); ++i)
            if (fresh[i].filename != before[i]) ++renamed;
    }
    if (mode == WatchFolderMode::renameOnly) {
        WatchFolderScanTally::sendScanned({std::int64_t(fresh.size()), renamed, 0, 0, rawValue(mode)});
        co_return;
    }

    std::vector<WatchFolderPendingPDF> added;
    for (auto& pdf : fresh)
        if (!holdsFingerprint(watchQueue_, pdf.fingerprint) && !holdsFingerprint(added, pdf.fingerprint))
            added.push_back(std::move(pdf));
    WatchFolderScanTally::shared().openOrContinue(std::int64_t(added.size()), renamed, rawValue(mode));
    watchQueue_.insert(watchQueue_.end(), added.begin(), added.end());
    auto* s = screen();
    if (!s->addConfirm() && !isProcessingWatchItem_ && !s->isUploadingPDF()) processNextWatchItem();
}

QCoro::Task<std::vector<WatchFolderPendingPDF>> LibraryFlows::renameFreshWatchFiles(
    std::vector<WatchFolderPendingPDF> fresh, WatchFolderMode mode) {
    const auto life = lifetime();
    auto* store = &watchFolder();
    auto renamer = services_.renamer;
    if (!renamer) co_return fresh;
    const auto folder = store->resolveBookmark();
    if (!folder) co_return fresh;

    std::vector<std::string> names;
    for (const auto& pdf : fresh) names.push_back(pdf.filename);
    auto proposals = std::make_shared<Proposals>();
    auto proposing = proposeNames(renamer, *folder, std::move(names), proposals);
    co_await proposing;
    store->stopAccess(*folder);
    if (life.expired()) co_return fresh;

    std::map<std::string, std::string> finalNames;
    for (const auto& [current, proposed] : *proposals)
        if (auto final = store->renameScannedFiles(current, proposed)) finalNames[current] = *final;
    for (auto& pdf : fresh) {
        const auto renamedTo = finalNames.find(pdf.filename);
        if (renamedTo == finalNames.end()) continue;
        store->forgetStatEntries(pdf.filename);
        // A PDF that is also imported counts as handled only once its confirmation is answered: an upload that
        // fails must bring it back. Its new name makes the next rename of it a no-op.
        if (mode == WatchFolderMode::renameOnly) store->recordProcessedContent(pdf.fingerprint);
        pdf.filename = renamedTo->second;
    }
    co_return fresh;
}

// ---- uploading the queue

void LibraryFlows::processNextWatchItem() {
    auto* s = screen();
    if (!s || !s->session().isSignedIn()) return;
    if (isProcessingWatchItem_ || s->addConfirm() || s->isUploadingPDF() || watchQueue_.empty()) return;
    const auto item = watchQueue_.front();  // stays queued until its upload or confirmation ends
    isProcessingWatchItem_ = true;
    const auto upload = beginUpload();
    s->model()->runTransfer([life = lifetime(), this, item, upload](std::stop_token stop) {
        if (life.expired()) return TaskCompletion::succeeded();
        return uploadWatchItem(item, stop, upload);
    });
}

void LibraryFlows::dropWatchItem(const std::string& fingerprint) {
    auto found = std::find_if(watchQueue_.begin(), watchQueue_.end(),
                              [&](const auto& pdf) { return pdf.fingerprint == fingerprint; });
    if (found != watchQueue_.end()) watchQueue_.erase(found);
}

std::shared_ptr<TaskCompletion> LibraryFlows::uploadWatchItem(const WatchFolderPendingPDF& item, std::stop_token stop,
                                                              std::uint64_t upload) {
    auto done = TaskCompletion::make();
    // A dropped item lets the rest of the folder go on; a cancelled one stays queued for the next start.
    auto endWithoutConfirmation = [life = lifetime(), this, upload, done](bool dropped) {
        if (!life.expired()) {
            isProcessingWatchItem_ = false;
            if (dropped && watchQueue_.empty()) WatchFolderScanTally::shared().report();
            endUpload(upload);
            if (dropped) scheduleNextWatchItem();
        }
        done->finish();
    };
    auto* store = &watchFolder();
    const auto folder = store->resolveBookmark();
    if (!folder) {
        dropWatchItem(item.fingerprint);
        endWithoutConfirmation(true);
        return done;
    }
    LibraryUploads::readInBackground(
        fs::path(*folder) / item.filename, true,
        [life = lifetime(), this, store, folder = *folder, item, stop, upload, done,
         endWithoutConfirmation](LibraryUploads::ReadFile read) {
            store->stopAccess(folder);
            if (life.expired() || !screen()) return done->finish();
            if (stop.stop_requested()) return endWithoutConfirmation(false);
            // Unreadable, or not the content that was scanned: dropped unrecorded.
            if (!read.bytes || read.contentFingerprint != item.fingerprint) {
                dropWatchItem(item.fingerprint);
                return endWithoutConfirmation(true);
            }
            addPDF(std::move(*read.bytes), item.filename, QuillarAnalytics::PDFAddVia::watchFolder, std::nullopt, stop,
                   [life, this, item, stop, upload, done, endWithoutConfirmation](
                       std::optional<LibraryModel::PDFAddResult> result, std::exception_ptr failure) {
                       if (life.expired() || !screen()) return done->finish();
                       if (result && !stop.stop_requested()) {
                           // The item stays in processing until its confirmation is answered.
                           screen()->setAddConfirm(
                               AddPDFConfirmPayload{result->first, result->second, item.fingerprint});
                           endUpload(upload);
                           return done->finish();
                       }
                       if (!failure || LibraryUploads::isCancellation(failure)) return endWithoutConfirmation(false);
                       dropWatchItem(item.fingerprint);
                       setUploadFailure(LibraryUploads::trimmedDescription(failure));
                       WatchFolderScanTally::shared().countFailed();
                       endWithoutConfirmation(true);
                   });
        });
    return done;
}

void LibraryFlows::finishWatchConfirmation() {
    auto* s = screen();
    if (!s) return;
    s->setAddConfirm(std::nullopt);
    if (!watchQueue_.empty()) watchQueue_.erase(watchQueue_.begin());
    if (watchQueue_.empty()) WatchFolderScanTally::shared().report();
    isProcessingWatchItem_ = false;
    // The closing cover leaves the screen first.
    scheduleNextWatchItem();
}

void LibraryFlows::scheduleNextWatchItem() {
    // Handed-over files waiting behind the watch item go on too.
    if (nextWatchItem_) nextWatchItem_->cancel();
    nextWatchItem_ = MainQueue::shared().postAfter(nextWatchItemDelay, [life = lifetime(), this] {
        if (life.expired()) return;
        processNextWatchItem();
        processIncomingPDFs();
    });
}

}  // namespace quillar

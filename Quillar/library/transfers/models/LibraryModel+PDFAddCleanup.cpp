// Undoing a PDF add: an item the user threw away, and an add cut short (by a failure, a crash or a quit).
#include <functional>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/library/catalog/sync/CatalogSyncSource.h"
#include "Quillar/sync/OwedAddDiscardStore.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"
#include "Quillar/sync/webdav/ZozuduWebDAVFiles.h"
#include "Quillar/telemetry/CrashReporting.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

QCoro::Task<> LibraryModel::discardPDFAdd(std::string itemID, std::optional<std::string> groupID,
                                          std::shared_ptr<ZozuduProvider> provider) {
    // Named, not temporaries: the compiler destroys temporaries of a co_await expression twice.
    std::function<bool()> work = [provider, itemID, groupID] {
        provider->libraryAPI()->deleteItem(provider->userID(), itemID, groupID, {});
        return true;
    };
    bool deleted = false;
    try {
        auto deletion = onWorkerThread<bool>(std::move(work));
        co_await deletion;
        deleted = true;
    } catch (...) {
        // The item may still exist: the next catalogue refresh tries again.
        DiagnosticsLog::append("transfer", "discard · failed, owed to the next refresh");
    }
    if (!deleted) {
        OwedAddDiscardStore::record({provider->userID(), itemID, groupID});
        co_return;
    }
    if (auto pending = PendingAddDocumentStore::load(); pending && pending->id == itemID)
        PendingAddDocumentStore::save(std::nullopt);
}

void LibraryModel::retryOwedAddDiscards(const CatalogSyncSource& source, std::stop_token stop) {
    const auto user = source.userID();
    for (const auto& owed : OwedAddDiscardStore::load()) {
        if (owed.userID != user) continue;
        if (stop.stop_requested()) return;
        try {
            source.libraryAPI()->deleteItem(user, owed.id, owed.groupID, stop);
        } catch (...) {
            continue;  // still owed
        }
        OwedAddDiscardStore::forget(owed);
    }
}

QCoro::Task<> LibraryModel::cleanUpOrphanedPDFAdd(std::shared_ptr<ZozuduProvider> provider, bool failureTrigger) {
    const auto job = PendingAddDocumentStore::load();
    if (!job) co_return;
    const std::string trigger = failureTrigger ? "failure" : "launch";
    if (!failureTrigger)
        CrashReporting::captureWarning("pdf-add.orphan-at-launch", {{"library", job->groupID ? "group" : "personal"}});

    if (job->attachmentKey && job->stage && isWebDAV(*job->stage)) {
        if (auto account = webDAVFileSync_->makeAccount(provider->userID())) {
            std::function<bool()> work = [client = account->client, key = *job->attachmentKey] {
                if (!client) throw WebDAVNotConfigured();
                ZozuduWebDAVFiles files{client, ZozuduWebDAVFiles::defaultWorkDirectory(), 60};
                files.deleteFiles(key);
                return true;
            };
            try {
                auto removal = onWorkerThread<bool>(std::move(work));
                co_await removal;
            } catch (...) {
                const auto reason = QuillarAnalytics::syncFailureReason(std::current_exception());
                DiagnosticsLog::append("webdav", "cleanup · files left to Zozudu's orphan purge (" +
                                                     QuillarAnalytics::rawValue(reason) + ")");
            }
        }
    }

    bool deleted = false;
    std::function<bool()> work = [provider, job] {
        provider->libraryAPI()->deleteItem(provider->userID(), job->id, job->groupID, {});
        return true;
    };
    try {
        auto deletion = onWorkerThread<bool>(std::move(work));
        co_await deletion;
        deleted = true;
    } catch (...) {
        // Reported only as the outcome below; the record stays and the next launch tries again.
    }
    if (deleted && PendingAddDocumentStore::load() == job) PendingAddDocumentStore::save(std::nullopt);
    QuillarAnalytics::pdfAddOrphanCleanup(trigger, deleted ? "deleted" : "failed");
}

}  // namespace quillar

#pragma once
// The cloud backup as the screens see it: its alerts (a restore completed, the quota exceeded), whether a restore
// search or a restore runs, and the two answers to an integrity hold (let a breaker's deletions pass, look for a
// copy to recover). At rest until a backup service is installed.
//
// Ink side (CloudKitBackupController+Ink.cpp): whether ink is backed up at all, and the pages handed over by the
// page ink documents, one pending payload and one debounced task per page under its work key
// "ink-<document id>-<page>". Uploads and removals of one page share the key, so the last one queued is the one
// that runs. Main thread; the backup service's calls run on the controller's worker.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/sync/CloudKitBackupAPI.h"
#include "Quillar/sync/CloudKitInkPageBackupPayload.h"
#include "Quillar/sync/RemoteInkPage.h"
// ---- annotation backups: includes
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Quillar/annotations/AnnotationDocumentFile.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/sync/CloudKitAnnotationBackupPayload.h"
#include "Quillar/sync/CloudKitQuotaBlock.h"
// ---- end of annotation backups: includes

class QQmlEngine;
class QJSEngine;

namespace quillar {

class CloudKitBackupController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showRestoreCompleted READ showRestoreCompleted WRITE setShowRestoreCompleted NOTIFY changed)
    Q_PROPERTY(int lastRestoreCount READ lastRestoreCount NOTIFY changed)
    Q_PROPERTY(int lastInkRestoreCount READ lastInkRestoreCount NOTIFY changed)
    Q_PROPERTY(bool showQuotaExceededAlert READ showQuotaExceededAlert WRITE setShowQuotaExceededAlert NOTIFY changed)
    Q_PROPERTY(QString quotaExceededMessage READ quotaExceededMessage NOTIFY changed)
    Q_PROPERTY(bool isCheckingForRestore READ isCheckingForRestore NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool inkOptIn READ inkOptIn WRITE setInkOptIn NOTIFY changed)

public:
    static CloudKitBackupController& shared() { return sharedInstance<CloudKitBackupController>(); }
    static CloudKitBackupController* create(QQmlEngine*, QJSEngine*) {
        return qmlSharedInstance<CloudKitBackupController>();
    }

    void setBackup(std::shared_ptr<CloudKitBackupAPI> backup);

    bool showRestoreCompleted() const { return showRestoreCompleted_; }
    void setShowRestoreCompleted(bool shown);
    int lastRestoreCount() const { return lastRestoreCount_; }
    int lastInkRestoreCount() const { return lastInkRestoreCount_; }
    bool showQuotaExceededAlert() const { return showQuotaExceededAlert_; }
    void setShowQuotaExceededAlert(bool shown);
    QString quotaExceededMessage() const { return quotaExceededMessage_; }
    bool isCheckingForRestore() const { return checkingForRestore_; }
    bool isBusy() const { return busy_; }
    QString statusText() const { return statusText_; }

    // Lets the paper's deletions reach the backup and clears its integrity holds.
    Q_INVOKABLE void resumeAfterBreaker(const QString& fileId);
    Q_INVOKABLE void lookForRestore();

    // What a finished restore or a full quota reports (the backup service, tests, screenshots).
    void reportRestoreCompleted(int documents, int inkPages);
    void reportQuotaExceeded(const QString& message);
    void setCheckingForRestore(bool checking);
    void resetForTesting();

    // ---- ink (CloudKitBackupController+Ink.cpp)

    // Runs the backup service's calls off the main thread (a worker queue in the application, inline in tests).
    using Executor = std::function<void(std::function<void()> work)>;
    using Payloads = std::map<std::string, CloudKitInkPageBackupPayload>;
    using DebounceTasks = std::map<std::string, std::shared_ptr<ScheduledWork>>;

    static constexpr const char* inkOptInKey = "lexomir.cloudkit.inkOptIn";
    static constexpr const char* inkOptInEnabledNotification = "lexomirInkCloudBackupOptInEnabled";
    static constexpr Duration inkUploadDelay = std::chrono::milliseconds(1500);
    static constexpr Duration inkRemovalDelay = std::chrono::milliseconds(800);

    // Off until the user switches it on (the preference); switching it on tells every page ink document.
    bool inkOptIn() const { return inkOptIn_; }
    void setInkOptIn(bool on);
    Payloads& pendingInkPayloads() { return pendingInkPayloads_; }
    DebounceTasks& debounceTasks() { return debounceTasks_; }
    void setWorker(Executor worker);

    // "ink-<document id>-<page>".
    static std::string inkWorkKey(const std::string& documentId, std::int64_t page);
    // After 1.5 s, unless cancelled or the controller is gone: with ink backup on, takes the pending payload under
    // the key and uploads it (an upload that went through clears the page's ledger entry unless a newer change was
    // marked); with it off, only drops the payload. The caller keeps the task in debounceTasks.
    static std::shared_ptr<ScheduledWork> uploadPendingInkLater(QPointer<CloudKitBackupController> controller,
                                                               std::string workKey);
    // After 0.8 s, unless cancelled or the controller is gone: with ink backup on, deletes the page's backup record
    // (the service's mass-deletion guard decides unless `force`).
    static std::shared_ptr<ScheduledWork> removeInkPageLater(QPointer<CloudKitBackupController> controller,
                                                             std::string documentId, std::int64_t page, bool force);
    // The document's backed-up pages more than a second newer than the local date of the page (a page unknown
    // locally is older than any), downloaded; `done` gets them on the main thread (empty for a blank document id or
    // when nothing is newer). Never fails: a page that cannot be fetched is left out.
    void downloadNewerInkPages(std::string documentId, std::string fileId,
                               std::map<std::int64_t, TimePoint> localDates,
                               std::function<void(std::vector<RemoteInkPage>)> done);
    // ---- annotation backups (CloudKitBackupController+Annotations.cpp)
    // Encodes run through their own executor (a thread each unless replaced, in tests).

    const CloudKitQuotaBlock& quotaBlock() const { return quotaBlock_; }
    // The encode task started last; every new one waits for it, so encodes run one after another in the order the
    // papers were written. None before the first.
    const std::shared_ptr<TaskCompletion>& annotationEncodeTask() const { return annotationEncodeTask_; }
    void setAnnotationEncodeTask(std::shared_ptr<TaskCompletion> task) { annotationEncodeTask_ = std::move(task); }
    // The body of an encode task, started at once: once `previous` has finished, encodes the file off the main
    // thread and reads its PDF's meta record, then on the main thread (while the controller exists) records the
    // backup as owed again and, unless the quota block holds, a breaker holds the paper or a newer payload waits,
    // keeps the payload pending under the document id. Gives up silently when the file does not encode. Returns
    // the new task (finished on the main thread).
    static std::shared_ptr<TaskCompletion> encodeAnnotationBackup(QPointer<CloudKitBackupController> controller,
                                                                  std::shared_ptr<TaskCompletion> previous,
                                                                  AnnotationDocumentFile file, std::string fileId,
                                                                  std::string documentId, TimePoint updatedAt,
                                                                  std::int64_t liveAnnotationCount);
    // The payloads waiting for upload, at most one per backup document id.
    const std::map<std::string, CloudKitAnnotationBackupPayload>& pendingAnnotationPayloads() const {
        return pendingPayloads_;
    }
    void setAnnotationEncodeExecutor(Executor executor) { encodeExecutor_ = std::move(executor); }
    void resetAnnotationBackupsForTesting();
    // ---- end of annotation backups

signals:
    void changed();

private:
    friend CloudKitBackupController& sharedInstance<CloudKitBackupController>();
    CloudKitBackupController();
    std::shared_ptr<CloudKitBackupAPI> backup_;
    bool showRestoreCompleted_ = false;
    int lastRestoreCount_ = 0;
    int lastInkRestoreCount_ = 0;
    bool showQuotaExceededAlert_ = false;
    QString quotaExceededMessage_;
    bool checkingForRestore_ = false;
    bool busy_ = false;
    QString statusText_;

    // ink
    void finishDebounce(const std::string& workKey, const std::shared_ptr<ScheduledWork>& task);
    bool inkOptIn_ = false;
    Payloads pendingInkPayloads_;
    DebounceTasks debounceTasks_;
    Executor worker_;
    // ---- annotation backups: state
    CloudKitQuotaBlock quotaBlock_;
    std::shared_ptr<TaskCompletion> annotationEncodeTask_;
    std::map<std::string, CloudKitAnnotationBackupPayload> pendingPayloads_;
    Executor encodeExecutor_;
    // ---- end of annotation backups: state
};

}  // namespace quillar

#pragma once
// The cloud backup as the screens see it: its alerts (a restore completed, the quota exceeded), whether a restore
// search or a restore runs, and the two answers to an integrity hold (let a breaker's deletions pass, look for a
// copy to recover). At rest until a backup service is installed.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/sync/CloudKitBackupAPI.h"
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

    // ---- annotation backups (CloudKitBackupController+Annotations.cpp)
    // Runs an encode off the main thread (a thread of its own unless replaced, in tests).
    using Executor = std::function<void(std::function<void()> work)>;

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
    // ---- annotation backups: state
    CloudKitQuotaBlock quotaBlock_;
    std::shared_ptr<TaskCompletion> annotationEncodeTask_;
    std::map<std::string, CloudKitAnnotationBackupPayload> pendingPayloads_;
    Executor encodeExecutor_;
    // ---- end of annotation backups: state
};

}  // namespace quillar

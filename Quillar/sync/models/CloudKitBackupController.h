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
};

}  // namespace quillar

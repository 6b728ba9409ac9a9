#include "Quillar/sync/models/CloudKitBackupController.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

CloudKitBackupController::CloudKitBackupController()
    : backup_(std::make_shared<NoCloudKitBackup>()),
      inkOptIn_(platform::Defaults::standard().boolForKey(inkOptInKey)) {}

void CloudKitBackupController::setBackup(std::shared_ptr<CloudKitBackupAPI> backup) {
    backup_ = backup ? std::move(backup) : std::make_shared<NoCloudKitBackup>();
}

void CloudKitBackupController::setShowRestoreCompleted(bool shown) {
    if (shown == showRestoreCompleted_) return;
    showRestoreCompleted_ = shown;
    emit changed();
}

void CloudKitBackupController::setShowQuotaExceededAlert(bool shown) {
    if (shown == showQuotaExceededAlert_) return;
    showQuotaExceededAlert_ = shown;
    emit changed();
}

void CloudKitBackupController::resumeAfterBreaker(const QString& fileId) {
    backup_->resumeAfterBreaker(fileId.toStdString());
    QuillarDataProtectionCenter::shared().clear(fileId.toStdString());
    statusText_ = QString::fromStdString(L10nCatalog::localizedText("integrity.hold.cloud_breaker_resumed"));
    emit changed();
}

void CloudKitBackupController::lookForRestore() {
    if (checkingForRestore_) return;
    setCheckingForRestore(true);
    backup_->lookForRestore();
    setCheckingForRestore(false);
}

void CloudKitBackupController::reportRestoreCompleted(int documents, int inkPages) {
    lastRestoreCount_ = documents;
    lastInkRestoreCount_ = inkPages;
    showRestoreCompleted_ = true;
    emit changed();
}

void CloudKitBackupController::reportQuotaExceeded(const QString& message) {
    quotaExceededMessage_ = message;
    showQuotaExceededAlert_ = true;
    emit changed();
}

void CloudKitBackupController::setCheckingForRestore(bool checking) {
    if (checking == checkingForRestore_) return;
    checkingForRestore_ = checking;
    emit changed();
}

void CloudKitBackupController::resetForTesting() {
    backup_ = std::make_shared<NoCloudKitBackup>();
    showRestoreCompleted_ = showQuotaExceededAlert_ = checkingForRestore_ = busy_ = false;
    lastRestoreCount_ = lastInkRestoreCount_ = 0;
    quotaExceededMessage_.clear();
    statusText_.clear();
    for (auto& [key, task] : debounceTasks_) task->cancel();
    debounceTasks_.clear();
    pendingInkPayloads_.clear();
    worker_ = {};
    inkOptIn_ = platform::Defaults::standard().boolForKey(inkOptInKey);
    emit changed();
}

}  // namespace quillar

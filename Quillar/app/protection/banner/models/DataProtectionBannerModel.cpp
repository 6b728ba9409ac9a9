#include "Quillar/app/protection/banner/models/DataProtectionBannerModel.h"

#include <QPointer>

#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

namespace {

QString text(const std::string& key) { return QString::fromStdString(L10nCatalog::localizedText(key)); }

QuillarDataProtectionCenter& center() { return QuillarDataProtectionCenter::shared(); }

}  // namespace

DataProtectionBannerModel::DataProtectionBannerModel(QObject* parent) : QObject(parent) {
    QPointer<DataProtectionBannerModel> self(this);
    observer_ = center().addObserver([self] {
        if (self) emit self->changed();
    });
    connect(&CloudKitBackupController::shared(), &CloudKitBackupController::changed, this,
            &DataProtectionBannerModel::changed);
}

DataProtectionBannerModel::~DataProtectionBannerModel() { center().removeObserver(observer_); }

bool DataProtectionBannerModel::shown() const { return center().bannerHold() && !center().isBannerDismissed(); }

QString DataProtectionBannerModel::title() const { return text("integrity.hold.title"); }

QString DataProtectionBannerModel::reason() const {
    auto hold = center().bannerHold();
    return hold ? QString::fromStdString(hold->localizedReason()) : QString();
}

int DataProtectionBannerModel::holdCount() const { return int(center().holds().size()); }

DataProtectionBannerModel::Action DataProtectionBannerModel::action() const {
    auto hold = center().bannerHold();
    if (!hold) return None;
    switch (hold->kind) {
    case QuillarIntegrityHold::Kind::cloudBreaker: return ConfirmDeletion;
    case QuillarIntegrityHold::Kind::loadFailed:
    case QuillarIntegrityHold::Kind::writeRefused: return Recover;
    default: return None;
    }
}

QString DataProtectionBannerModel::actionTitle() const {
    switch (action()) {
    case ConfirmDeletion: return text("integrity.hold.confirm_deletion");
    case Recover: return text("integrity.hold.recover");
    case None: break;
    }
    return {};
}

bool DataProtectionBannerModel::showsProgress() const {
    const auto& backup = CloudKitBackupController::shared();
    return action() == Recover && (backup.isCheckingForRestore() || backup.isBusy());
}

QString DataProtectionBannerModel::closeLabel() const { return text("common.close"); }

void DataProtectionBannerModel::performAction() {
    auto hold = center().bannerHold();
    if (!hold) return;
    switch (action()) {
    case ConfirmDeletion:
        CloudKitBackupController::shared().resumeAfterBreaker(QString::fromStdString(hold->fileId));
        break;
    case Recover:
        if (!showsProgress()) CloudKitBackupController::shared().lookForRestore();
        break;
    case None: break;
    }
}

void DataProtectionBannerModel::close() { center().setBannerDismissed(true); }

}  // namespace quillar

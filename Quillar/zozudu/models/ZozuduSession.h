#pragma once
// The application's Zozudu session, as the shared interface pieces see it: whether the sync that precedes leaving
// an account is under way. Sheets block their card while it is.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include <optional>

#include "Quillar/zozudu/AccountLeaveSyncState.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ZozuduSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool leavingAccount READ isLeavingAccount NOTIFY leaveSyncChanged)
    Q_PROPERTY(double leaveSyncProgress READ leaveSyncProgress NOTIFY leaveSyncChanged)
    Q_PROPERTY(QString leaveSyncDetail READ leaveSyncDetail NOTIFY leaveSyncChanged)
    Q_PROPERTY(QString leaveSyncTitle READ leaveSyncTitle CONSTANT)

public:
    static ZozuduSession& shared() { return sharedInstance<ZozuduSession>(); }
    static ZozuduSession* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<ZozuduSession>(); }

    const std::optional<AccountLeaveSyncState>& leaveSync() const { return leaveSync_; }
    void setLeaveSync(std::optional<AccountLeaveSyncState> state);

    bool isLeavingAccount() const { return leaveSync_.has_value(); }
    double leaveSyncProgress() const { return leaveSync_ ? leaveSync_->progress : 0; }
    QString leaveSyncDetail() const;
    QString leaveSyncTitle() const;

signals:
    void leaveSyncChanged();

private:
    friend ZozuduSession& sharedInstance<ZozuduSession>();
    ZozuduSession() = default;
    std::optional<AccountLeaveSyncState> leaveSync_;
};

}  // namespace quillar

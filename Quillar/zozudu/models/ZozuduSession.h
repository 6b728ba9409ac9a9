#pragma once
// The application's Zozudu session, as the shared interface pieces see it: whether a user is signed in (once the
// stored credentials have been read at start), and whether the sync that precedes leaving an account is under way.
// Sheets block their card while it is.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include <functional>
#include <memory>
#include <optional>

#include "Quillar/zozudu/AccountLeaveSyncState.h"
#include "Quillar/zozudu/ZozuduTokenStoreAPI.h"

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
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY authStateChanged)
    Q_PROPERTY(bool hasResolvedAuthState READ hasResolvedAuthState NOTIFY authStateChanged)

public:
    static ZozuduSession& shared() { return sharedInstance<ZozuduSession>(); }
    static ZozuduSession* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<ZozuduSession>(); }

    const std::optional<AccountLeaveSyncState>& leaveSync() const { return leaveSync_; }
    void setLeaveSync(std::optional<AccountLeaveSyncState> state);

    bool isLeavingAccount() const { return leaveSync_.has_value(); }
    double leaveSyncProgress() const { return leaveSync_ ? leaveSync_->progress : 0; }
    QString leaveSyncDetail() const;
    QString leaveSyncTitle() const;

    bool isSignedIn() const { return activeAccount_.has_value(); }
    // False until the first restore has decided whether a user is signed in.
    bool hasResolvedAuthState() const { return hasResolvedAuthState_; }
    const std::optional<ZozuduStoredAccount>& activeAccount() const { return activeAccount_; }

    // The credential store restoreSession reads; null puts back the default (nobody signed in).
    void setTokenStore(std::shared_ptr<ZozuduTokenStoreAPI> store);
    // Reads the stored credentials off the main thread, then on the main queue sets isSignedIn and
    // hasResolvedAuthState and calls `done`. An unavailable store (locked keyring) leaves the state unresolved so
    // that a later call (the application does one on each activation) tries again; `done` is still called.
    void restoreSession(std::function<void()> done = {});
    // Sets the sign-in state directly (sign-in and sign-out flows, tests).
    void setSignedIn(std::optional<ZozuduStoredAccount> account);
    void resetForTesting();

signals:
    void leaveSyncChanged();
    void authStateChanged();

private:
    friend ZozuduSession& sharedInstance<ZozuduSession>();
    ZozuduSession() = default;
    void applyLookup(const ZozuduTokenLookup& lookup);

    std::optional<AccountLeaveSyncState> leaveSync_;
    std::shared_ptr<ZozuduTokenStoreAPI> tokenStore_;
    std::optional<ZozuduStoredAccount> activeAccount_;
    bool hasResolvedAuthState_ = false;
};

}  // namespace quillar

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
#include <QVariantList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduAccountRecord.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ZozuduProvider;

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
    // Accounts: the status line, the last account error, the accounts of this device and the active one.
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY accountsChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY accountsChanged)
    Q_PROPERTY(bool hasLastError READ hasLastError NOTIFY accountsChanged)
    Q_PROPERTY(QVariantList accounts READ accountsList NOTIFY accountsChanged)
    Q_PROPERTY(QVariantMap activeAccount READ activeAccountMap NOTIFY accountsChanged)
    // Annotations still owed to Zozudu that cannot be sent the normal way, from the sidecar survey.
    Q_PROPERTY(qint64 strandedAnnotationCount READ strandedAnnotationCount NOTIFY sidecarCountsChanged)
    Q_PROPERTY(qint64 strandedDocumentCount READ strandedDocumentCount NOTIFY sidecarCountsChanged)
    Q_PROPERTY(qint64 orphanedAnnotationCount READ orphanedAnnotationCount NOTIFY sidecarCountsChanged)
    Q_PROPERTY(qint64 orphanedDocumentCount READ orphanedDocumentCount NOTIFY sidecarCountsChanged)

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

    // ---- accounts and their operations
    // The account operations, installed by the Zozudu client; every call answers through its callback on the main
    // thread. The session has cleared lastError and settled what it decides itself before it calls in.
    class Backend {
    public:
        using Done = std::function<void()>;
        using SignInDone = std::function<void(std::optional<QuillarAnalytics::FailureReason>)>;
        virtual ~Backend() = default;
        virtual void signIn(ZozuduSession& session, QObject* window, const std::string& origin, SignInDone done) = 0;
        virtual void switchAccount(ZozuduSession& session, const std::string& accountID, Done done) = 0;
        virtual void signOut(ZozuduSession& session, const std::string& accountID, bool recordUsage, Done done) = 0;
        virtual void removeAccount(ZozuduSession& session, const std::string& accountID,
                                   std::function<void(bool)> done) = 0;
        // Before another account is added: open annotations are flushed and, signed in, the account is synced.
        virtual void prepareAddAccount(ZozuduSession&, Done done) { done(); }
    };
    // Until a Zozudu client is installed: sign-in is not configured and changes nothing; switching finds no stored
    // credentials; signing out and removing act on this device's state only.
    class UnconfiguredBackend;
    // Null puts back the unconfigured backend.
    void setBackend(std::shared_ptr<Backend> backend);
    Backend& backend();

    const std::string& statusMessage() const { return statusMessage_; }
    void setStatusMessage(std::string message);
    const std::optional<std::string>& lastError() const { return lastError_; }
    void setLastError(std::optional<std::string> error);
    // The accounts in the session's order; a signed-in account missing from the list is listed last.
    std::vector<ZozuduAccountRecord> accounts() const;
    void setAccounts(std::vector<ZozuduAccountRecord> accounts);
    // The signed-in account's record (compared by id).
    std::optional<ZozuduAccountRecord> activeAccountRecord() const;
    // Makes the account the active, signed-in one (none: signed out), keeping the accounts list.
    void setActiveAccountRecord(const std::optional<ZozuduAccountRecord>& account);
    // The provider of the signed-in user: the census source and the catalogue refresh source.
    std::shared_ptr<ZozuduProvider> provider() const;
    void setProvider(std::shared_ptr<ZozuduProvider> provider);

    // The window a sign-in is presented over: the focused window, else the first visible one; none when the
    // application shows no window. A source set for tests answers instead.
    QObject* keyWindow() const;
    using KeyWindowSource = std::function<QObject*()>;
    // Null puts back the application's windows.
    void setKeyWindowSourceForTesting(KeyWindowSource source) { keyWindowSource_ = std::move(source); }

    void signIn(QObject* window, const std::string& origin, Backend::SignInDone done = {});
    void prepareAddAccount(Backend::Done done);
    void switchAccount(const std::string& accountID, Backend::Done done = {});
    void signOut(const std::string& accountID, bool recordUsage, Backend::Done done = {});
    void signOutActiveAccount(Backend::Done done = {});
    // An empty or unsafe id is refused (false): it must never name the accounts folder itself.
    void removeAccount(const std::string& accountID, std::function<void(bool)> done = {});

    QString statusMessageText() const { return QString::fromStdString(statusMessage_); }
    QString lastErrorText() const { return QString::fromStdString(lastError_.value_or("")); }
    bool hasLastError() const { return lastError_.has_value(); }
    QVariantList accountsList() const;
    QVariantMap activeAccountMap() const;
    void resetAccountsForTesting();

    // ---- annotations owed to Zozudu (the sidecar survey)
    // Pending annotations of papers with a document id but no stored PDF, and the number of such papers.
    qint64 strandedAnnotationCount() const { return strandedAnnotationCount_; }
    qint64 strandedDocumentCount() const { return strandedDocumentCount_; }
    // Pending annotations of papers without a document id, and the number of such papers.
    qint64 orphanedAnnotationCount() const { return orphanedAnnotationCount_; }
    qint64 orphanedDocumentCount() const { return orphanedDocumentCount_; }
    // Sets the four counts; sidecarCountsChanged only when one of them changed.
    void setSidecarCounts(qint64 strandedAnnotations, qint64 strandedDocuments, qint64 orphanedAnnotations,
                          qint64 orphanedDocuments);
    // Surveys the account's sidecars on a worker, then publishes the counts on the main queue and calls `done`.
    void refreshSidecarCounts(std::function<void()> done = {});

signals:
    void leaveSyncChanged();
    void authStateChanged();
    void accountsChanged();
    void sidecarCountsChanged();

private:
    friend ZozuduSession& sharedInstance<ZozuduSession>();
    ZozuduSession() = default;
    void applyLookup(const ZozuduTokenLookup& lookup);

    std::optional<AccountLeaveSyncState> leaveSync_;
    std::shared_ptr<ZozuduTokenStoreAPI> tokenStore_;
    std::optional<ZozuduStoredAccount> activeAccount_;
    bool hasResolvedAuthState_ = false;

    std::shared_ptr<Backend> backend_;
    std::string statusMessage_;
    std::optional<std::string> lastError_;
    std::vector<ZozuduAccountRecord> accounts_;
    std::shared_ptr<ZozuduProvider> provider_;
    KeyWindowSource keyWindowSource_;
    qint64 strandedAnnotationCount_ = 0;
    qint64 strandedDocumentCount_ = 0;
    qint64 orphanedAnnotationCount_ = 0;
    qint64 orphanedDocumentCount_ = 0;
};

}  // namespace quillar

#include "Quillar/zozudu/models/ZozuduSession.h"

#include <QPointer>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/zozudu/UnavailableZozuduProvider.h"

namespace quillar {

namespace {

constexpr const char* inkSidecarStateKey = "quillar.zozudu.inkSidecar.state";

ZozuduStoredAccount storedAccount(const ZozuduAccountRecord& record) {
    return ZozuduStoredAccount{record.id, record.displayName};
}

QVariantMap accountMap(const ZozuduAccountRecord& account) {
    return {{"id", QString::fromStdString(account.id)},
            {"displayName", QString::fromStdString(account.displayName)},
            {"email", QString::fromStdString(account.email.value_or(""))}};
}

}  // namespace

// Until the Zozudu client is built in there are no stored credentials: nothing can be signed in or switched to,
// and leaving an account only changes what this device shows and keeps.
class ZozuduSession::UnconfiguredBackend final : public ZozuduSession::Backend {
public:
    void signIn(ZozuduSession&, QObject*, const std::string&, SignInDone done) override {
        done(QuillarAnalytics::FailureReason::notConfigured);
    }
    void switchAccount(ZozuduSession& session, const std::string&, Done done) override {
        session.setLastError(L10nCatalog::localizedText("account.switch.failed"));
        done();
    }
    void signOut(ZozuduSession& session, const std::string& accountID, bool recordUsage, Done done) override {
        forget(session, accountID);
        if (recordUsage) QuillarAnalytics::trackSignal("Auth.signed_out", {});
        done();
    }
    void removeAccount(ZozuduSession& session, const std::string& accountID,
                       std::function<void(bool)> done) override {
        forget(session, accountID);
        try {
            AccountDataRoot::removeAccountData(accountID);
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("zozudu", "remove account data", error.what());
        }
        done(true);
    }

private:
    static void forget(ZozuduSession& session, const std::string& accountID) {
        const bool wasActive = session.activeAccountRecord() && session.activeAccountRecord()->id == accountID;
        auto accounts = session.accounts_;
        std::erase_if(accounts, [&](const ZozuduAccountRecord& a) { return a.id == accountID; });
        session.setAccounts(std::move(accounts));
        if (!wasActive) return;
        AccountDataRoot::setActiveAccountID(std::nullopt);
        session.setActiveAccountRecord(std::nullopt);
        session.setStatusMessage(L10nCatalog::localizedText("zozudu.status.signed_out_done"));
    }
};

void ZozuduSession::setBackend(std::shared_ptr<Backend> backend) { backend_ = std::move(backend); }

ZozuduSession::Backend& ZozuduSession::backend() {
    if (!backend_) backend_ = std::make_shared<UnconfiguredBackend>();
    return *backend_;
}

void ZozuduSession::setStatusMessage(std::string message) {
    if (message == statusMessage_) return;
    statusMessage_ = std::move(message);
    emit accountsChanged();
}

void ZozuduSession::setLastError(std::optional<std::string> error) {
    if (error == lastError_) return;
    lastError_ = std::move(error);
    emit accountsChanged();
}

std::vector<ZozuduAccountRecord> ZozuduSession::accounts() const {
    std::vector<ZozuduAccountRecord> all = accounts_;
    if (activeAccount_ && std::none_of(all.begin(), all.end(), [&](const ZozuduAccountRecord& a) {
            return a.id == activeAccount_->userID;
        }))
        all.push_back(ZozuduAccountRecord{.id = activeAccount_->userID, .displayName = activeAccount_->username});
    return all;
}

void ZozuduSession::setAccounts(std::vector<ZozuduAccountRecord> accounts) {
    if (accounts == accounts_) return;
    accounts_ = std::move(accounts);
    emit accountsChanged();
}

std::optional<ZozuduAccountRecord> ZozuduSession::activeAccountRecord() const {
    if (!activeAccount_) return std::nullopt;
    for (const auto& account : accounts())
        if (account.id == activeAccount_->userID) return account;
    return std::nullopt;
}

void ZozuduSession::setActiveAccountRecord(const std::optional<ZozuduAccountRecord>& account) {
    if (account && std::none_of(accounts_.begin(), accounts_.end(),
                                [&](const ZozuduAccountRecord& a) { return a.id == account->id; })) {
        accounts_.push_back(*account);
        emit accountsChanged();
    }
    setSignedIn(account ? std::optional(storedAccount(*account)) : std::nullopt);
}

std::shared_ptr<ZozuduProvider> ZozuduSession::provider() const {
    static const auto unavailable = std::make_shared<UnavailableZozuduProvider>();
    return provider_ ? provider_ : unavailable;
}

void ZozuduSession::setProvider(std::shared_ptr<ZozuduProvider> provider) { provider_ = std::move(provider); }

QObject* ZozuduSession::keyWindow() const {
    if (keyWindowSource_) return keyWindowSource_();
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) return window;
    return nullptr;
}

void ZozuduSession::prepareAddAccount(Backend::Done done) {
    backend().prepareAddAccount(*this, [done = std::move(done)] {
        if (done) done();
    });
}

void ZozuduSession::signIn(QObject* window, const std::string& origin, Backend::SignInDone done) {
    const std::string signingIn = L10nCatalog::localizedText("zozudu.status.signing_in");
    setStatusMessage(signingIn);
    QPointer<ZozuduSession> self(this);
    backend().signIn(*this, window, origin, [self, signingIn, done = std::move(done)](auto reason) {
        // An attempt that ended no longer reads as running (a backend that said more keeps its own words).
        if (self && self->statusMessage_ == signingIn) self->setStatusMessage({});
        if (done) done(reason);
    });
}

void ZozuduSession::switchAccount(const std::string& accountID, Backend::Done done) {
    setLastError(std::nullopt);
    const auto active = activeAccountRecord();
    if (active && active->id == accountID) {
        if (done) done();
        return;
    }
    backend().switchAccount(*this, accountID, [done = std::move(done)] {
        if (done) done();
    });
}

void ZozuduSession::signOut(const std::string& accountID, bool recordUsage, Backend::Done done) {
    setLastError(std::nullopt);
    backend().signOut(*this, accountID, recordUsage, [done = std::move(done)] {
        if (done) done();
    });
}

void ZozuduSession::signOutActiveAccount(Backend::Done done) {
    std::optional<std::string> accountID;
    if (auto active = activeAccountRecord()) accountID = active->id;
    else accountID = AccountDataRoot::activeAccountID();
    if (accountID && !accountID->empty()) {
        signOut(*accountID, true, std::move(done));
        return;
    }
    setSignedIn(std::nullopt);
    setAccounts({});
    setStatusMessage(L10nCatalog::localizedText("zozudu.status.signed_out"));
    platform::Defaults::standard().remove(inkSidecarStateKey);
    if (done) done();
}

void ZozuduSession::removeAccount(const std::string& accountID, std::function<void(bool)> done) {
    if (!isSafePathComponent(accountID)) {
        DiagnosticsLog::append("zozudu", "refused to remove an account without a usable id");
        if (done) done(false);
        return;
    }
    setLastError(std::nullopt);
    backend().removeAccount(*this, accountID, [done = std::move(done)](bool removed) {
        if (done) done(removed);
    });
}

QVariantList ZozuduSession::accountsList() const {
    QVariantList list;
    for (const auto& account : accounts()) list.append(accountMap(account));
    return list;
}

QVariantMap ZozuduSession::activeAccountMap() const {
    auto active = activeAccountRecord();
    return active ? accountMap(*active) : QVariantMap();
}

void ZozuduSession::resetAccountsForTesting() {
    backend_.reset();
    provider_.reset();
    statusMessage_.clear();
    lastError_.reset();
    accounts_.clear();
    emit accountsChanged();
}

}  // namespace quillar

#include "Quillar/zozudu/models/ZozuduSession.h"


#include <QPointer>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

void ZozuduSession::setLeaveSync(std::optional<AccountLeaveSyncState> state) {
    if (state == leaveSync_) return;
    leaveSync_ = std::move(state);
    emit leaveSyncChanged();
}

QString ZozuduSession::leaveSyncDetail() const {
    return leaveSync_ ? QString::fromStdString(leaveSync_->detail) : QString();
}

QString ZozuduSession::leaveSyncTitle() const {
    return QString::fromStdString(L10nCatalog::localizedText("account.leave.sync.title"));
}

namespace {

// Lookups may wait on a keyring prompt; one at a time, never on the main thread.
SerialQueue& restoreQueue() {
    static SerialQueue* queue = new SerialQueue("com.quillar.zozudu.session-restore");
    return *queue;
}

}  // namespace

void ZozuduSession::setTokenStore(std::shared_ptr<ZozuduTokenStoreAPI> store) { tokenStore_ = std::move(store); }

void ZozuduSession::restoreSession(std::function<void()> done) {
    std::shared_ptr<ZozuduTokenStoreAPI> store = tokenStore_;
    if (!store) store = std::make_shared<SignedOutZozuduTokenStore>();
    QPointer<ZozuduSession> self(this);
    restoreQueue().async([store, self, done = std::move(done)]() mutable {
        ZozuduTokenLookup lookup;
        try {
            lookup = store->activeAccount();
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("zozudu", "session restore", error.what());
            lookup = ZozuduTokenLookup::unavailable();
        }
        MainQueue::shared().post([self, lookup, done = std::move(done)] {
            if (self) self->applyLookup(lookup);
            if (done) done();
        });
    });
}

void ZozuduSession::applyLookup(const ZozuduTokenLookup& lookup) {
    if (lookup.outcome == ZozuduTokenLookup::Outcome::unavailable) {
        DiagnosticsLog::append("zozudu", "credential store unavailable; session restore deferred");
        return;
    }
    setSignedIn(lookup.outcome == ZozuduTokenLookup::Outcome::found ? lookup.account : std::nullopt);
}

void ZozuduSession::setSignedIn(std::optional<ZozuduStoredAccount> account) {
    if (hasResolvedAuthState_ && account == activeAccount_) return;
    activeAccount_ = std::move(account);
    hasResolvedAuthState_ = true;
    emit authStateChanged();
    emit accountsChanged();
}

void ZozuduSession::resetForTesting() {
    tokenStore_.reset();
    activeAccount_.reset();
    hasResolvedAuthState_ = false;
    setLeaveSync(std::nullopt);
    resetAccountsForTesting();
    setSidecarCounts(0, 0, 0, 0);
    keyWindowSource_ = nullptr;
    emit authStateChanged();
}

}  // namespace quillar

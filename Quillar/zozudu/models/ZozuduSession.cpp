#include "Quillar/zozudu/models/ZozuduSession.h"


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

}  // namespace quillar

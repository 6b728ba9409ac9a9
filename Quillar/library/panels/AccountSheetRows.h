#pragma once
// What the account sheet shows of the session's accounts: the header subtitle, each row's mark and second line,
// and the sign-out confirmation's pending account with what its three answers do.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/zozudu/ZozuduAccountRecord.h"

namespace quillar {

// The active account's name and, on a second line, its e-mail when it has one; without an active account the
// session's status line.
std::string accountSheetSubtitle(const std::optional<ZozuduAccountRecord>& activeAccount,
                                 const std::string& statusMessage);

struct AccountSheetRow {
    ZozuduAccountRecord account;
    bool isActive = false;
    std::string symbol;      // "checkmark.circle.fill" for the active account, else "circle"
    std::string secondLine;  // the e-mail, else the active badge's text on the active row, else empty
};

std::vector<AccountSheetRow> accountSheetRows(const std::vector<ZozuduAccountRecord>& accounts,
                                              const std::optional<ZozuduAccountRecord>& activeAccount);

// The sign-out confirmation. It is presented exactly while an id is pending, the empty text included (the
// sign-out button without an active account).
class AccountSignOutConfirmation {
public:
    struct KeepData {
        std::optional<std::string> accountID;  // none: sign out the active account, whichever it is
        bool operator==(const KeepData&) const = default;
    };

    const std::optional<std::string>& pendingSignOutID() const { return pending_; }
    bool isPresented() const { return pending_.has_value(); }
    void askFor(std::string accountID) { pending_ = std::move(accountID); }
    void askForActive(const std::optional<ZozuduAccountRecord>& activeAccount) {
        pending_ = activeAccount ? activeAccount->id : std::string();
    }
    // Each answer takes the pending id and closes the confirmation.
    KeepData keepData();
    // The account to remove with its data: the pending id, else the active account's; none when neither is known.
    std::optional<std::string> deleteData(const std::optional<ZozuduAccountRecord>& activeAccount);
    void cancel() { pending_.reset(); }

private:
    std::optional<std::string> pending_;
};

}  // namespace quillar

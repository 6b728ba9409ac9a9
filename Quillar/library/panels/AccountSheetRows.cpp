#include "Quillar/library/panels/AccountSheetRows.h"

#include <utility>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }
}  // namespace

std::string accountSheetSubtitle(const std::optional<ZozuduAccountRecord>& activeAccount,
                                 const std::string& statusMessage) {
    if (!activeAccount) return statusMessage;
    if (!hasText(activeAccount->email)) return activeAccount->displayName;
    return activeAccount->displayName + "\n" + *activeAccount->email;
}

std::vector<AccountSheetRow> accountSheetRows(const std::vector<ZozuduAccountRecord>& accounts,
                                              const std::optional<ZozuduAccountRecord>& activeAccount) {
    std::vector<AccountSheetRow> rows;
    rows.reserve(accounts.size());
    for (const auto& account : accounts) {
        AccountSheetRow row{.account = account, .isActive = activeAccount && activeAccount->id == account.id};
        row.symbol = row.isActive ? "checkmark.circle.fill" : "circle";
        if (hasText(account.email)) row.secondLine = *account.email;
        else if (row.isActive) row.secondLine = L10nCatalog::localizedText("account.active_badge");
        rows.push_back(std::move(row));
    }
    return rows;
}

AccountSignOutConfirmation::KeepData AccountSignOutConfirmation::keepData() {
    const auto taken = std::exchange(pending_, std::nullopt);
    if (hasText(taken)) return KeepData{taken};
    return KeepData{};
}

std::optional<std::string> AccountSignOutConfirmation::deleteData(
    const std::optional<ZozuduAccountRecord>& activeAccount) {
    const auto taken = std::exchange(pending_, std::nullopt);
    if (hasText(taken)) return taken;
    // An active account with an empty id is not a target either: removing "" would name the accounts folder.
    if (activeAccount && !activeAccount->id.empty()) return activeAccount->id;
    return std::nullopt;
}

}  // namespace quillar

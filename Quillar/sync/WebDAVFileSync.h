#pragma once
// The shared file-sync state of the active account: its settings and whether a password is stored. Observers hear
// of every change on the thread that made it. Until the file-sync settings screen exists nothing fills it, so the
// application's shared state stays empty.
#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/core/ObserverList.h"
#include "Quillar/sync/WebDAVAccount.h"
#include "Quillar/sync/ZozuduFileSyncSettings.h"

namespace quillar {

class WebDAVFileSync {
public:
    static std::shared_ptr<WebDAVFileSync> shared();

    ZozuduFileSyncSettings settings() const;
    bool hasPassword() const;
    void setSettings(ZozuduFileSyncSettings settings);
    void setHasPassword(bool hasPassword);

    using ChangeHandler = std::function<void()>;
    std::uint64_t addChangeObserver(ChangeHandler handler);
    void removeChangeObserver(std::uint64_t token);

    // ---- accounts for file transfers
    // The account a user's PDF transfers use: none for a group library; otherwise what the installed maker gives (the
    // WebDAV client is not built in yet, so by default none: transfers go to Zozudu storage).
    std::optional<WebDAVAccount> transferAccount(const std::string& userID,
                                                 const std::optional<std::string>& groupID) const;
    using AccountMaker = std::function<std::optional<WebDAVAccount>(const std::string& userID)>;
    void setTransferAccountMaker(AccountMaker maker);

private:
    AccountMaker accountMaker_;
    mutable std::mutex mutex_;
    ZozuduFileSyncSettings settings_;
    bool hasPassword_ = false;
    platform::ObserverList<> observers_;
};

}  // namespace quillar

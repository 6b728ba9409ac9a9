#pragma once
// The shared file-sync state of the active account: its settings and whether a password is stored. Observers hear
// of every change on the thread that made it. Until the file-sync settings screen exists nothing fills it, so the
// application's shared state stays empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/core/ObserverList.h"
#include "Quillar/sync/webdav/WebDAVAccount.h"
#include "Quillar/sync/ZozuduFileSyncSettings.h"

namespace quillar {

class WebDAVFileSync {
public:
    static std::shared_ptr<WebDAVFileSync> shared();

    ZozuduFileSyncSettings settings() const;
    bool hasPassword() const;
    // Settings were loaded for the account (until then nothing can be set up or asked for).
    bool hasSettings() const;
    // Address and user name not empty and a password stored.
    bool hasCredentials() const;
    void setSettings(ZozuduFileSyncSettings settings);
    void setHasPassword(bool hasPassword);

    using ChangeHandler = std::function<void()>;
    std::uint64_t addChangeObserver(ChangeHandler handler);
    void removeChangeObserver(std::uint64_t token);

    // ---- accounts for file transfers. The published settings are the active account's, the only one the
    // library transfers for.
    // Makes a user's ready account (client and credentials) from the stored settings; none when it cannot be made.
    // The WebDAV client is not built in yet, so by default none is installed and no account is made: transfers
    // go to Zozudu storage, as without WebDAV.
    using AccountMaker = std::function<std::optional<WebDAVAccount>(const std::string& userID)>;
    void setTransferAccountMaker(AccountMaker maker);
    std::optional<WebDAVAccount> makeAccount(const std::string& userID) const;
    // The account a user's PDF transfers use: none for a group library; otherwise what the maker gives.
    std::optional<WebDAVAccount> transferAccount(const std::string& userID,
                                                 const std::optional<std::string>& groupID) const;
    // The account an add to the library uploads through: none for a group library or with Zozudu storage;
    // WebDAVNotConfigured when WebDAV is chosen but no account can be made.
    std::optional<WebDAVAccount> account(const std::string& userID, const std::optional<std::string>& groupID) const;
    // Seconds to leave between two transfers in a row: 3 for a server that limits its request rate, else 0.
    double transferSpacing(const std::string& userID, const std::optional<std::string>& groupID) const;

private:
    AccountMaker accountMaker_;
    mutable std::mutex mutex_;
    ZozuduFileSyncSettings settings_;
    bool hasSettings_ = false;
    bool hasPassword_ = false;
    platform::ObserverList<> observers_;
};

}  // namespace quillar

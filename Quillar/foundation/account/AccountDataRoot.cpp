#include "Quillar/foundation/account/AccountDataRoot.h"

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

std::string describe(AccountDataRootError::Code code, const std::string& id) {
    switch (code) {
        case AccountDataRootError::Code::invalidAccountID:
            return L10nCatalog::formattedText("account.error.invalid_id", {id});
        case AccountDataRootError::Code::outsideAccountsFolder:
            return L10nCatalog::formattedText("account.error.outside_accounts_folder", {id});
    }
    return id;
}

fs::path accountsFolder() { return platform::AppFolders::productFolder() / "accounts"; }

}  // namespace

AccountDataRootError::AccountDataRootError(Code code, const std::string& accountID)
    : Error(describe(code, accountID)), code_(code) {}

fs::path AccountDataRoot::root(const std::optional<std::string>& accountID) {
    if (!accountID || accountID->empty()) return platform::AppFolders::productFolder();
    if (!isSafePathComponent(*accountID))
        throw AccountDataRootError(AccountDataRootError::Code::invalidAccountID, *accountID);
    return accountsFolder() / *accountID;
}

std::optional<std::string> AccountDataRoot::activeAccountID() {
    auto id = platform::Defaults::standard().object(activeAccountIDKey);
    if (!id || !id->string()) return std::nullopt;
    return *id->string();
}

fs::path AccountDataRoot::activeRoot() {
    auto id = activeAccountID();
    if (id && !id->empty() && !isSafePathComponent(*id)) {
        DiagnosticsLog::appendFailure("account", "active account id refused", "not usable as a folder name");
        return platform::AppFolders::productFolder();
    }
    return root(id);
}

fs::path AccountDataRoot::productFolder() { return ensureDirectory(platform::AppFolders::productFolder()); }

fs::path AccountDataRoot::ensureDirectory(const fs::path& folder) {
    platform::createDirectories(folder);
    return folder;
}

void AccountDataRoot::setActiveAccountID(const std::optional<std::string>& accountID) {
    if (accountID && !accountID->empty() && !isSafePathComponent(*accountID))
        throw AccountDataRootError(AccountDataRootError::Code::invalidAccountID, *accountID);
    auto& defaults = platform::Defaults::standard();
    auto previous = activeAccountID();
    if (accountID && !accountID->empty()) defaults.setString(activeAccountIDKey, *accountID);
    else defaults.remove(activeAccountIDKey);
    if (previous == accountID) return;
    std::any object;
    if (accountID) object = *accountID;
    NotificationCenter::defaultCenter().post(accountDidChangeNotification, object);
}

void AccountDataRoot::removeAccountData(const std::string& accountID) {
    if (accountID.empty() || !isSafePathComponent(accountID))
        throw AccountDataRootError(AccountDataRootError::Code::invalidAccountID, accountID);
    fs::path folder = root(accountID).lexically_normal();
    if (folder.parent_path() != accountsFolder().lexically_normal())
        throw AccountDataRootError(AccountDataRootError::Code::outsideAccountsFolder, accountID);
    {
        std::lock_guard lock(dataRootLock());
        removedAccountIDs().insert(accountID);
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec)))
        throw platform::FileError("cannot remove " + folder.string() + ": no such folder");
    fs::remove_all(folder, ec);
    if (ec) throw platform::FileError("cannot remove " + folder.string() + ": " + ec.message());
}

std::mutex& AccountDataRoot::dataRootLock() {
    static std::mutex lock;
    return lock;
}

std::set<std::string>& AccountDataRoot::removedAccountIDs() {
    static std::set<std::string> ids;
    return ids;
}

bool AccountDataRoot::wasRemoved(const std::string& accountID) {
    std::lock_guard lock(dataRootLock());
    return removedAccountIDs().count(accountID) > 0;
}

}  // namespace quillar

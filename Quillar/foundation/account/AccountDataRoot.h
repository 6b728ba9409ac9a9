#pragma once
// The folders of the user's data: the product folder, and one folder per Zozudu account below "accounts", so that
// another account shows another library and removing an account removes exactly its files.
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class AccountDataRootError : public Error {
public:
    enum class Code { invalidAccountID, outsideAccountsFolder };
    AccountDataRootError(Code code, const std::string& accountID);
    Code code() const { return code_; }

private:
    Code code_;
};

class AccountDataRoot {
public:
    static constexpr const char* activeAccountIDKey = "quillar.zozudu.activeAccountID";
    static constexpr const char* accountDidChangeNotification = "QuillarAccountDidChange";

    // The data root of an account: its folder below "accounts" for a present, non-empty id; the product folder
    // for none or "". Creates nothing. Throws AccountDataRootError for an id that cannot be a folder name.
    static std::filesystem::path root(const std::optional<std::string>& accountID);
    // The data root of the active account (read anew each call); a stored id that cannot be a folder name counts
    // as no account. Never fails, creates nothing.
    static std::filesystem::path activeRoot();
    static std::optional<std::string> activeAccountID();
    // Creates the product folder if needed; throws platform::FileError.
    static std::filesystem::path productFolder();
    // Creates a folder with its parents (an existing one is fine); throws platform::FileError.
    static std::filesystem::path ensureDirectory(const std::filesystem::path& folder);
    // Stores the id (removes it for none or "") and posts "QuillarAccountDidChange" with the new id as object when
    // it changed. An id that cannot be a folder name is refused with AccountDataRootError and nothing changes.
    static void setActiveAccountID(const std::optional<std::string>& accountID);
    // Marks the id removed, then removes its folder and everything in it. Refuses an empty or invalid id and any
    // folder not strictly inside "accounts"; throws platform::FileError when the folder cannot be removed
    // (also when it does not exist).
    static void removeAccountData(const std::string& accountID);

    // Writers of per-account files hold this lock while they check `removedAccountIDs` and write.
    static std::mutex& dataRootLock();
    // Ids whose data was removed during this process; guarded by dataRootLock().
    static std::set<std::string>& removedAccountIDs();
    // True when the id's data was removed (takes the lock).
    static bool wasRemoved(const std::string& accountID);
};

}  // namespace quillar

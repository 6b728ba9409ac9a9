#include "Quillar/sync/webdav/WebDAVFileSync.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"

namespace quillar {

std::shared_ptr<WebDAVFileSync> WebDAVFileSync::shared() {
    static auto instance = std::make_shared<WebDAVFileSync>();
    return instance;
}

ZozuduFileSyncSettings WebDAVFileSync::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

bool WebDAVFileSync::hasPassword() const {
    std::lock_guard lock(mutex_);
    return hasPassword_;
}

bool WebDAVFileSync::hasSettings() const {
    std::lock_guard lock(mutex_);
    return hasSettings_;
}

bool WebDAVFileSync::hasCredentials() const {
    std::lock_guard lock(mutex_);
    return !settings_.address.empty() && !settings_.username.empty() && hasPassword_;
}

void WebDAVFileSync::setSettings(ZozuduFileSyncSettings settings) {
    {
        std::lock_guard lock(mutex_);
        settings_ = std::move(settings);
        hasSettings_ = true;
    }
    observers_.notify();
}

void WebDAVFileSync::setHasPassword(bool hasPassword) {
    {
        std::lock_guard lock(mutex_);
        hasPassword_ = hasPassword;
    }
    observers_.notify();
}

std::uint64_t WebDAVFileSync::addChangeObserver(ChangeHandler handler) { return observers_.add(std::move(handler)); }

void WebDAVFileSync::removeChangeObserver(std::uint64_t token) { observers_.remove(token); }

namespace {

bool isGroupLibrary(const std::optional<std::string>& groupID) {
    return groupID && !trimmingWhitespaceAndNewlines(*groupID).empty();
}

}  // namespace

std::optional<WebDAVAccount> WebDAVFileSync::makeAccount(const std::string& userID) const {
    AccountMaker maker;
    {
        std::lock_guard lock(mutex_);
        maker = accountMaker_;
    }
    return maker ? maker(userID) : std::nullopt;
}

std::optional<WebDAVAccount> WebDAVFileSync::account(const std::string& userID,
                                                     const std::optional<std::string>& groupID) const {
    if (isGroupLibrary(groupID)) return std::nullopt;
    if (settings().mode != ZozuduFileSyncSettings::Mode::webdav) return std::nullopt;
    auto made = makeAccount(userID);
    if (!made) throw WebDAVNotConfigured();
    return made;
}

double WebDAVFileSync::transferSpacing(const std::string& userID, const std::optional<std::string>& groupID) const {
    auto made = transferAccount(userID, groupID);
    return made && made->server.kind == WebDAVServerKind::jianguoyun ? 3.0 : 0.0;
}

std::optional<WebDAVAccount> WebDAVFileSync::transferAccount(const std::string& userID,
                                                             const std::optional<std::string>& groupID) const {
    // Group libraries never use WebDAV.
    return isGroupLibrary(groupID) ? std::nullopt : makeAccount(userID);
}

void WebDAVFileSync::setTransferAccountMaker(AccountMaker maker) {
    std::lock_guard lock(mutex_);
    accountMaker_ = std::move(maker);
}

}  // namespace quillar

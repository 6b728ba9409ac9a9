#pragma once
// A ready WebDAV account for moving one user's attachment files: the user, the settings it was made from, the
// server, and the operations that reach the server. Never carries the password.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/sync/webdav/WebDAVClient.h"
#include "Quillar/sync/webdav/WebDAVDownloadResult.h"
#include "Quillar/sync/webdav/WebDAVServerURL.h"
#include "Quillar/sync/ZozuduFileSyncSettings.h"

namespace quillar {

struct WebDAVAccount {
    // The attachment `key`'s file (named `fileName`, expected to have `expectedMD5`) written to `destination`, waiting
    // at most `maxTotalWait` seconds in all; throws WebDAVError or CancellationError.
    using Download = std::function<WebDAVDownloadResult(
        const std::string& key, const std::string& fileName, const std::optional<std::string>& expectedMD5,
        const std::filesystem::path& destination, double maxTotalWait, std::stop_token stop)>;

    std::string userID;
    ZozuduFileSyncSettings settings;
    WebDAVServerURL server;
    // Checks the server once before the first transfer of unverified settings; throws WebDAVNotVerified. Unset: the
    // server needs no check.
    std::function<void(std::stop_token)> verifyBeforeTransfer;
    Download download;
    // Called with the user id when the account's stored settings changed (a refused password unverifies them).
    std::function<void(const std::string& userID)> onChange;
    // The client for the other file operations (removing an attachment's files).
    std::shared_ptr<WebDAVClient> client;
};

}  // namespace quillar

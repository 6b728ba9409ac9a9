#pragma once
// What the application asks of the cloud backup service: let a paper's deletions pass a mass-deletion breaker, look
// for a copy to restore, and move single ink pages (upload, remove, fetch). Until a backup service is built in,
// there is nothing to resume or restore and no ink page moves: every owed page stays owed.
//
// The ink page calls may block on the network: the controller makes them from its worker, never the main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/sync/CloudKitInkPageBackupPayload.h"
#include "Quillar/sync/RemoteInkPage.h"

namespace quillar {

class CloudKitBackupAPI {
public:
    virtual ~CloudKitBackupAPI() = default;
    virtual void resumeAfterBreaker(const std::string& fileId) = 0;
    // True when a restore offer was found (the backup's own interface then shows it).
    virtual bool lookForRestore() = 0;

    // Uploads the page once the account is usable; true when it reached the backup.
    virtual bool uploadInkPage(const CloudKitInkPageBackupPayload&) { return false; }
    // Deletes the page's backup record when `force` is set or the mass-deletion guard lets it through; true when
    // it was deleted.
    virtual bool removeInkPage(const std::string& /*documentId*/, std::int64_t /*page*/, bool /*force*/) {
        return false;
    }
    // The document's backed-up pages with their backed-up times.
    virtual std::map<std::int64_t, TimePoint> inkPageTimes(const std::string& /*documentId*/) { return {}; }
    // One backed-up page; none when it is gone or cannot be read.
    virtual std::optional<RemoteInkPage> downloadInkPage(const std::string& /*documentId*/, std::int64_t /*page*/) {
        return std::nullopt;
    }
};

class NoCloudKitBackup final : public CloudKitBackupAPI {
public:
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override { return false; }
};

}  // namespace quillar

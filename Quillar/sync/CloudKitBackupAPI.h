#pragma once
// What the interface asks of the cloud backup: let a paper's deletions pass a mass-deletion breaker, and look for
// a copy to restore. Until a backup service is built in, there is nothing to resume and nothing to restore.
#include <string>

namespace quillar {

class CloudKitBackupAPI {
public:
    virtual ~CloudKitBackupAPI() = default;
    virtual void resumeAfterBreaker(const std::string& fileId) = 0;
    // True when a restore offer was found (the backup's own interface then shows it).
    virtual bool lookForRestore() = 0;
};

class NoCloudKitBackup final : public CloudKitBackupAPI {
public:
    void resumeAfterBreaker(const std::string&) override {}
    bool lookForRestore() override { return false; }
};

}  // namespace quillar

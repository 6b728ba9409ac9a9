#pragma once
// Isolates the process-wide preference stores for one test: app folders in a temporary root, in-memory user
// defaults, an in-memory cloud store, a fresh preference mirror and a manual main queue.
#include <memory>

#include "Platform/cloudkv/InMemoryCloudKeyValueStore.h"
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

class PreferenceSandbox {
public:
    PreferenceSandbox()
        : defaults_(std::make_shared<platform::Defaults>()),
          cloud_(std::make_shared<platform::InMemoryCloudKeyValueStore>()),
          queue_(std::make_shared<ManualMainQueue>()) {
        platform::Defaults::resetSharedForTesting(defaults_);
        platform::CloudKeyValueStore::setDefaultStore(cloud_);
        UbiquitousPreferences::resetForTesting();
        MainQueue::setShared(queue_);
    }
    ~PreferenceSandbox() {
        UbiquitousPreferences::resetForTesting();
        platform::CloudKeyValueStore::setDefaultStore(nullptr);
        platform::Defaults::resetSharedForTesting();
        MainQueue::setShared(nullptr);
    }

    platform::Defaults& defaults() { return *defaults_; }
    platform::InMemoryCloudKeyValueStore& cloud() { return *cloud_; }
    ManualMainQueue& queue() { return *queue_; }

private:
    IsolatedAppFolders folders_;
    std::shared_ptr<platform::Defaults> defaults_;
    std::shared_ptr<platform::InMemoryCloudKeyValueStore> cloud_;
    std::shared_ptr<ManualMainQueue> queue_;
};

}  // namespace quillar::test

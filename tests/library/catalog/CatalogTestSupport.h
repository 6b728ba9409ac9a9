#pragma once
// A library test's world: isolated app folders, a manual main queue and clock, and empty catalogue caches.
#include <memory>
#include <optional>
#include <string>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

struct CatalogWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);

    CatalogWorld() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
    }
    ~CatalogWorld() {
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }
};

inline RemoteDocument document(std::string id, std::optional<std::string> fileID = std::nullopt,
                               std::string title = "Paper") {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.fileID = std::move(fileID);
    return d;
}

inline LibraryCatalogSnapshot snapshotOf(std::vector<RemoteDocument> documents, std::string scopeKey = "personal") {
    LibraryCatalogSnapshot snapshot;
    snapshot.scopeKey = std::move(scopeKey);
    snapshot.syncedAt = TimePoint(std::chrono::seconds(1715000000));
    snapshot.documents = std::move(documents);
    return snapshot;
}

}  // namespace quillar::test

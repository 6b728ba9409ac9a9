#pragma once
// The working state of one running catalogue refresh, shared by its steps on the main queue and its workers.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/library/catalog/sync/CatalogRefreshContext.h"
#include "Quillar/library/catalog/records/RemoteGroup.h"

namespace quillar {

struct CatalogRefreshRun {
    CatalogRefreshRun(CatalogRefreshContext context, std::stop_token task)
        : context(std::move(context)), task(std::move(task)), stopChildrenWithTask(this->task, StopChildren{this}) {}

    struct StopChildren {
        CatalogRefreshRun* run;
        void operator()() const { run->children.request_stop(); }
    };

    CatalogRefreshContext context;
    std::stop_token task;  // the refresh task's own stop request
    std::stop_source children;  // stops the groups, collections and trash fetches
    std::stop_callback<StopChildren> stopChildrenWithTask;
    std::shared_ptr<TaskCompletion> completion = TaskCompletion::make();

    std::string previousStatus;
    TimePoint startTime;
    std::optional<std::int64_t> libraryVersion;

    std::future<std::vector<RemoteGroup>> groups;
    std::future<std::vector<RemoteCollection>> collections;
    std::future<std::vector<RemoteDocument>> trash;

    std::vector<RemoteDocument> fetchedDocuments;
    CatalogSyncSource::Membership membership;
    std::int64_t fetchedCount = 0;  // before repeated documents were dropped

    // Stops the child fetches and waits for them; blocks, so it runs on a worker.
    void stopAndJoinChildren() {
        children.request_stop();
        if (groups.valid()) groups.wait();
        if (collections.valid()) collections.wait();
        if (trash.valid()) trash.wait();
    }
};

}  // namespace quillar

#include "Quillar/library/screen/models/LibraryChangeCheck.h"

#include <thread>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/library/catalog/sync/CatalogChangeCheck.h"
#include "Quillar/library/catalog/sync/CatalogSyncSource.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenRefresh.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"

namespace quillar {

namespace {

struct CheckRun {
    std::shared_ptr<CatalogSyncSource> source;
    QPointer<LibraryModel> model;
    std::optional<std::string> accountID;
    LibraryScope scope;
    std::shared_ptr<TaskCompletion> done = TaskCompletion::make();

    bool isStillCurrent() const {
        return model && AccountDataRoot::activeAccountID() == accountID && model->scope() == scope;
    }
    void refreshThenFinish() {
        LibraryScreenRefresh::refreshCatalog(source, false, model)->whenFinished(
            [done = done](std::exception_ptr) { done->finish(); });
    }
};

// Runs the blocking `request` on a worker and hands its answer to `then` on the main queue; a failure finishes.
template <class Answer>
void ask(std::shared_ptr<CheckRun> run, std::function<Answer(const CatalogSyncSource&)> request,
         std::function<void(std::shared_ptr<CheckRun>, Answer)> then) {
    std::thread([run, request = std::move(request), then = std::move(then)] {
        try {
            auto answer = request(*run->source);
            MainQueue::shared().post([run, then, answer = std::move(answer)]() mutable { then(run, std::move(answer)); });
        } catch (...) {
            MainQueue::shared().post([run] { run->done->finish(); });
        }
    }).detach();
}

void afterChanges(std::shared_ptr<CheckRun> run, std::int64_t version, const ZozuduLibraryChanges& changes) {
    if (!run->isStillCurrent()) return run->done->finish();
    auto documents = run->model->documents();
    const auto& trash = run->model->trashedDocuments();
    documents.insert(documents.end(), trash.begin(), trash.end());
    if (catalogChangeNeedsRefresh(documents, changes.changedItemCount, changes.moreItemsChanged,
                                  changes.otherObjectsChanged, changes.deletedKeys))
        return run->refreshThenFinish();
    run->model->setCatalogLibraryVersion(version);
    run->done->finish();
}

void afterVersion(std::shared_ptr<CheckRun> run, std::int64_t version) {
    if (!run->isStillCurrent()) return run->done->finish();
    const auto stored = run->model->catalogLibraryVersion();
    if (!stored) return run->refreshThenFinish();
    if (*stored == version) return run->done->finish();
    const auto groupID = run->scope.groupID();
    ask<ZozuduLibraryChanges>(
        run,
        [groupID, since = *stored](const CatalogSyncSource& source) {
            return source.libraryAPI()->changesSinceVersion(source.userID(), groupID, since, std::stop_token());
        },
        [version](std::shared_ptr<CheckRun> run, ZozuduLibraryChanges changes) {
            afterChanges(std::move(run), version, changes);
        });
}

}  // namespace

bool LibraryChangeCheck::isDue(std::optional<TimePoint> last, TimePoint now) {
    if (!last || *last > now) return true;
    return now - *last >= throttle;
}

std::shared_ptr<TaskCompletion> LibraryChangeCheck::run(std::shared_ptr<CatalogSyncSource> source, TimePoint now,
                                                        QPointer<LibraryModel> model) {
    if (!model || !source) return TaskCompletion::succeeded();
    auto& m = *model;
    if (m.catalogRefresh || m.isLoading() || m.isPrefetching() || m.isBulkWorking() || m.isSyntheticFixture() ||
        m.isSwitchingScope())
        return TaskCompletion::succeeded();
    // A full fetch is left to the next refresh.
    if (m.catalogSyncPlan(false).isFullRefresh()) return TaskCompletion::succeeded();
    if (!isDue(m.lastLibraryChangeCheck(), now)) return TaskCompletion::succeeded();
    m.setLastLibraryChangeCheck(now);

    auto run = std::make_shared<CheckRun>(CheckRun{std::move(source), model, AccountDataRoot::activeAccountID(),
                                                   m.scope()});
    const auto groupID = run->scope.groupID();
    ask<std::int64_t>(
        run,
        [groupID](const CatalogSyncSource& source) {
            return source.libraryAPI()->fetchTopItemVersions(source.userID(), groupID, std::stop_token());
        },
        afterVersion);
    return run->done;
}

}  // namespace quillar

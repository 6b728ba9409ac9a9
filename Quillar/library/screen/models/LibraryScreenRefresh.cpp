#include "Quillar/library/screen/models/LibraryScreenRefresh.h"

#include <mutex>
#include <thread>

#include "Quillar/app/QuillarBackgroundTaskAssertion.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduLibraryKey.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

std::mutex refresherMutex;
LibraryScreenRefresh::AnnotationCacheRefresher installedRefresher;

LibraryScreenRefresh::AnnotationCacheRefresher currentRefresher() {
    std::lock_guard guard(refresherMutex);
    if (installedRefresher) return installedRefresher;
    return [](std::shared_ptr<ZozuduProvider>, const std::string&, const std::optional<std::string>&) {
        return false;
    };
}

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::shared_ptr<TaskCompletion> LibraryScreenRefresh::refreshCatalog(std::shared_ptr<CatalogSyncSource> source,
                                                                     bool force, QPointer<LibraryModel> model) {
    auto done = TaskCompletion::make();
    attemptRefresh(std::move(source), force, std::move(model), done);
    return done;
}

void LibraryScreenRefresh::attemptRefresh(std::shared_ptr<CatalogSyncSource> source, bool force,
                                          QPointer<LibraryModel> model, std::shared_ptr<TaskCompletion> done) {
    if (!model) return done->finish();
    if (model->catalogRefresh) {
        const bool served = CatalogSyncPlan::covers(model->catalogRefresh->plan, model->catalogSyncPlan(force));
        model->catalogRefresh->task.completion->whenFinished([source, force, model, done, served](std::exception_ptr) {
            if (served) return done->finish();
            // Another caller may have started a refresh meanwhile: look again.
            attemptRefresh(source, force, model, done);
        });
        return;
    }
    auto refresh = model->startCatalogRefresh(std::move(source), force);
    // Quitting waits for the refresh (up to the grace period); the refresh itself is never cut short by it.
    QuillarBackgroundTaskAssertion("quillar.catalog.refresh").run([refresh](QuillarBackgroundTaskAssertion::Completion end) {
        refresh->whenFinished([end](std::exception_ptr) { end(); });
    });
    refresh->whenFinished([done](std::exception_ptr) { done->finish(); });
}

void LibraryScreenRefresh::refreshZozuduAnnotationCache(LibraryModel& model, ZozuduSession& session,
                                                        std::function<void(bool changed)> done) {
    refreshZozuduAnnotationCache(model, SessionFacts{session.isSignedIn(), session.provider()}, std::move(done));
}

void LibraryScreenRefresh::installAnnotationCacheRefresher(AnnotationCacheRefresher refresher) {
    std::lock_guard guard(refresherMutex);
    installedRefresher = std::move(refresher);
}

void LibraryScreenRefresh::refreshZozuduAnnotationCache(LibraryModel& model, const SessionFacts& session,
                                                        std::function<void(bool changed)> done) {
    if (!session.isSignedIn || model.isSyntheticFixture()) return done(false);
    const auto groupID = model.scope().groupID();
    const auto key = zozuduLibraryKey(AccountDataRoot::activeAccountID().value_or(""), groupID);
    std::thread([refresher = currentRefresher(), provider = session.provider, key, groupID,
                 done = std::move(done)] {
        bool changed = false;
        try {
            changed = refresher(provider, key, groupID);
        } catch (...) {
            DiagnosticsLog::append("index", "zozudu annotations read failed: " + describe(std::current_exception()));
        }
        MainQueue::shared().post([done, changed] { done(changed); });
    }).detach();
}

}  // namespace quillar

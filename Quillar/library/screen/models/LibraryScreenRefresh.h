#pragma once
// Every catalogue refresh the library screen starts goes through here: at most one runs for a model, a request
// the running refresh already covers (a full one covers every request) waits for it instead of starting another,
// and one it does not cover waits for the running one to end and then looks again. The check, the generation raise
// and the storing of the new refresh happen in one main-queue step, so two callers never both start one.
//
// The screen's reader of the Zozudu annotation cache lives here too: it brings the index's cached annotations of
// the current scope up to date and says whether they changed.
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/TaskCompletion.h"

namespace quillar {

class CatalogSyncSource;
class LibraryModel;
class ZozuduProvider;
class ZozuduSession;

class LibraryScreenRefresh {
public:
    // Main queue. Finishes when the refresh it started, or the running one with an equal plan, has ended; never
    // fails (a refresh reports its own errors on the model). A discarded model finishes it at once.
    static std::shared_ptr<TaskCompletion> refreshCatalog(std::shared_ptr<CatalogSyncSource> source, bool force,
                                                          QPointer<LibraryModel> model);

    // What the annotation-cache reader needs of the Zozudu session.
    struct SessionFacts {
        bool isSignedIn = false;
        std::shared_ptr<ZozuduProvider> provider;
    };
    // The library index's refresh of one library's cached Zozudu annotations from the provider: true when they
    // changed; throws on failure. Blocking: it runs on a worker.
    using AnnotationCacheRefresher = std::function<bool(std::shared_ptr<ZozuduProvider> provider,
                                                        const std::string& libraryKey,
                                                        const std::optional<std::string>& groupID)>;
    // Until the index can fetch annotations itself, the installed refresher changes nothing and answers false.
    static void installAnnotationCacheRefresher(AnnotationCacheRefresher refresher);

    // Main queue; `done` is called on the main queue with whether the cached annotations changed. Signed out or
    // on the demo library nothing is fetched; a failure is logged under "index" and answers false.
    static void refreshZozuduAnnotationCache(LibraryModel& model, const SessionFacts& session,
                                             std::function<void(bool changed)> done);

    static void refreshZozuduAnnotationCache(LibraryModel& model, ZozuduSession& session,
                                             std::function<void(bool changed)> done);

private:
    static void attemptRefresh(std::shared_ptr<CatalogSyncSource> source, bool force, QPointer<LibraryModel> model,
                               std::shared_ptr<TaskCompletion> done);
};

}  // namespace quillar

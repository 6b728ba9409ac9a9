// Bringing the catalogue up to date from the remote library, and the scope status line.
//
// A refresh is tied to the generation it started with: every step on the main queue checks that the generation,
// the task and the active account are still its own, and a retired refresh ends without touching the model. The
// remote calls block, so they run on workers; the documents fetch and the three child fetches run at once.
#include <algorithm>
#include <thread>
#include <unordered_set>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/models/CatalogRefreshRun.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/papers/RequestErrorClassification.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"

namespace quillar {

namespace {

constexpr const char* libraryCountKey = "quillar.analytics.libraryCount";

// Runs blocking work away from the main queue.
void onWorker(std::function<void()> work) { std::thread(std::move(work)).detach(); }

// Runs `step` on the main queue while the model lives.
void onMain(QPointer<LibraryModel> model, std::function<void(LibraryModel&)> step) {
    MainQueue::shared().post([model, step = std::move(step)] {
        if (model) step(*model);
    });
}

template <class Record>
std::vector<Record> uniqueByID(std::vector<Record> records) {
    std::unordered_set<std::string> seen;
    std::vector<Record> unique;
    unique.reserve(records.size());
    for (auto& record : records)
        if (seen.insert(record.id).second) unique.push_back(std::move(record));
    return unique;
}

}  // namespace

std::shared_ptr<TaskCompletion> LibraryModel::startCatalogRefresh(std::shared_ptr<CatalogSyncSource> source,
                                                                  bool forceFull) {
    if (catalogRefresh) return catalogRefresh->task.completion;
    adoptActiveAccount();
    const auto plan = catalogSyncPlan(forceFull);
    state_.catalogGeneration += 1;  // unsigned: wraps
    const auto active = activeAccount();
    setCatalogOwner(CatalogOwner{active});
    CatalogRefreshContext context{state_.catalogGeneration, active, std::move(source), state_.scope.groupID(), plan};
    catalogRefresh = CatalogRefresh{CancellableTask{}, plan, active, context.groupID};
    auto completion = catalogRefresh->task.completion;
    runCatalogRefresh(QPointer<LibraryModel>(this), std::move(context), catalogRefresh->task.stopSource.get_token(),
                      completion);
    return completion;
}

void LibraryModel::runCatalogRefresh(QPointer<LibraryModel> model, CatalogRefreshContext context, std::stop_token task,
                                     std::shared_ptr<TaskCompletion> completion) {
    auto run = std::make_shared<CatalogRefreshRun>(std::move(context), std::move(task));
    run->completion = std::move(completion);
    MainQueue::shared().post([model, run] {
        if (!model) {
            run->completion->finish();
            return;
        }
        model->syncCatalog(run);
    });
}

bool LibraryModel::isCurrent(const CatalogRefreshRun& run) const {
    return run.context.isCurrent(state_.catalogGeneration, run.task.stop_requested(), activeAccount());
}

void LibraryModel::updateCatalogPhase(const std::string& phaseKey, int completed, int total) {
    const auto phase = L10nCatalog::localizedText(phaseKey);
    catalogSyncProgress_->update({phase, "", completed, total});
    if (statusMessage_ != phase) setStatusMessage(phase);
}

void LibraryModel::syncCatalog(std::shared_ptr<CatalogRefreshRun> run) {
    setErrorMessage(std::nullopt);
    setIsLoading(true);
    catalogSyncProgress_->update({L10nCatalog::localizedText("library.sync.phase.starting"), "", 0, 0});
    setIsSyntheticFixture(false);
    fetchAndApplyCatalog(std::move(run));
}

// Every way a run ends comes here: the children are stopped and joined, then the last step clears the loading
// state, the progress and the running refresh, when its generation is still the model's.
void LibraryModel::endCatalogRefreshRun(std::shared_ptr<CatalogRefreshRun> run) {
    onWorker([model = QPointer<LibraryModel>(this), run] {
        run->stopAndJoinChildren();
        MainQueue::shared().post([model, run] {
            if (model && model->state_.catalogGeneration == run->context.generation) {
                model->setIsLoading(false);
                model->catalogSyncProgress_->update({});
                model->catalogRefresh.reset();
            }
            run->completion->finish();
        });
    });
}

void LibraryModel::fetchAndApplyCatalog(std::shared_ptr<CatalogRefreshRun> run) {
    run->previousStatus = statusMessage_;
    run->startTime = Clock::shared().now();
    onWorker([model = QPointer<LibraryModel>(this), run] {
        const auto& source = *run->context.source;
        // Discarded adds whose deletion failed go first, so that the library read below no longer holds them.
        retryOwedAddDiscards(source, run->task);
        try {
            run->libraryVersion =
                source.libraryAPI()->fetchTopItemVersions(source.userID(), run->context.groupID, run->task);
        } catch (...) {
            // A library without a known version is still worth refreshing; the stored catalogue then carries none.
            run->libraryVersion.reset();
        }
        MainQueue::shared().post([model, run] {
            if (!model) return run->completion->finish();
            if (!model->isCurrent(*run)) return model->endCatalogRefreshRun(run);
            model->startCatalogFetches(run);
        });
    });
}

void LibraryModel::startCatalogFetches(std::shared_ptr<CatalogRefreshRun> run) {
    updateCatalogPhase("library.sync.phase.documents", 0, 0);
    const auto source = run->context.source;
    const auto groupID = run->context.groupID;
    const auto stop = run->children.get_token();
    run->groups = std::async(std::launch::async, [source, stop] {
        return source->libraryAPI()->fetchGroups(source->userID(), stop);
    });
    run->collections = std::async(std::launch::async, [source, groupID, stop] {
        return source->collections(groupID, stop);
    });
    run->trash = std::async(std::launch::async, [source, groupID, stop] {
        return source->trashedDocuments(groupID, stop);
    });

    const auto generation = run->context.generation;
    onWorker([model = QPointer<LibraryModel>(this), run, generation] {
        auto progress = [model, generation](std::int64_t count) {
            onMain(model, [generation, count](LibraryModel& m) { m.reportFetchedCount(generation, count); });
        };
        try {
            run->fetchedDocuments = run->context.source->documents(run->context.groupID, progress, run->task);
            run->membership = run->context.source->lastDocumentsMembership();
        } catch (...) {
            auto error = std::current_exception();
            run->stopAndJoinChildren();
            MainQueue::shared().post([model, run, error] {
                if (!model) return run->completion->finish();
                model->showCatalogFetchFailure(*run, error);
                model->endCatalogRefreshRun(run);
            });
            return;
        }
        MainQueue::shared().post([model, run] {
            if (!model) return run->completion->finish();
            model->afterDocumentsFetched(run);
        });
    });
}

void LibraryModel::afterDocumentsFetched(std::shared_ptr<CatalogRefreshRun> run) {
    if (!isCurrent(*run)) return endCatalogRefreshRun(run);
    const auto& current = catalogSyncProgress_->state();
    updateCatalogPhase("library.sync.phase.groups_folders", current.completed, current.total);
    onWorker([model = QPointer<LibraryModel>(this), run] {
        std::vector<RemoteGroup> groups;
        std::vector<RemoteCollection> collections;
        std::optional<std::vector<RemoteDocument>> trash;
        std::exception_ptr failure;
        try {
            groups = run->groups.get();
            collections = run->collections.get();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            try {
                trash = run->trash.get();
            } catch (...) {
                // A trash that cannot be listed keeps the one shown.
            }
        }
        MainQueue::shared().post([model, run, failure, groups = std::move(groups),
                                  collections = std::move(collections), trash = std::move(trash)]() mutable {
            if (!model) return run->completion->finish();
            if (failure) {
                model->showCatalogFetchFailure(*run, failure);
                return model->endCatalogRefreshRun(run);
            }
            if (!model->isCurrent(*run)) return model->endCatalogRefreshRun(run);
            model->applyFetchedCatalog(run, std::move(groups), std::move(collections), std::move(trash));
        });
    });
}

void LibraryModel::applyFetchedCatalog(std::shared_ptr<CatalogRefreshRun> run, std::vector<RemoteGroup> groups,
                                       std::vector<RemoteCollection> collections,
                                       std::optional<std::vector<RemoteDocument>> trash) {
    if (trash) {
        sortByTitle(*trash);
        setTrashedDocuments(std::move(*trash));
    }
    const auto locale = localSources_.currentLocale();
    std::stable_sort(groups.begin(), groups.end(), [&](const RemoteGroup& a, const RemoteGroup& b) {
        return LocaleText::ascending(a.name, b.name, locale);
    });
    setGroups(std::move(groups));
    const auto fetchedCount = static_cast<std::int64_t>(run->fetchedDocuments.size());
    setDocuments(sortDocuments(uniqueByID(std::move(run->fetchedDocuments)), state_.sortOrder));
    invalidateDocumentMemos();
    setCollections(uniqueByID(std::move(collections)));

    const int collectionCount = static_cast<int>(state_.collections.size());
    updateCatalogPhase("library.sync.phase.folder_membership", collectionCount, std::max(collectionCount, 1));
    std::map<std::string, std::set<std::string>> membership;
    for (const auto& collection : state_.collections) {
        auto found = run->membership.find(collection.id);
        membership[collection.id] = found == run->membership.end() ? std::set<std::string>{} : found->second;
    }
    setDocumentIDsByCollection(std::move(membership));
    if (state_.collectionFilter.kind() == LibraryCollectionFilter::Kind::collection &&
        std::none_of(state_.collections.begin(), state_.collections.end(),
                     [&](const RemoteCollection& c) { return c.id == state_.collectionFilter.collectionName(); }))
        setCollectionFilter(LibraryCollectionFilter::Kind::all);
    setLastSynced(run->startTime);
    setCatalogLibraryVersion(run->libraryVersion);
    catalogDidChange();

    run->fetchedCount = fetchedCount;
    scheduleCatalogPersist(true)->whenFinished([model = QPointer<LibraryModel>(this), run](std::exception_ptr failure) {
        if (!model) return run->completion->finish();
        model->finishCatalogWrite(run, failure);
    });
}

void LibraryModel::finishCatalogWrite(std::shared_ptr<CatalogRefreshRun> run, std::exception_ptr failure) {
    if (!isCurrent(*run)) return endCatalogRefreshRun(run);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            setErrorMessage(std::string(error.what()));
        } catch (...) {
            setErrorMessage(std::string());
        }
        setStatusMessage(L10nCatalog::localizedText(state_.documents.empty() ? "library.model.fetch_failed"
                                                                             : "library.model.fetch_failed_cached"));
        QuillarAnalytics::trackSignal("Sync.failed", {{"reason", "unknown"}, {"scope", "library"}});
        return endCatalogRefreshRun(run);
    }
    QuillarAnalytics::trackSyncSucceeded(QuillarAnalytics::SyncScope::library, std::nullopt, run->fetchedCount, 0, 0,
                                         0);
    updateScopeStatus(static_cast<int>(state_.documents.size()), static_cast<int>(state_.collections.size()),
                      L10nCatalog::localizedText("library.model.full"));
    if (const auto account = activeAccount(); account && sortIndexSweepStarter_) sortIndexSweepStarter_(*account);
    endCatalogRefreshRun(run);
}

void LibraryModel::showCatalogFetchFailure(const CatalogRefreshRun& run, std::exception_ptr error) {
    if (!isCurrent(run)) return;
    const auto kind = classifyRequestError(error);
    const bool haveDocuments = !state_.documents.empty();
    std::string description;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        description = e.what();
    } catch (...) {
    }
    switch (kind) {
        case RequestErrorClass::cancelled:
            setStatusMessage(run.previousStatus);
            break;
        case RequestErrorClass::offline:
        case RequestErrorClass::transient:
            if (haveDocuments) {
                setStatusMessage(L10nCatalog::localizedText("library.model.unreachable_cached"));
            } else {
                setErrorMessage(description);
                setStatusMessage(L10nCatalog::localizedText("library.model.fetch_failed"));
            }
            break;
        case RequestErrorClass::permanent:
            setErrorMessage(description);
            setStatusMessage(L10nCatalog::localizedText(haveDocuments ? "library.model.fetch_failed_cached"
                                                                      : "library.model.fetch_failed"));
            break;
    }
    QuillarAnalytics::trackSyncFailed(QuillarAnalytics::syncFailureReason(error), QuillarAnalytics::SyncScope::library,
                                      std::nullopt, QuillarAnalytics::syncFailureStatus(error));
}

void LibraryModel::reportFetchedCount(std::uint64_t generation, std::int64_t count) {
    if (state_.catalogGeneration != generation || !catalogSyncProgress_->hasPhase()) return;
    auto state = catalogSyncProgress_->state();
    state.detail = L10nCatalog::formattedText("library.sync.papers_fetched", {count});
    state.completed = static_cast<int>(count);
    catalogSyncProgress_->update(std::move(state));
}

void LibraryModel::cancelCatalogRefresh() {
    state_.catalogGeneration += 1;
    if (catalogRefresh) {
        catalogRefresh->task.cancel();
        catalogRefresh.reset();
    }
    if (isLoading_) setIsLoading(false);
    catalogSyncProgress_->update({});
}

void LibraryModel::catalogDidChange() {
    scheduleCatalogPersist(false);
    platform::Defaults::standard().setInteger(libraryCountKey, static_cast<std::int64_t>(state_.documents.size()));
}

void LibraryModel::updateScopeStatus(int documentCount, int collectionCount, const std::string& modeText) {
    const auto visible = filteredDocuments();
    const auto stored = localSources_.loadStoredFileIds();
    std::int64_t withPDF = 0;
    std::int64_t storedLocally = 0;
    for (const auto& document : *visible) {
        if (!document.fileID) continue;
        ++withPDF;
        if (stored.contains(*document.fileID)) ++storedLocally;
    }
    setStatusMessage(L10nCatalog::formattedText(
        "library.model.scope_status",
        {scopeDisplayName(), static_cast<std::int64_t>(visible->size()), std::int64_t(documentCount), withPDF,
         storedLocally, std::int64_t(collectionCount), modeText}));
}

std::string LibraryModel::scopeDisplayName() const {
    const auto& groupID = state_.scope.groupID();
    if (!groupID) return L10nCatalog::localizedText("library.model.scope.personal");
    for (const auto& group : state_.groups)
        if (group.id == *groupID) return group.name;
    return L10nCatalog::localizedText("library.model.scope.group");
}

}  // namespace quillar

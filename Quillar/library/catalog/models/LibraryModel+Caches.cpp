// The duplicate groups and the smart-view counts: recomputed away from the main thread once the catalogue has
// been quiet for 200 ms, each new run stopping the one before; a result comes back through a QPointer and is
// stored only when it differs.
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"

namespace quillar {

namespace {
constexpr auto quietPeriod = std::chrono::milliseconds(200);
}

void LibraryModel::followCatalogueForCaches() {
    connect(this, &LibraryModel::documentsChanged, this, [this] {
        scheduleDuplicateGroups();
        scheduleSmartViewCounts();
    });
    for (auto signal : {&LibraryModel::trashedDocumentsChanged, &LibraryModel::documentIDsByCollectionChanged,
                        &LibraryModel::localCacheEpochChanged, &LibraryModel::readingStateEpochChanged,
                        &LibraryModel::duplicateGroupsCacheChanged})
        connect(this, signal, this, &LibraryModel::scheduleSmartViewCounts);
}

void LibraryModel::scheduleDuplicateGroups() {
    if (duplicateGroupsQuiet_) duplicateGroupsQuiet_->cancel();
    QPointer<LibraryModel> self(this);
    duplicateGroupsQuiet_ = MainQueue::shared().postAfter(quietPeriod, [self] {
        if (self) self->deliverDocumentsForDuplicates();
    });
}

void LibraryModel::deliverDocumentsForDuplicates() {
    // A list equal to the last one delivered starts nothing.
    if (lastDocumentsForDuplicates_ && *lastDocumentsForDuplicates_ == state_.documents) return;
    lastDocumentsForDuplicates_ = state_.documents;
    duplicateGroupsTask_.request_stop();
    duplicateGroupsTask_ = std::stop_source();
    QPointer<LibraryModel> self(this);
    runInBackground_([self, documents = state_.documents, locale = localSources_.currentLocale(),
                      stop = duplicateGroupsTask_.get_token()] {
        auto groups = LibraryCatalogDuplicateFinder::duplicateGroups(documents, locale, stop);
        if (!groups || stop.stop_requested()) return;
        MainQueue::shared().post([self, stop, groups = std::move(*groups)]() mutable {
            if (!self || stop.stop_requested()) return;
            if (groups != self->state_.duplicateGroupsCache) self->setDuplicateGroupsCache(std::move(groups));
        });
    });
}

void LibraryModel::scheduleSmartViewCounts() {
    if (smartViewCountsQuiet_) smartViewCountsQuiet_->cancel();
    QPointer<LibraryModel> self(this);
    smartViewCountsQuiet_ = MainQueue::shared().postAfter(quietPeriod, [self] {
        if (self) self->deliverSmartViewCounts();
    });
}

void LibraryModel::deliverSmartViewCounts() {
    std::set<std::string> inCollections;
    for (const auto& [id, members] : state_.documentIDsByCollection) inCollections.insert(members.begin(), members.end());
    int duplicateCount = 0;
    for (const auto& group : state_.duplicateGroupsCache) duplicateCount += static_cast<int>(group.size());
    smartViewCountsTask_.request_stop();
    smartViewCountsTask_ = std::stop_source();
    QPointer<LibraryModel> self(this);
    runInBackground_([self, sources = localSources_, documents = state_.documents,
                      trashed = static_cast<int>(state_.trashedDocuments.size()),
                      inCollections = std::move(inCollections), duplicateCount,
                      stop = smartViewCountsTask_.get_token()] {
        if (stop.stop_requested()) return;
        const auto storedFileIds = sources.loadStoredFileIds();
        const auto states = sources.loadStates();
        const auto cutoff = LibraryDocumentList::recentlyAddedCutoff(sources.currentTime());
        auto counts = LibraryFacets::smartViewCounts(documents, trashed, inCollections, duplicateCount, storedFileIds,
                                                     *states, cutoff);
        if (stop.stop_requested()) return;
        MainQueue::shared().post([self, stop, counts = std::move(counts)]() mutable {
            if (!self || stop.stop_requested()) return;
            if (counts != self->state_.smartViewCountsCache) self->setSmartViewCountsCache(std::move(counts));
        });
    });
}

}  // namespace quillar

#include "Quillar/library/catalog/models/LibraryModel.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/reading/ReadingStateStore.h"

namespace quillar {

LibraryModel::LibraryModel(QObject* parent) : LibraryModel(Dependencies{}, parent) {}

LibraryModel::LibraryModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      statusMessage_(L10nCatalog::localizedText("library.model.not_fetched")),
      catalogSyncProgress_(new CatalogSyncProgress(this)),
      transferProgress_(new PDFTransferProgress(this)),
      catalogPersistence_(std::make_unique<CatalogPersistScheduler>(std::move(dependencies.catalogWrite))),
      webDAVFileSync_(dependencies.webDAVFileSync ? std::move(dependencies.webDAVFileSync) : WebDAVFileSync::shared()),
      localSources_(dependencies.localSources ? std::move(*dependencies.localSources) : LibraryLocalSources::live()),
      runInBackground_(std::move(dependencies.runInBackground)) {
    if (!runInBackground_) {
        backgroundQueue_ = std::make_unique<SerialQueue>("quillar.library.derived");
        runInBackground_ = [queue = backgroundQueue_.get()](std::function<void()> work) { queue->async(std::move(work)); };
    }
    // Each reading-state change raises the epoch on the main queue.
    QPointer<LibraryModel> self(this);
    readingStateObserver_ = NotificationCenter::defaultCenter().addObserver(
        ReadingStateStore::didChangeNotification, nullptr, [self](const Notification&) {
            MainQueue::shared().post([self] {
                if (self) self->setReadingStateEpoch(self->readingStateEpoch() + 1);
            });
        });
    // The WebDAV readiness follows the shared file-sync state, delivered on the main queue.
    webDAVObservation_ = webDAVFileSync_->addChangeObserver([self] {
        MainQueue::shared().post([self] {
            if (self) self->followWebDAVFileSync();
        });
    });
    followWebDAVFileSync();
    followCatalogueForCaches();
}

LibraryModel::~LibraryModel() {
    webDAVFileSync_->removeChangeObserver(webDAVObservation_);
    if (duplicateGroupsQuiet_) duplicateGroupsQuiet_->cancel();
    if (smartViewCountsQuiet_) smartViewCountsQuiet_->cancel();
    duplicateGroupsTask_.request_stop();
    smartViewCountsTask_.request_stop();
}

void LibraryModel::followWebDAVFileSync() {
    const auto settings = webDAVFileSync_->settings();
    // The sync mode is not consulted: complete settings with a stored password are enough.
    const bool ready = !settings.address.empty() && !settings.username.empty() && webDAVFileSync_->hasPassword();
    if (ready != webDAVReady_) setWebDAVReady(ready);
}

template <class T>
void LibraryModel::publish(T& field, T value, void (LibraryModel::*changed)()) {
    emit willChange();
    state_.clearDerivedMemos();
    field = std::move(value);
    emit(this->*changed)();
}

void LibraryModel::setDocuments(std::vector<RemoteDocument> documents) {
    emit willChange();
    state_.clearDerivedMemos();
    state_.documents = std::move(documents);
    // The memos over the documents go before the announcement: observers read the new list through them.
    state_.invalidateDocumentMemos();
    emit documentsChanged();
}
void LibraryModel::setDuplicateGroupsCache(std::vector<std::vector<RemoteDocument>> groups) {
    publish(state_.duplicateGroupsCache, std::move(groups), &LibraryModel::duplicateGroupsCacheChanged);
}
void LibraryModel::setSmartViewCountsCache(LibraryFacets::Counts counts) {
    publish(state_.smartViewCountsCache, std::move(counts), &LibraryModel::smartViewCountsCacheChanged);
}
void LibraryModel::setTrashedDocuments(std::vector<RemoteDocument> documents) {
    publish(state_.trashedDocuments, std::move(documents), &LibraryModel::trashedDocumentsChanged);
}
void LibraryModel::setCollections(std::vector<RemoteCollection> collections) {
    publish(state_.collections, std::move(collections), &LibraryModel::collectionsChanged);
}
void LibraryModel::setGroups(std::vector<RemoteGroup> groups) {
    publish(state_.groups, std::move(groups), &LibraryModel::groupsChanged);
}
void LibraryModel::setDocumentIDsByCollection(std::map<std::string, std::set<std::string>> membership) {
    publish(state_.documentIDsByCollection, std::move(membership), &LibraryModel::documentIDsByCollectionChanged);
}
void LibraryModel::setScope(LibraryScope scope) { publish(state_.scope, std::move(scope), &LibraryModel::scopeChanged); }
void LibraryModel::setCollectionFilter(LibraryCollectionFilter filter) {
    publish(state_.collectionFilter, std::move(filter), &LibraryModel::collectionFilterChanged);
}
void LibraryModel::setSelectedTags(std::set<std::string> tags) {
    publish(state_.selectedTags, std::move(tags), &LibraryModel::selectedTagsChanged);
}
void LibraryModel::setSelectedDocumentIDs(std::set<std::string> ids) {
    publish(state_.selectedDocumentIDs, std::move(ids), &LibraryModel::selectedDocumentIDsChanged);
}
void LibraryModel::setSearchQuery(std::string query) {
    publish(state_.searchQuery, std::move(query), &LibraryModel::searchQueryChanged);
}
void LibraryModel::setSortOrder(LibrarySortOrder order) { publish(state_.sortOrder, order, &LibraryModel::sortOrderChanged); }
void LibraryModel::setLastSynced(std::optional<TimePoint> date) {
    publish(state_.lastSynced, date, &LibraryModel::lastSyncedChanged);
}
void LibraryModel::setIsSyntheticFixture(bool value) {
    publish(state_.isSyntheticFixture, value, &LibraryModel::isSyntheticFixtureChanged);
}
void LibraryModel::setLocalCacheEpoch(std::uint64_t value) {
    publish(state_.localCacheEpoch, value, &LibraryModel::localCacheEpochChanged);
}
void LibraryModel::setReadingStatusFilter(std::optional<LibraryReadingStatus> status) {
    publish(state_.readingStatusFilter, status, &LibraryModel::readingStatusFilterChanged);
}
void LibraryModel::setReadingStateEpoch(std::uint64_t value) {
    publish(state_.readingStateEpoch, value, &LibraryModel::readingStateEpochChanged);
}
void LibraryModel::setIsLoading(bool value) { publish(isLoading_, value, &LibraryModel::isLoadingChanged); }
void LibraryModel::setIsSwitchingScope(bool value) {
    publish(isSwitchingScope_, value, &LibraryModel::isSwitchingScopeChanged);
}
void LibraryModel::setOpeningDocumentID(std::optional<std::string> id) {
    publish(openingDocumentID_, std::move(id), &LibraryModel::openingDocumentIDChanged);
}
void LibraryModel::setQueuedDocumentIDs(std::vector<std::string> ids) {
    publish(queuedDocumentIDs_, std::move(ids), &LibraryModel::queuedDocumentIDsChanged);
}
void LibraryModel::setErrorMessage(std::optional<std::string> message) {
    publish(errorMessage_, std::move(message), &LibraryModel::errorMessageChanged);
}
void LibraryModel::setWebDAVReady(bool value) { publish(webDAVReady_, value, &LibraryModel::webDAVReadyChanged); }
void LibraryModel::setPDFTransferFailure(std::optional<PDFTransferFailure> failure) {
    publish(pdfTransferFailure_, std::move(failure), &LibraryModel::pdfTransferFailureChanged);
}
void LibraryModel::setStatusMessage(std::string message) {
    publish(statusMessage_, std::move(message), &LibraryModel::statusMessageChanged);
}
void LibraryModel::setIsPrefetching(bool value) { publish(isPrefetching_, value, &LibraryModel::isPrefetchingChanged); }
void LibraryModel::setPrefetchCompleted(int value) {
    publish(prefetchCompleted_, value, &LibraryModel::prefetchCompletedChanged);
}
void LibraryModel::setPrefetchTotal(int value) { publish(prefetchTotal_, value, &LibraryModel::prefetchTotalChanged); }
void LibraryModel::setIsBulkWorking(bool value) { publish(isBulkWorking_, value, &LibraryModel::isBulkWorkingChanged); }
void LibraryModel::setBulkCompleted(int value) { publish(bulkCompleted_, value, &LibraryModel::bulkCompletedChanged); }
void LibraryModel::setBulkTotal(int value) { publish(bulkTotal_, value, &LibraryModel::bulkTotalChanged); }
void LibraryModel::setPDFUploadPhase(PDFUploadPhase phase) {
    publish(pdfUploadPhase_, phase, &LibraryModel::pdfUploadPhaseChanged);
}
void LibraryModel::setIsDownloadingPDF(bool value) {
    publish(isDownloadingPDF_, value, &LibraryModel::isDownloadingPDFChanged);
}
void LibraryModel::setPDFDownloadDetail(std::string detail) {
    publish(pdfDownloadDetail_, std::move(detail), &LibraryModel::pdfDownloadDetailChanged);
}

}  // namespace quillar

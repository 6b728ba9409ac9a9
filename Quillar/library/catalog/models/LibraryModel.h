#pragma once
// The library window's model: the catalogue of the active Zozudu account and scope, the user's choices of view,
// order, filters and selection, the state of catalogue syncs and PDF transfers, and memoised derived lists. Main
// thread only. Every published field announces each assignment, even of an equal value (callers compare first),
// and every announcement empties the four memos that depend on filters, selection or local copies. Work off the
// main thread reaches the model only through a QPointer.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/CancellableTask.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/library/catalog/persistence/CatalogPersistScheduler.h"
#include "Quillar/library/catalog/sync/CatalogRefreshContext.h"
#include "Quillar/library/catalog/sync/CatalogSyncPlan.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"
#include "Quillar/library/catalog/list/LibraryDocumentList.h"
#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"
#include "Quillar/library/catalog/list/LibraryFacets.h"
#include "Quillar/library/catalog/sync/LibraryLocalSources.h"
#include "Quillar/library/transfers/PDFAvailability.h"
#include "Quillar/library/transfers/PDFTransferFailure.h"
#include "Quillar/library/OpenPaper.h"
#include "Quillar/sync/ZozuduPDFFetch.h"
#include "Quillar/library/catalog/models/CatalogSyncProgress.h"
#include "Quillar/library/transfers/models/PDFTransferProgress.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "Quillar/library/OpenPaper.h"
#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"
#include "Quillar/papers/PaperMetadataResolver.h"
#include "Quillar/sync/ZozuduPDFAddStage.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/CreatedZozuduItem.h"

namespace quillar {

struct CatalogRefreshRun;
class ZozuduProvider;

class LibraryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library window makes its model.")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSwitchingScope READ isSwitchingScope NOTIFY isSwitchingScopeChanged)
    Q_PROPERTY(QString searchQuery READ searchQueryText NOTIFY searchQueryChanged)
    Q_PROPERTY(QString openingDocumentID READ openingDocumentIDText NOTIFY openingDocumentIDChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool webDAVReady READ webDAVReady NOTIFY webDAVReadyChanged)
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isSyntheticFixture READ isSyntheticFixture NOTIFY isSyntheticFixtureChanged)
    Q_PROPERTY(bool isPrefetching READ isPrefetching NOTIFY isPrefetchingChanged)
    Q_PROPERTY(int prefetchCompleted READ prefetchCompleted NOTIFY prefetchCompletedChanged)
    Q_PROPERTY(int prefetchTotal READ prefetchTotal NOTIFY prefetchTotalChanged)
    Q_PROPERTY(bool isBulkWorking READ isBulkWorking NOTIFY isBulkWorkingChanged)
    Q_PROPERTY(int bulkCompleted READ bulkCompleted NOTIFY bulkCompletedChanged)
    Q_PROPERTY(int bulkTotal READ bulkTotal NOTIFY bulkTotalChanged)
    Q_PROPERTY(qulonglong localCacheEpoch READ localCacheEpoch NOTIFY localCacheEpochChanged)
    Q_PROPERTY(qulonglong readingStateEpoch READ readingStateEpoch NOTIFY readingStateEpochChanged)
    Q_PROPERTY(bool isDownloadingPDF READ isDownloadingPDF NOTIFY isDownloadingPDFChanged)
    Q_PROPERTY(QString pdfDownloadDetail READ pdfDownloadDetailText NOTIFY pdfDownloadDetailChanged)
    Q_PROPERTY(CatalogSyncProgress* catalogSyncProgress READ catalogSyncProgress CONSTANT)
    Q_PROPERTY(PDFTransferProgress* transferProgress READ transferProgress CONSTANT)

public:
    struct Dependencies {
        std::shared_ptr<WebDAVFileSync> webDAVFileSync;       // the shared state when none
        CatalogPersistScheduler::WriteFunction catalogWrite;  // LibraryCatalogSnapshot::write when none
        std::optional<LibraryLocalSources> localSources;      // LibraryLocalSources::live() when none
        // Runs the duplicate and count work away from the main thread; a worker queue of the model when none.
        std::function<void(std::function<void()>)> runInBackground;
    };
    using SharedDocuments = LibraryDocumentList::SharedDocuments;

    explicit LibraryModel(QObject* parent = nullptr);
    explicit LibraryModel(Dependencies dependencies, QObject* parent = nullptr);
    ~LibraryModel() override;

    const LibraryCatalogState& state() const { return state_; }

    // ---- published catalogue and choices
    const std::vector<RemoteDocument>& documents() const { return state_.documents; }
    void setDocuments(std::vector<RemoteDocument> documents);  // also invalidates the document memos
    const std::vector<RemoteDocument>& trashedDocuments() const { return state_.trashedDocuments; }
    void setTrashedDocuments(std::vector<RemoteDocument> documents);
    const std::vector<RemoteCollection>& collections() const { return state_.collections; }
    void setCollections(std::vector<RemoteCollection> collections);
    const std::vector<RemoteGroup>& groups() const { return state_.groups; }
    void setGroups(std::vector<RemoteGroup> groups);
    const std::map<std::string, std::set<std::string>>& documentIDsByCollection() const {
        return state_.documentIDsByCollection;
    }
    void setDocumentIDsByCollection(std::map<std::string, std::set<std::string>> membership);
    const LibraryScope& scope() const { return state_.scope; }
    void setScope(LibraryScope scope);
    const LibraryCollectionFilter& collectionFilter() const { return state_.collectionFilter; }
    void setCollectionFilter(LibraryCollectionFilter filter);
    const std::set<std::string>& selectedTags() const { return state_.selectedTags; }
    void setSelectedTags(std::set<std::string> tags);
    const std::set<std::string>& selectedDocumentIDs() const { return state_.selectedDocumentIDs; }
    void setSelectedDocumentIDs(std::set<std::string> ids);
    const std::string& searchQuery() const { return state_.searchQuery; }
    void setSearchQuery(std::string query);
    LibrarySortOrder sortOrder() const { return state_.sortOrder; }
    void setSortOrder(LibrarySortOrder order);
    const std::optional<TimePoint>& lastSynced() const { return state_.lastSynced; }
    void setLastSynced(std::optional<TimePoint> date);
    bool isSyntheticFixture() const { return state_.isSyntheticFixture; }
    void setIsSyntheticFixture(bool value);
    std::uint64_t localCacheEpoch() const { return state_.localCacheEpoch; }
    void setLocalCacheEpoch(std::uint64_t value);
    const std::optional<LibraryReadingStatus>& readingStatusFilter() const { return state_.readingStatusFilter; }
    void setReadingStatusFilter(std::optional<LibraryReadingStatus> status);
    std::uint64_t readingStateEpoch() const { return state_.readingStateEpoch; }
    void setReadingStateEpoch(std::uint64_t value);

    // ---- published status and transfer fields
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool value);
    bool isSwitchingScope() const { return isSwitchingScope_; }
    void setIsSwitchingScope(bool value);
    const std::optional<std::string>& openingDocumentID() const { return openingDocumentID_; }
    void setOpeningDocumentID(std::optional<std::string> id);
    const std::vector<std::string>& queuedDocumentIDs() const { return queuedDocumentIDs_; }
    void setQueuedDocumentIDs(std::vector<std::string> ids);
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(std::optional<std::string> message);
    bool webDAVReady() const { return webDAVReady_; }
    void setWebDAVReady(bool value);
    const std::optional<PDFTransferFailure>& pdfTransferFailure() const { return pdfTransferFailure_; }
    void setPDFTransferFailure(std::optional<PDFTransferFailure> failure);
    const std::string& statusMessage() const { return statusMessage_; }
    void setStatusMessage(std::string message);
    bool isPrefetching() const { return isPrefetching_; }
    void setIsPrefetching(bool value);
    int prefetchCompleted() const { return prefetchCompleted_; }
    void setPrefetchCompleted(int value);
    int prefetchTotal() const { return prefetchTotal_; }
    void setPrefetchTotal(int value);
    bool isBulkWorking() const { return isBulkWorking_; }
    void setIsBulkWorking(bool value);
    int bulkCompleted() const { return bulkCompleted_; }
    void setBulkCompleted(int value);
    int bulkTotal() const { return bulkTotal_; }
    void setBulkTotal(int value);
    PDFUploadPhase pdfUploadPhase() const { return pdfUploadPhase_; }
    void setPDFUploadPhase(PDFUploadPhase phase);
    bool isDownloadingPDF() const { return isDownloadingPDF_; }
    void setIsDownloadingPDF(bool value);
    const std::string& pdfDownloadDetail() const { return pdfDownloadDetail_; }
    void setPDFDownloadDetail(std::string detail);

    CatalogSyncProgress* catalogSyncProgress() const { return catalogSyncProgress_; }
    PDFTransferProgress* transferProgress() const { return transferProgress_; }

    // ---- tasks (unpublished): filled by the refresh, the transfers and the demo library
    std::optional<CancellableTask> pdfTransferTask;
    bool isPrefetchCancelled = false;
    struct CatalogRefresh {
        CancellableTask task;
        CatalogSyncPlan plan;
        std::optional<std::string> accountID;  // whose library it reads
        std::optional<std::string> groupID;    // the scope it reads
    };
    std::optional<CatalogRefresh> catalogRefresh;
    std::optional<CancellableTask> demoPapersDrawing;
    std::optional<TimePoint> lastLibraryChangeCheck() const { return state_.lastLibraryChangeCheck; }
    void setLastLibraryChangeCheck(std::optional<TimePoint> date) { state_.lastLibraryChangeCheck = date; }
    std::optional<std::int64_t> catalogLibraryVersion() const { return state_.catalogLibraryVersion; }
    void setCatalogLibraryVersion(std::optional<std::int64_t> version) { state_.catalogLibraryVersion = version; }
    const std::optional<CatalogOwner>& catalogOwner() const { return state_.catalogOwner; }
    void setCatalogOwner(std::optional<CatalogOwner> owner) { state_.catalogOwner = std::move(owner); }
    CatalogPersistScheduler& catalogPersistence() { return *catalogPersistence_; }

    // ---- memos
    void invalidateDocumentMemos() { state_.invalidateDocumentMemos(); }
    std::uint64_t documentsRevision() const { return state_.documentsRevision; }

    // ---- stored catalogue and owner
    // Makes the model belong to the active account: a model that held another account's catalogue is emptied and
    // shows the new account's stored catalogue. A model that never held one is left alone.
    void adoptActiveAccount();
    // Shows the active account's stored catalogue while the model holds no documents (never over the sample).
    void loadOfflineCatalogIfEmpty();
    // Puts a stored catalogue into the model; `modeText` says where it comes from, for the status line.
    void applyCatalogSnapshot(const LibraryCatalogSnapshot& snapshot, const std::string& modeText);
    // The plan of the refresh about to start: since the last sync only when the model holds documents of the
    // scope whose stored catalogue is the one shown.
    CatalogSyncPlan catalogSyncPlan(bool forceFull) const;
    // Schedules a write of the current catalogue for the active account and answers its completion; a catalogue
    // owned by another account is not written (the answer is already finished).
    std::shared_ptr<TaskCompletion> scheduleCatalogPersist(bool awaited);
    // The view configuration the document window is granted for.
    LibraryDocumentWindow::Key documentWindowKey() const;

    // ---- catalogue refresh
    std::uint64_t catalogGeneration() const { return state_.catalogGeneration; }
    // Starts a refresh of the scope's catalogue from `source` unless one runs; answers the running refresh's end.
    std::shared_ptr<TaskCompletion> startCatalogRefresh(std::shared_ptr<CatalogSyncSource> source, bool forceFull);
    // The body of a refresh; ends quietly when the model is gone.
    static void runCatalogRefresh(QPointer<LibraryModel> model, CatalogRefreshContext context, std::stop_token task,
                                  std::shared_ptr<TaskCompletion> completion);
    // Retires every running refresh: none of them applies anything any more.
    void cancelCatalogRefresh();
    // After every change of the catalogue: schedules its write and stores the document count.
    void catalogDidChange();
    void updateScopeStatus(int documentCount, int collectionCount, const std::string& modeText);
    std::string scopeDisplayName() const;
    // The running document count of the refresh of `generation`.
    void reportFetchedCount(std::uint64_t generation, std::int64_t count);
    // Starts the annotation sort-index sweep for an account after a successful refresh; unset, nothing starts.
    using SortIndexSweepStarter = std::function<void(const std::string& accountID)>;
    void setSortIndexSweepStarter(SortIndexSweepStarter starter) { sortIndexSweepStarter_ = std::move(starter); }

    // ---- organisation actions: written remotely first, applied locally only on success
    void moveToTrash(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider);
    void restoreFromTrash(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider);
    void addToCollection(const RemoteDocument& document, const std::string& collectionID,
                         std::shared_ptr<ZozuduProvider> provider);
    void removeFromCurrentCollection(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider);
    void createCollection(const std::string& name, std::shared_ptr<ZozuduProvider> provider);
    void toggleReadMark(const RemoteDocument& document);
    void moveToTrashLocally(const RemoteDocument& document);
    void restoreLocally(const RemoteDocument& document);
    void addToCollectionLocally(const std::vector<std::string>& documentIDs, const std::string& collectionID);

    // ---- bulk runs over the selection: one document at a time, past failures, one confirmation at the end
    void moveSelectionToTrash(std::shared_ptr<ZozuduProvider> provider);
    void restoreSelection(std::shared_ptr<ZozuduProvider> provider);
    void addSelectionToCollection(const std::string& collectionID, std::shared_ptr<ZozuduProvider> provider);
    void removeSelectionFromCurrentCollection(std::shared_ptr<ZozuduProvider> provider);

    // ---- the visible list (the model only passes its state in)
    SharedDocuments visibleDocuments();
    // The visible list through its memo, for readers that ask often.
    SharedDocuments filteredDocuments();
    SharedDocuments sortedCatalog();
    SharedDocuments scopedDocuments();
    std::vector<RemoteDocument> documentsMatchingFilter(const LibraryCollectionFilter& filter) const;
    bool matchesSearch(const RemoteDocument& document, const std::string& trimmedQuery) const;
    std::vector<RemoteDocument> sortDocuments(std::vector<RemoteDocument> documents, LibrarySortOrder order) const;
    void sortByTitle(std::vector<RemoteDocument>& documents) const;
    void sortByAdded(std::vector<RemoteDocument>& documents) const;
    void sortCollectionsByName(std::vector<RemoteCollection>& collections) const;

    // ---- facets and counts
    int filterCount(const LibraryCollectionFilter& filter);
    int documentCountInCollection(const std::string& collectionID);
    const std::set<std::string>& documentIDSet();
    std::map<LibraryReadingStatus, int> readingStatusCounts();
    std::optional<DocumentReadingState> readingState(const std::string& documentID) const;
    const std::vector<std::pair<std::string, int>>& tagFrequencies();
    std::vector<LibrarySortOrder> availableSortOrders();
    std::vector<RemoteCollection> rootCollections() const;
    std::vector<RemoteCollection> childCollections(const std::string& collectionID) const;
    std::vector<LibraryFacets::TreeEntry> collectionTree() const;
    LibraryFacets::SubtreeMembers collectionSubtreeMembers(const std::string& collectionID) const;
    const std::vector<std::vector<RemoteDocument>>& duplicateGroupsCache() const { return state_.duplicateGroupsCache; }
    void setDuplicateGroupsCache(std::vector<std::vector<RemoteDocument>> groups);
    const LibraryFacets::Counts& smartViewCountsCache() const { return state_.smartViewCountsCache; }
    void setSmartViewCountsCache(LibraryFacets::Counts counts);

    // ---- PDF availability
    PDFAvailability::PrefetchContext prefetchContext() const;
    static bool isPrefetchable(const RemoteDocument& document, const PDFAvailability::PrefetchContext& context) {
        return PDFAvailability::isPrefetchable(document, context);
    }
    int prefetchableCount();
    std::vector<RemoteDocument> downloadableSelection();
    std::pair<int, bool> selectionDownloadSummary();
    WebDAVLibraryNotice::Facts webDAVOnlyFacts();
    const LibraryLocalSources& localSources() const { return localSources_; }

    // ---- selection, cancel and progress
    // Selects every visible document; with none visible the selection stays.
    void selectAllVisible();
    // The selected documents in the selection's own order, from the trash while the trash is shown.
    const std::vector<RemoteDocument>& selectedDocuments();
    void toggleDocumentSelection(const std::string& documentID);
    void toggleTag(const std::string& tag);
    // Stops the transfer in flight, its queue and a prefetch run.
    void cancelTransfers();
    void beginBulk(int total);
    void resetBulkProgress();
    void setUploadProgress(PDFUploadPhase phase, double fraction);
    void resetUploadProgress();
    void beginDownloadDisplay(const std::string& detail);
    void resetDownloadProgress();

    // ---- adding a PDF to the Zozudu library
    // What one add reached, shared with the provider's callbacks on the adding thread: the last stage that began
    // and the key of the parent item it made (or resumed).
    struct PDFAddStageBox {
        std::mutex mutex;
        std::optional<ZozuduPDFAddStage> last;
        std::optional<std::string> itemKey;
    };
    struct PDFAddRun;  // the state of one add, private to its feature file
    using PDFAddResult = std::pair<CreatedZozuduItem, std::optional<LibraryCatalogDuplicateFinder::Match>>;
    // Called on the main queue with the result, or with the failure (wrapped for display; CancellationError when
    // cancelled before the upload).
    using PDFAddCompletion = std::function<void(std::optional<PDFAddResult> result, std::exception_ptr failure)>;
    // Adds the PDF's bytes as a new item of the scope's library, resuming an interrupted WebDAV add of the same
    // file, keeps a local copy and looks for a duplicate in the catalogue.
    void addPDFToZozudu(std::string data, std::string fileName, QuillarAnalytics::PDFAddVia via,
                        std::optional<TimePoint> fileModificationDate, std::shared_ptr<ZozuduProvider> provider,
                        std::stop_token stop, PDFAddCompletion done);
    PaperMetadataResolver makeAddMetadataResolver() const;
    // Starts the clean-up of the stored pending add, only when it is the add of `itemKey`; answers whether it did.
    bool startPendingAddCleanup(std::shared_ptr<ZozuduProvider> provider, const std::optional<std::string>& itemKey);
    // Writes an added PDF into the PDF file store with its meta record; false when nothing was written (no PDF
    // bytes, a size that disagrees, an unsafe file id, a failed write). A failed meta record keeps the PDF.
    static bool storeAddedPDFCopy(const std::string& data, const CreatedZozuduItem& created, TimePoint now);

    // ---- finishing an add
    // After the user confirmed an added item: corrects it in Zozudu when the confirmation changed title, authors
    // or year, clears its pending add, puts it into the catalogue in sort order and opens it. Throws the requests'
    // errors (nothing changed then) and the opening's (the document stays in the catalogue).
    QCoro::Task<OpenPaper> completePDFAdd(CreatedZozuduItem created, std::string title,
                                          std::vector<std::string> authors, std::optional<std::int64_t> year,
                                          std::shared_ptr<ZozuduProvider> provider, std::stop_token stop = {});
    // Deletes an added item the user threw away and clears its pending add. A failure is not shown: the item is
    // recorded as owed, and the next catalogue refresh of the account deletes it.
    QCoro::Task<> discardPDFAdd(std::string itemID, std::optional<std::string> groupID,
                                std::shared_ptr<ZozuduProvider> provider);
    // Deletes the owed discards of the source's account, forgetting each one that went; blocking (a refresh's
    // worker runs it before it reads the library).
    static void retryOwedAddDiscards(const CatalogSyncSource& source, std::stop_token stop);
    // Undoes the stored pending add: its WebDAV files, then its item; the record is cleared once the item is gone
    // and no other add replaced it. Never throws.
    QCoro::Task<> cleanUpOrphanedPDFAdd(std::shared_ptr<ZozuduProvider> provider, bool failureTrigger);

    // ---- prefetch and bulk download
    // Fetches the PDFs of the documents one at a time, paced, counting progress; ends with a status text. While a
    // run goes on another is refused, but one that replaces a stopping run starts as soon as that run has ended.
    void prefetchPDFs(std::vector<RemoteDocument> documents, std::shared_ptr<ZozuduProvider> provider,
                      std::stop_token stop = {}, std::function<void()> done = {});
    // The run over every prefetchable document of the scope under the collection filter.
    void prefetchScope(std::shared_ptr<ZozuduProvider> provider, std::stop_token stop = {},
                       std::function<void()> done = {});
    // One bulk download: fetches and stores the document's PDF, then calls back on the main queue with the failure
    // or null. The library's download when none is set.
    using BulkDownload = std::function<void(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider,
                                            std::stop_token stop, std::function<void(std::exception_ptr)> done)>;
    void setBulkDownloadForTesting(BulkDownload download) { bulkDownload_ = std::move(download); }

    // ---- PDF transfers: one lane, downloads, refreshes, local copies and fetching for reading
    // A transfer: started on the main queue with the stop token of its task; its completion ends the task.
    using TransferOperation = std::function<std::shared_ptr<TaskCompletion>(std::stop_token stop)>;
    // Starts `operation` as the transfer in flight, cancelling the one that runs.
    CancellableTask runTransfer(TransferOperation operation);
    // Runs `operation` after the transfer in flight (at once when the lane is idle); cancelling the queued transfer
    // cancels the one it waits for, down the chain.
    CancellableTask queueTransfer(const std::string& documentID, TransferOperation operation);
    // Back to the state before any fetch (the account changed), then the active account's stored catalogue.
    void resetToNotFetched();
    // The same without touching a running refresh.
    void forgetFetchedState();
    // For the account now active: the catalogue emptied as not fetched, then that account's stored catalogue shown.
    // A refresh already reading that account's library in the scope shown afterwards carries on.
    void resetForNewAccount();
    // The session ended: the running refresh is cancelled and the catalogue, selection and transfers emptied,
    // with the status "not fetched".
    void resetForSignOut();
    // The catalogue's documents, trash, collections, groups, memberships and sync time emptied.
    void clearCatalogContents();

    // Where a downloaded PDF is: the attachment key naming the stored copy, the catalogue's hash, the file.
    struct PDFDownloadResult {
        std::string fileID;
        std::optional<std::string> filehash;
        std::filesystem::path url;
        bool operator==(const PDFDownloadResult&) const = default;
    };
    // The title a transfer is shown under: the document's, else "Untitled".
    static std::string transferTitle(const RemoteDocument& document);
    // The fetcher of one document: Zozudu storage through the provider, the user's WebDAV account when it takes
    // transfers, the linked-file copier when one is installed, work files in the private temporary folder.
    ZozuduPDFFetch makePDFFetch(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider,
                                double maxTotalWait);
    // Writes a fetched file into the PDF file store (off the main thread) and answers the stored PDF; on failure the
    // fetched file is removed and the error thrown.
    QCoro::Task<std::filesystem::path> storeFetchedPDF(ZozuduPDFFetch::Fetched fetched, RemoteDocument document,
                                                       std::optional<std::int64_t> expectedSize);
    // A catalogue document as a local PDF: sample papers from the demo library, a stored copy through the refresh,
    // anything else fetched and stored. `bulk` allows the fetch 600 s instead of 60 s.
    QCoro::Task<PDFDownloadResult> downloadPDF(RemoteDocument document, std::shared_ptr<ZozuduProvider> provider,
                                               bool bulk, std::stop_token stop);
    // Keeps a stored copy, or fetches it again when its source changed; any failure but a cancel keeps the copy.
    QCoro::Task<PDFDownloadResult> refreshPDF(RemoteDocument document, std::shared_ptr<ZozuduProvider> provider,
                                              std::string fileID, std::stop_token stop);
    // Deletes the stored PDF and its record and forgets the reading progress; true when a PDF was there.
    bool removeLocalPDF(const RemoteDocument& document);
    // The same for several, counting only PDFs that are gone afterwards.
    int removeLocalPDFs(const std::vector<RemoteDocument>& documents);
    // Downloads the document, checks that it is a PDF with pages, notes the opening and answers the paper to open.
    QCoro::Task<OpenPaper> startPDFFetch(RemoteDocument document, std::shared_ptr<ZozuduProvider> provider,
                                         std::stop_token stop);
    // The open action of the library screen: the fetch above, with the opening document shown meanwhile.
    QCoro::Task<OpenPaper> openCatalogDocument(RemoteDocument document, std::shared_ptr<ZozuduProvider> provider,
                                               std::stop_token stop);
    // Whether `fileID` is another PDF than the document's main attachment.
    static bool isOtherPDF(const std::string& fileID, const RemoteDocument& document);
    // Makes the copier of linked files for each fetch; unset (until linked folders exist), linked files have none.
    using LinkedCopierMaker = std::function<std::shared_ptr<LinkedFileCopier>()>;
    void setLinkedCopierMaker(LinkedCopierMaker maker) { linkedCopierMaker_ = std::move(maker); }

    QString searchQueryText() const { return QString::fromStdString(state_.searchQuery); }
    QString openingDocumentIDText() const { return QString::fromStdString(openingDocumentID_.value_or("")); }
    QString errorMessageText() const { return QString::fromStdString(errorMessage_.value_or("")); }
    QString statusMessageText() const { return QString::fromStdString(statusMessage_); }
    QString pdfDownloadDetailText() const { return QString::fromStdString(pdfDownloadDetail_); }

signals:
    // Before any published field changes.
    void willChange();
    void documentsChanged();
    void trashedDocumentsChanged();
    void collectionsChanged();
    void groupsChanged();
    void documentIDsByCollectionChanged();
    void scopeChanged();
    void collectionFilterChanged();
    void selectedTagsChanged();
    void selectedDocumentIDsChanged();
    void searchQueryChanged();
    void sortOrderChanged();
    void lastSyncedChanged();
    void isSyntheticFixtureChanged();
    void localCacheEpochChanged();
    void readingStatusFilterChanged();
    void readingStateEpochChanged();
    void isLoadingChanged();
    void isSwitchingScopeChanged();
    void openingDocumentIDChanged();
    void queuedDocumentIDsChanged();
    void errorMessageChanged();
    void webDAVReadyChanged();
    void pdfTransferFailureChanged();
    void statusMessageChanged();
    void isPrefetchingChanged();
    void prefetchCompletedChanged();
    void prefetchTotalChanged();
    void isBulkWorkingChanged();
    void bulkCompletedChanged();
    void bulkTotalChanged();
    void pdfUploadPhaseChanged();
    void isDownloadingPDFChanged();
    void pdfDownloadDetailChanged();
    void duplicateGroupsCacheChanged();
    void smartViewCountsCacheChanged();

private:
    template <class T>
    void publish(T& field, T value, void (LibraryModel::*changed)());
    void followWebDAVFileSync();
    void followCatalogueForCaches();
    void scheduleDuplicateGroups();
    void deliverDocumentsForDuplicates();
    void scheduleSmartViewCounts();
    void deliverSmartViewCounts();
    static std::optional<std::string> activeAccount();
    bool isCurrent(const CatalogRefreshRun& run) const;
    void syncCatalog(std::shared_ptr<CatalogRefreshRun> run);
    void fetchAndApplyCatalog(std::shared_ptr<CatalogRefreshRun> run);
    void startCatalogFetches(std::shared_ptr<CatalogRefreshRun> run);
    void afterDocumentsFetched(std::shared_ptr<CatalogRefreshRun> run);
    void applyFetchedCatalog(std::shared_ptr<CatalogRefreshRun> run, std::vector<RemoteGroup> groups,
                             std::vector<RemoteCollection> collections,
                             std::optional<std::vector<RemoteDocument>> trash);
    void finishCatalogWrite(std::shared_ptr<CatalogRefreshRun> run, std::exception_ptr failure);
    void showCatalogFetchFailure(const CatalogRefreshRun& run, std::exception_ptr error);
    void endCatalogRefreshRun(std::shared_ptr<CatalogRefreshRun> run);
    void updateCatalogPhase(const std::string& phaseKey, int completed, int total);
    // Runs `write` on a worker; on success `apply` runs on the main queue, on failure the error is shown.
    void runOrganisationWrite(std::function<void()> write, std::function<void(LibraryModel&)> apply);
    void removeFromSelection(const std::string& documentID);
    // The shared frame of the bulk runs: `write` runs per document on a worker, `applied` per success on the main
    // queue, `close` once at the end.
    struct BulkKind {
        std::function<void(const RemoteDocument&)> write;
        std::function<void(LibraryModel&, const RemoteDocument&)> applied;
        std::function<void(LibraryModel&)> close;
        const char* confirmationKey;
    };
    bool beginBulkIfAllowed(const std::vector<RemoteDocument>& documents);
    void runBulk(std::vector<RemoteDocument> documents, BulkKind kind);

    LibraryCatalogState state_;
    bool isLoading_ = false;
    bool isSwitchingScope_ = false;
    std::optional<std::string> openingDocumentID_;
    std::vector<std::string> queuedDocumentIDs_;
    std::optional<std::string> errorMessage_;
    bool webDAVReady_ = false;
    std::optional<PDFTransferFailure> pdfTransferFailure_;
    std::string statusMessage_;
    bool isPrefetching_ = false;
    int prefetchCompleted_ = 0;
    int prefetchTotal_ = 0;
    bool isBulkWorking_ = false;
    int bulkCompleted_ = 0;
    int bulkTotal_ = 0;
    PDFUploadPhase pdfUploadPhase_ = PDFUploadPhase::idle;
    bool isDownloadingPDF_ = false;
    std::string pdfDownloadDetail_;

    CatalogSyncProgress* catalogSyncProgress_;
    PDFTransferProgress* transferProgress_;
    std::unique_ptr<CatalogPersistScheduler> catalogPersistence_;
    std::shared_ptr<WebDAVFileSync> webDAVFileSync_;
    std::uint64_t webDAVObservation_ = 0;
    std::shared_ptr<ObservationToken> readingStateObserver_;
    LibraryLocalSources localSources_;
    std::function<void(std::function<void()>)> runInBackground_;
    std::unique_ptr<SerialQueue> backgroundQueue_;
    std::shared_ptr<ScheduledWork> duplicateGroupsQuiet_;
    std::optional<std::vector<RemoteDocument>> lastDocumentsForDuplicates_;
    std::stop_source duplicateGroupsTask_;
    std::shared_ptr<ScheduledWork> smartViewCountsQuiet_;
    std::stop_source smartViewCountsTask_;
    SortIndexSweepStarter sortIndexSweepStarter_;

    struct PrefetchRun;
    void startPrefetch(std::shared_ptr<PrefetchRun> run);
    // Whether the run in progress has been told to stop and has not ended yet.
    bool isPrefetchStopping() const;
    void prefetchNext(std::shared_ptr<PrefetchRun> run);
    void prefetchAttempt(std::shared_ptr<PrefetchRun> run, RemoteDocument document);
    void prefetchAttemptEnded(std::shared_ptr<PrefetchRun> run, const RemoteDocument& document,
                              std::exception_ptr failure);
    void endPrefetch(std::shared_ptr<PrefetchRun> run, bool complete);
    BulkDownload bulkDownload_;
    std::shared_ptr<PrefetchRun> prefetchRun_;      // the run in progress
    std::shared_ptr<PrefetchRun> waitingPrefetch_;  // its replacement, started once the stopping run has ended
    void continuePDFAdd(std::shared_ptr<PDFAddRun> run);
    void finishPDFAdd(std::shared_ptr<PDFAddRun> run, CreatedZozuduItem created);
    void failPDFAdd(std::shared_ptr<PDFAddRun> run, std::exception_ptr error);
    void insertAddedDocument(RemoteDocument document);

    LinkedCopierMaker linkedCopierMaker_;
};

}  // namespace quillar

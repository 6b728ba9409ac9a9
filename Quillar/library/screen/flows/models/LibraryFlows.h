#pragma once
// The library screen's own operations over its state (LibraryScreenModel): navigation and the reader route,
// opening papers, open failures, cross-paper hits, adding PDFs, the watch folder, removal, search, key commands,
// menus, hints and sheets, a source file for each group (LibraryFlows+<Group>.cpp). Main thread only; waits go
// through the main queue holding a guarded pointer to the screen, so a screen gone in the meantime stops them.
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/foundation/preferences/SignInFailureNotice.h"
#include "Quillar/foundation/preferences/WatchFolderMode.h"
#include "Quillar/library/import/local/WatchFolderPendingPDF.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include <optional>

#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"
#include "Quillar/library/screen/models/LibraryScreenFlows.h"
#include "Quillar/library/screen/RememberedPair.h"

namespace quillar {

class CopyNotice;
class CrossPaperModel;
class HintCenter;
class IncomingPDFStore;
class LibraryModel;
class LibraryScreenModel;
class LinkedFiles;
class LocalPDFShelf;
class WebDAVFileSync;
class PairMemoryStore;
class PaperRenameServiceAPI;
class ReaderScreenHost;
class ScheduledWork;
class SystemUptime;
class WatchFolderStore;
class ZozuduProvider;

class LibraryFlows : public LibraryScreenFlows {
public:
    // The upload of one PDF's bytes as a new Zozudu item (the library model's addPDFToZozudu).
    using AddPDF = std::function<void(LibraryModel&, std::string data, std::string fileName,
                                      QuillarAnalytics::PDFAddVia, std::optional<TimePoint> modifiedAt,
                                      std::shared_ptr<ZozuduProvider>, std::stop_token,
                                      LibraryModel::PDFAddCompletion)>;
    // Keeping an added item with the confirmed metadata (the model's completePDFAdd).
    using ConfirmAddedItem = std::function<QCoro::Task<OpenPaper>(
        LibraryModel&, CreatedZozuduItem, std::string title, std::vector<std::string> authors,
        std::optional<std::int64_t> year, std::shared_ptr<ZozuduProvider>)>;
    // Deleting an added item again (the model's discardPDFAdd).
    using DiscardAddedItem = std::function<QCoro::Task<>(LibraryModel&, std::string itemID,
                                                         std::optional<std::string> groupID,
                                                         std::shared_ptr<ZozuduProvider>)>;

    using Via = QuillarAnalytics::ReaderVia;
    // Fetches a document's PDF for reading and answers the paper; with `marksRow` the list shows the document as
    // opening meanwhile.
    using PaperFetch = std::function<QCoro::Task<OpenPaper>(LibraryModel& model, RemoteDocument document,
                                                            std::shared_ptr<ZozuduProvider> provider, bool marksRow,
                                                            std::stop_token stop)>;

    // What the flows call beyond the screen; each is the application's shared one (or an inert stand-in) when none.
    struct Services {
        IncomingPDFStore* incomingPDFs = nullptr;
        WatchFolderStore* watchFolder = nullptr;
        // Renames watch-folder PDFs; the installed service when none, and nothing is renamed without either.
        std::shared_ptr<PaperRenameServiceAPI> renamer;
        AddPDF addPDF;
        ConfirmAddedItem confirmAddedItem;
        DiscardAddedItem discardAddedItem;
        std::shared_ptr<WebDAVFileSync> fileSync;
        std::shared_ptr<LinkedFiles> linkedFiles;
        std::shared_ptr<CrossPaperModel> crossPaper;
        LocalPDFShelf* shelf = nullptr;
        CopyNotice* notice = nullptr;
        HintCenter* hints = nullptr;
        // The stored catalogue's document by file id, else by item id.
        std::function<std::optional<RemoteDocument>(const std::string&, const std::optional<std::string>&)>
            storedDocument;
        std::shared_ptr<CitationCopier> citations;  // the installed copier when none
        // Whether the user has chosen a notes folder; none: no notes folder (the notes folder is not built yet).
        std::function<bool()> notesFolderChosen;
        // Whether this build has the settings screen, where the shortcuts list is and the notes folder is chosen.
        // Until it does its cover is a placeholder, and no hint sends the user there.
        bool offersAppSettings = false;
        // ---- navigation and opening
        std::shared_ptr<ReaderScreenHost> readerHost;  // ReaderScreenHost::shared()
        std::shared_ptr<PairMemoryStore> pairMemory;   // PairMemoryStore::shared()
        std::shared_ptr<SystemUptime> uptime;          // SystemUptime::sharedPointer()
        PaperFetch fetchPaper;                         // the library model's fetch
        // Runs best-effort work away from the main thread (the soft-dark prewarm); a thread of its own.
        std::function<void(std::function<void()>)> runOnWorker;
    };

    explicit LibraryFlows(LibraryScreenModel& screen);
    LibraryFlows(LibraryScreenModel& screen, Services services);
    ~LibraryFlows() override;

    // ---- adding PDFs, incoming PDFs and the watch folder
    void handleAddPDFImport(const Files& files) override;
    void processIncomingPDFs() override;
    void scanWatchFolderIfReady() override;
    bool isProcessingWatchItem() const override { return isProcessingWatchItem_; }
    std::string transferFailureTitle() const override;
    // Uploads the first queued watch-folder PDF when the screen is free.
    void processNextWatchItem();
    // The confirmation of the watch item ended: drops it and goes on with the next after the cover has gone.
    void finishWatchConfirmation();
    const std::vector<WatchFolderPendingPDF>& watchQueue() const { return watchQueue_; }
    // The files renamed in the folder; the list comes back in order with the names the PDFs carry now.
    QCoro::Task<std::vector<WatchFolderPendingPDF>> renameFreshWatchFiles(std::vector<WatchFolderPendingPDF> fresh,
                                                                           WatchFolderMode mode);
    // The wait after a watch item's confirmation closes before the next upload starts.
    static constexpr auto nextWatchItemDelay = std::chrono::milliseconds(350);

    // ---- the add confirmation
    QCoro::Task<> confirmAddedPDF(AddPDFConfirmPayload payload, std::string title, std::vector<std::string> authors,
                                  std::optional<std::int64_t> year) override;
    QCoro::Task<> discardAddedPDF(AddPDFConfirmPayload payload) override;
    QCoro::Task<> openExistingForAddedPDF(AddPDFConfirmPayload payload, RemoteDocument existing) override;
    AddPDFConfirmSheetModel* addPDFConfirmContent(const AddPDFConfirmPayload& payload, QObject* parent) override;

    // ---- removing stored PDFs
    std::string localPDFRemovalMessage() override;
    void removeLocalPDFs(const std::optional<PendingLocalPDFRemoval>& pending) override;

    // ---- local PDFs (LibraryFlows+LocalPDFs.cpp)
    void openLocalPDFs(const Files& files) override;
    void openIncomingPDFsLocally(const Files& files) override;

    // ---- open failures and their follow-ups (LibraryFlows+Failures.cpp)
    void presentOpenFailure(const std::exception_ptr& error, const RemoteDocument& document,
                            std::optional<QuillarAnalytics::ReaderVia> via) override;
    void performTransferAction(const PDFTransferAction& action) override;
    void finishWebDAVSetup(std::optional<WebDAVSetupFollowUp> followUp) override;
    void webDAVSetupClosed() override;
    void handleLinkedFilePick(const RemoteDocument& document, const Files& files) override;
    void handleLinkedFolderPick(const Files& folders, const std::optional<RemoteDocument>& document) override;
    // The wait between a follow-up button and its action.
    static constexpr auto followUpDelay = std::chrono::milliseconds(350);
    static constexpr auto locatedNoticeDuration = std::chrono::seconds(4);

    // ---- cross-paper search (LibraryFlows+CrossPaper.cpp)
    void showCrossPaper() override;
    void openCrossPaperPlace(const CrossPaperPlace& place, Done done) override;
    // ---- navigation and the reader route
    void sizeClassChanged(SizeClass) override;
    void pathDepthChanged(int oldCount, int newCount) override;
    void columnVisibilityChanged() override;
    void showDocumentsIfCompact() override;
    void returnToReader() override;
    void readerWorkspaceAppeared() override;
    void prepareReturnToLibrary() override;
    void cancelReturnToLibrary() override;
    // A reader route appended at least 2 s ago whose workspace has not appeared since.
    bool isPhantomReaderRoute() const;
    void clearPhantomReaderRoute();
    // Collapses the sidebar when it shows (0.3 s), then appends the reader route.
    void pushReaderRoute();

    // ---- opening papers
    void presentReader(const OpenPaper& paper, Via via) override;
    void openDocument(const RemoteDocument& document, Via via) override;
    void openDocumentAndWait(const RemoteDocument& document, Via via, Done done) override;
    void openDocumentInPane(const RemoteDocument& document, OpenDocumentTarget target, Via via, Done done) override;
    Via libraryOpenVia() const override;
    // A stored copy of the document's PDF that is not out of date; an unsafe file id has none.
    static bool hasCurrentLocalCopy(const RemoteDocument& document);
    // The open failure once per paper, and the download failure once per document when no copy is stored.
    static void reportOpenFailure(const std::exception_ptr& error, const RemoteDocument& document, Via via);

    // ---- remembered pairs
    // The partner to bring back beside the paper, when its memory allows; logs why not once a memory exists.
    std::optional<RememberedPair> rememberedPair(const OpenPaper& paper, bool allowed);
    // Opens the partner and shows both side by side at their pages (the paper is already open).
    void openRememberedPair(const RememberedPair& pair, const OpenPaper& paper);

    // ---- search and what's new (+Search.cpp, +WhatsNew.cpp)
    void handleSearchQueryChange() override;
    void reportFinishedSearch() override;
    void searchPresentationChanged(bool presented) override;
    void pullToRefresh(Done done) override;
    void collectionFilterOrScopeChanged() override;
    void documentWindowKeyMayHaveChanged() override;
    std::string listTitle() override;
    // Carries the action out 0.6 s later, unless a reader is in front by then.
    void performWhatsNewAction(WhatsNewAction action) override;
    static constexpr auto whatsNewActionDelay = std::chrono::milliseconds(600);

    // ---- hints (+Hints.cpp)
    // From the second launch on: the row-menu hint for a library of 5 or more documents, and the shortcuts hint.
    void scheduleLibraryHints() override;
    // A search that still has this query and shows no document 1.5 s later offers the cross-paper search.
    void scheduleQuietHelp(const std::string& query) override;
    static constexpr auto rowMenuHintDelay = std::chrono::seconds(6);
    static constexpr auto shortcutsHintDelay = std::chrono::seconds(8);
    static constexpr auto quietHelpDelay = std::chrono::milliseconds(1500);

    // ---- a row's citation menu (+Citations.cpp)
    std::vector<CiteMenuEntry> citeMenu(const RemoteDocument& document) override;
    void copyCitation(CitationCopier::Kind kind, const RemoteDocument& document) override;
    static constexpr auto citationNoticeDuration = std::chrono::seconds(4);
    static constexpr auto notesFolderHintDelay = std::chrono::seconds(2);

    // ---- accounts and the sheets (+Sheets.cpp)
    void signIn(QObject* window, const std::string& origin, SignInDone done) override;
    // Clears the notice; a sign-in or add-account asked for from the sheet runs once the sheet has gone.
    void accountSheetDismissed() override;
    void appSettingsDismissed() override;
    void addDocumentToCollection(const RemoteDocument& document, const RemoteCollection& collection) override;
    void addSelectionToCollection(const RemoteCollection& collection) override;
    // The wait for the account sheet to go before the sign-in, and before it comes back with a notice.
    static constexpr auto accountSheetHandOffDelay = std::chrono::milliseconds(350);

    // ---- prefetch and bulk download (+Prefetch.cpp), each as the model's PDF transfer
    void prefetchLibrary(Done done) override;
    void downloadDocuments(const std::vector<RemoteDocument>& documents, Done done) override;

    // ---- sidebar
    void openSamplePaper() override;

    // ---- key commands (+KeyCommands.cpp)
    void performKeyAction(KeyAction action) override;
    void focusLibrarySearch() override;
    void addPDFFromKey();

protected:
    LibraryScreenModel* screen() const { return screen_.data(); }
    const Services& services() const { return services_; }
    // Whether these flows still exist, for work that comes back later.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

private:
    // The shared services are looked up when first needed, so that a screen that never needs them makes none.
    WebDAVFileSync& fileSync() const;
    LinkedFiles& linkedFiles() const;
    const CrossPaperModel& crossPaper() const;
    LocalPDFShelf& shelf() const;
    CopyNotice& notice() const;
    HintCenter& hints() const;
    std::optional<RemoteDocument> storedDocument(const std::string& fileID,
                                                 const std::optional<std::string>& itemID) const;
    void openSelectedDocumentByKey();
    IncomingPDFStore& incomingPDFs() const;
    WatchFolderStore& watchFolder() const;
    // Marks an upload as begun and answers its number; only the latest upload clears the flag when it ends.
    std::uint64_t beginUpload();
    void endUpload(std::uint64_t upload);
    // How an upload of a picked or handed-over file ended: whether the item was made, and the failure to show
    // (empty for none: a success, a cancel, or an error without text).
    struct UploadOutcome {
        bool added = false;
        std::string failure;
    };
    using UploadEnded = std::function<void(const UploadOutcome&)>;
    // `ended` runs on the main queue once the upload is over, only while these flows live.
    void startPickedUpload(const std::filesystem::path& file, QuillarAnalytics::PDFAddVia via, UploadEnded ended);
    std::shared_ptr<TaskCompletion> uploadPickedPDF(const std::filesystem::path& file, QuillarAnalytics::PDFAddVia via,
                                                    std::stop_token stop, std::uint64_t upload, UploadEnded ended);
    // A handed-over file whose upload did not make an item: it stays where it is and the failure names it.
    void keepHandedOverPDF(const std::filesystem::path& file, const UploadOutcome& outcome);
    std::shared_ptr<TaskCompletion> uploadWatchItem(const WatchFolderPendingPDF& item, std::stop_token stop,
                                                    std::uint64_t upload);
    void dropWatchItem(const std::string& fingerprint);
    // Starts the next queued watch item (and handed-over files) after the pause between two items.
    void scheduleNextWatchItem();
    void setUploadFailure(const std::string& message);
    void addPDF(std::string data, std::string fileName, QuillarAnalytics::PDFAddVia via,
                std::optional<TimePoint> modifiedAt, std::stop_token stop, LibraryModel::PDFAddCompletion done);
    QCoro::Task<> runWatchFolderScan(WatchFolderMode mode);
    // The watch-folder step of every answer: only while the confirmation still shows this payload.
    bool holdsConfirmation(const AddPDFConfirmPayload& payload) const;
    void finishWatchAnswer(const AddPDFConfirmPayload& payload);

    // ---- the account sheet's hand-off
    void signInAfterAccountSheet();
    void accountSignInEnded(std::optional<QuillarAnalytics::FailureReason> outcome);
    void reopenAccountSheet(SignInFailureNotice notice);
    void reloadForSignedInAccount();
    // Runs the prefetch body as the model's PDF transfer with the session's provider; `done` once it has ended.
    using PrefetchBody = std::function<void(LibraryModel&, std::shared_ptr<ZozuduProvider>, std::stop_token,
                                            std::function<void()> ended)>;
    void runPrefetchTransfer(PrefetchBody body, Done done);

    // ---- navigation
    void finishSidebarCollapse();
    void appendReaderRoute();
    void collapseShelf();
    // Runs `work` on the main queue after `delay` while this screen and its flows live.
    void later(Duration delay, std::function<void(LibraryFlows&)> work);
    std::shared_ptr<ReaderScreenHost> readerHost() const;
    std::shared_ptr<PairMemoryStore> pairMemory() const;
    double uptime() const;

    // ---- opening (the flows of a screen live as long as it; `self` is used only while the screen does)
    static LibraryFlows* alive(const QPointer<LibraryScreenModel>& screen, LibraryFlows* self);
    // The fetch flow of an open, as a transfer or a task; `done` finishes when it has ended.
    static QCoro::Task<> openFetchedDocument(LibraryFlows* self, QPointer<LibraryScreenModel> screen,
                                             RemoteDocument document, Via via, bool offersDownload,
                                             std::stop_token stop, std::shared_ptr<TaskCompletion> done);
    static QCoro::Task<> openFetchedDocumentInPane(LibraryFlows* self, QPointer<LibraryScreenModel> screen,
                                                   RemoteDocument document, OpenDocumentTarget target, Via via,
                                                   std::stop_token stop, std::shared_ptr<TaskCompletion> done);
    QCoro::Task<OpenPaper> fetchPaper(const RemoteDocument& document, bool marksRow, std::stop_token stop);
    // A fetched paper: offered when the reader shows another one meanwhile and `offers`, else presented.
    void presentFetchedPaper(const OpenPaper& paper, Via via, bool offers);
    void openFailed(const std::exception_ptr& error, const RemoteDocument& document, Via via);
    // Starts an open's fetch flow: at once for a stored current copy (without the offer), else as the model's
    // transfer (queued behind one in flight when `queues`, with `offers`); `done` once it has ended.
    using FetchFlow = std::function<void(bool offers, std::stop_token stop, std::shared_ptr<TaskCompletion> done)>;
    void startOpen(const RemoteDocument& document, bool queues, bool offers, FetchFlow flow, Done done);

    QPointer<LibraryScreenModel> screen_;
    Services services_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    QMetaObject::Connection incomingConnection_;
    bool drainingIncoming_ = false;
    std::uint64_t uploads_ = 0;
    std::vector<WatchFolderPendingPDF> watchQueue_;
    bool isProcessingWatchItem_ = false;
    std::shared_ptr<ScheduledWork> nextWatchItem_;
    LibraryDocumentWindow::Key observedWindowKey_;
};

}  // namespace quillar

#pragma once
// The library window's screen state: which covers, sheets, confirmations and imports are up, the navigation path
// with its mirrors of the open-documents session, selection mode, and the actions of the toolbar, bulk bar and
// menus. Its change handlers run in a fixed order as the screen's state, the library model and the Zozudu
// session change; the lifecycle (appearance, start-up, scene phase, sign-in and account changes), catalogue
// refreshes and note sources are its other parts. Main thread only. The operations of other parts of the
// application go through LibraryScreenNeighbours.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/foundation/interface/ShareSheetRequest.h"
#include "Quillar/foundation/preferences/SignInFailureNotice.h"
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/library/catalog/list/LibraryDocumentWindow.h"
#include "Quillar/library/catalog/records/RemoteFile.h"
#include "Quillar/library/import/local/LibraryImportPurpose.h"
#include "Quillar/library/import/local/LocalPDFDrop.h"
#include "Quillar/library/import/local/LocalPDFShelfEntry.h"
#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"
#include "Quillar/library/panels/models/LibraryAddToCollectionModel.h"
#include "Quillar/library/screen/models/LibraryScreenFlows.h"
#include "Quillar/library/screen/models/LibraryScreenNeighbours.h"
#include "Quillar/library/import/models/LocalPDFDropTargetModel.h"
#include "Quillar/library/panels/models/LibrarySyncDetailsModel.h"
#include "Quillar/library/screen/AddPDFConfirmPayload.h"
#include "Quillar/library/screen/ColumnVisibility.h"
#include "Quillar/library/screen/LibraryAlert.h"
#include "Quillar/library/screen/LibraryControlDescriptor.h"
#include "Quillar/library/screen/LibraryNavigationPath.h"
#include "Quillar/library/screen/LibraryPlace.h"
#include "Quillar/library/screen/PendingLocalPDFRemoval.h"
#include "Quillar/library/panels/LibraryDocumentListPlan.h"
#include "Quillar/library/panels/LibraryDocumentRow.h"
#include "Quillar/library/panels/LibraryRowActions.h"
#include "Quillar/papers/PaperCardPaper.h"
#include "Quillar/settings/SettingsCategory.h"
#include "Quillar/sync/webdav/WebDAVSetupRequest.h"

namespace quillar {

class CatalogSyncSource;
class LibraryCollectionFilter;
class LibraryModel;
class LibraryScope;
class OpenDocumentsSession;
class ZozuduSession;
class NotesLinkInbox;
class LocalPDFShelf;
class WhatsNewPresenter;

class LibraryScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryModel* model READ model CONSTANT)
    Q_PROPERTY(bool showAccount READ showAccount WRITE setShowAccount NOTIFY showAccountChanged)
    Q_PROPERTY(bool isSearchPresented READ isSearchPresented WRITE setIsSearchPresented NOTIFY isSearchPresentedChanged)
    Q_PROPERTY(bool showAppSettings READ showAppSettings WRITE setShowAppSettings NOTIFY showAppSettingsChanged)
    Q_PROPERTY(bool showArchiveExport READ showArchiveExport WRITE setShowArchiveExport NOTIFY showArchiveExportChanged)
    Q_PROPERTY(bool showSyncDetails READ showSyncDetails WRITE setShowSyncDetails NOTIFY showSyncDetailsChanged)
    Q_PROPERTY(bool showSectionBatch READ showSectionBatch WRITE setShowSectionBatch NOTIFY showSectionBatchChanged)
    Q_PROPERTY(bool showCardBatch READ showCardBatch WRITE setShowCardBatch NOTIFY showCardBatchChanged)
    Q_PROPERTY(bool showThemes READ showThemes WRITE setShowThemes NOTIFY showThemesChanged)
    Q_PROPERTY(bool showFigureBatch READ showFigureBatch WRITE setShowFigureBatch NOTIFY showFigureBatchChanged)
    Q_PROPERTY(bool showDesktopLink READ showDesktopLink WRITE setShowDesktopLink NOTIFY showDesktopLinkChanged)
    Q_PROPERTY(bool showAddSelectedToCollection READ showAddSelectedToCollection
                   WRITE setShowAddSelectedToCollection NOTIFY showAddSelectedToCollectionChanged)
    Q_PROPERTY(bool pendingBulkTrash READ pendingBulkTrash WRITE setPendingBulkTrash NOTIFY pendingBulkTrashChanged)
    Q_PROPERTY(bool hasThemeShareRequest READ hasThemeShareRequest NOTIFY themeShareRequestChanged)
    Q_PROPERTY(bool showImporter READ showImporter NOTIFY showImporterChanged)
    Q_PROPERTY(bool importerPicksFolder READ importerPicksFolder NOTIFY importPurposeChanged)
    Q_PROPERTY(bool importerAllowsSeveral READ importerAllowsSeveral NOTIFY importPurposeChanged)
    Q_PROPERTY(QString importError READ importErrorText NOTIFY importErrorChanged)
    Q_PROPERTY(bool isSelecting READ isSelecting NOTIFY isSelectingChanged)
    Q_PROPERTY(bool isUploadingPDF READ isUploadingPDF NOTIFY isUploadingPDFChanged)
    // The add confirmation's sheet while a payload is up; null otherwise.
    Q_PROPERTY(quillar::AddPDFConfirmSheetModel* addConfirmSheet READ addConfirmSheet NOTIFY addConfirmSheetChanged)
    Q_PROPERTY(bool openDocumentsIsEmpty READ openDocumentsIsEmpty NOTIFY openDocumentsIsEmptyChanged)
    Q_PROPERTY(int openDocumentsCount READ openDocumentsCount NOTIFY openDocumentsCountChanged)
    Q_PROPERTY(int crossPaperFocusRequest READ crossPaperFocusRequest NOTIFY crossPaperFocusRequestChanged)
    Q_PROPERTY(int columnVisibility READ columnVisibilityValue NOTIFY columnVisibilityChanged)
    Q_PROPERTY(bool isCompact READ isCompact NOTIFY sizeClassChanged)
    Q_PROPERTY(int pathCount READ pathCount NOTIFY pathChanged)
    Q_PROPERTY(bool showsReader READ showsReader NOTIFY pathChanged)
    Q_PROPERTY(bool showsDocumentsRoute READ showsDocumentsRoute NOTIFY pathChanged)
    Q_PROPERTY(bool isInFront READ isInFront NOTIFY pathChanged)
    Q_PROPERTY(bool isCovered READ isCovered NOTIFY isCoveredChanged)
    Q_PROPERTY(double layoutScale READ layoutScale WRITE setLayoutScale NOTIFY layoutScaleChanged)
    Q_PROPERTY(int toolbarIconSide READ toolbarIconSide NOTIFY layoutScaleChanged)
    Q_PROPERTY(QVariantList toolbarLeading READ toolbarLeading NOTIFY toolbarLeadingChanged)
    Q_PROPERTY(QVariantList toolbarTrailing READ toolbarTrailing NOTIFY toolbarTrailingChanged)
    Q_PROPERTY(QVariantList sortMenu READ sortMenu NOTIFY sortMenuChanged)
    Q_PROPERTY(QVariantList bulkSelectionButtons READ bulkSelectionButtons NOTIFY bulkSelectionButtonsChanged)
    Q_PROPERTY(QVariantList bulkActionButtons READ bulkActionButtons NOTIFY bulkActionButtonsChanged)
    Q_PROPERTY(bool showsBulkBar READ showsBulkBar NOTIFY showsBulkBarChanged)
    Q_PROPERTY(QVariantList moreMenu READ moreMenu NOTIFY moreMenuChanged)
    Q_PROPERTY(QVariantMap syncMenu READ syncMenu NOTIFY syncMenuChanged)
    Q_PROPERTY(QVariantList syncMenuItems READ syncMenuItems NOTIFY syncMenuItemsChanged)
    Q_PROPERTY(QString searchQuery READ searchQueryText NOTIFY searchQueryChanged)
    Q_PROPERTY(QString statusMessage READ statusMessageText NOTIFY statusMessageChanged)
    Q_PROPERTY(QString unavailableCoverTitle READ unavailableCoverTitle NOTIFY unavailableCoverTitleChanged)
    Q_PROPERTY(bool hasAddToCollectionDoc READ hasAddToCollectionDoc NOTIFY addToCollectionDocChanged)
    // The WebDAV set-up cover is up while a request is set; the text says why it was asked for.
    Q_PROPERTY(bool hasWebDAVSetup READ hasWebDAVSetup NOTIFY webDAVSetupChanged)
    Q_PROPERTY(QString webDAVSetupReasonText READ webDAVSetupReasonText NOTIFY webDAVSetupChanged)
    Q_PROPERTY(QString accountSignInNotice READ accountSignInNoticeText NOTIFY accountSignInNoticeChanged)
    // The drop target over the screen's content: PDFs dropped there open locally; off while two or more routes are
    // on the navigation path.
    Q_PROPERTY(quillar::LocalPDFDropTargetModel* localPDFDropTarget READ localPDFDropTarget CONSTANT)
    // Whether the document list carries the section of local PDFs.
    Q_PROPERTY(bool showsLocalPDFShelf READ showsLocalPDFShelf NOTIFY showsLocalPDFShelfChanged)
    // The documents list (a LibraryDocumentListModel), made on first use and owned by the screen.
    Q_PROPERTY(QObject* documentList READ documentList CONSTANT)

public:
    struct Dependencies {
        ZozuduSession* session = nullptr;          // the shared session when none
        OpenDocumentsSession* openDocuments = nullptr;  // the shared session when none
        NotesLinkInbox* notesLinks = nullptr;      // the shared inbox when none
        WhatsNewPresenter* whatsNew = nullptr;     // the shared presenter when none
        std::shared_ptr<LibraryScreenNeighbours> neighbours;  // inert when none
        std::shared_ptr<LibraryScreenFlows> flows;            // else made by makeFlows, else LibraryFlows
        std::function<std::shared_ptr<LibraryScreenFlows>(LibraryScreenModel&)> makeFlows;  // over the new screen
        LibraryModel* model = nullptr;             // made and owned by the screen when none
        LocalPDFShelf* shelf = nullptr;            // the shared shelf when none
        bool usesDesktopLayout = true;
    };
    // With the application's neighbours (as QML makes it).
    explicit LibraryScreenModel(QObject* parent = nullptr);
    explicit LibraryScreenModel(Dependencies dependencies, QObject* parent = nullptr);
    ~LibraryScreenModel() override;

    LibraryModel* model() const { return model_; }
    ZozuduSession& session() const { return *session_; }
    OpenDocumentsSession& openDocuments() const { return *openDocuments_; }
    LibraryScreenNeighbours& neighbours() const { return *neighbours_; }
    LibraryScreenFlows& flows() const { return *flows_; }

    // ---- state
    bool showAccount() const { return showAccount_; }
    // Closing the account sheet, however it closes, runs its hand-off.
    void setShowAccount(bool v);
    bool isSearchPresented() const { return isSearchPresented_; }
    void setIsSearchPresented(bool v) { assign(isSearchPresented_, v, &LibraryScreenModel::isSearchPresentedChanged); }
    bool showAppSettings() const { return showAppSettings_; }
    // Closing the settings, however they close, runs their dismissal.
    void setShowAppSettings(bool v);
    // The settings asked for the archive export: it opens once the settings have closed.
    bool pendingArchiveExport() const { return pendingArchiveExport_; }
    void setPendingArchiveExport(bool v) {
        assign(pendingArchiveExport_, v, &LibraryScreenModel::pendingArchiveExportChanged);
    }
    // The page the settings open on; flows set another before opening them.
    SettingsCategory appSettingsCategory() const { return appSettingsCategory_; }
    void setAppSettingsCategory(SettingsCategory category) {
        assign(appSettingsCategory_, category, &LibraryScreenModel::appSettingsCategoryChanged);
    }
    bool showArchiveExport() const { return showArchiveExport_; }
    void setShowArchiveExport(bool v) { assign(showArchiveExport_, v, &LibraryScreenModel::showArchiveExportChanged); }
    bool showSyncDetails() const { return showSyncDetails_; }
    void setShowSyncDetails(bool v) { assign(showSyncDetails_, v, &LibraryScreenModel::showSyncDetailsChanged); }
    bool showSectionBatch() const { return showSectionBatch_; }
    void setShowSectionBatch(bool v) { assign(showSectionBatch_, v, &LibraryScreenModel::showSectionBatchChanged); }
    bool showCardBatch() const { return showCardBatch_; }
    void setShowCardBatch(bool v) { assign(showCardBatch_, v, &LibraryScreenModel::showCardBatchChanged); }
    bool showThemes() const { return showThemes_; }
    void setShowThemes(bool v) { assign(showThemes_, v, &LibraryScreenModel::showThemesChanged); }
    bool showFigureBatch() const { return showFigureBatch_; }
    void setShowFigureBatch(bool v) { assign(showFigureBatch_, v, &LibraryScreenModel::showFigureBatchChanged); }
    bool showDesktopLink() const { return showDesktopLink_; }
    void setShowDesktopLink(bool v) { assign(showDesktopLink_, v, &LibraryScreenModel::showDesktopLinkChanged); }
    bool showAddSelectedToCollection() const { return showAddSelectedToCollection_; }
    void setShowAddSelectedToCollection(bool v) {
        assign(showAddSelectedToCollection_, v, &LibraryScreenModel::showAddSelectedToCollectionChanged);
    }
    bool pendingBulkTrash() const { return pendingBulkTrash_; }
    void setPendingBulkTrash(bool v) { assign(pendingBulkTrash_, v, &LibraryScreenModel::pendingBulkTrashChanged); }
    const std::optional<ShareSheetRequest>& themeShareRequest() const { return themeShareRequest_; }
    void setThemeShareRequest(std::optional<ShareSheetRequest> request);
    bool hasThemeShareRequest() const { return themeShareRequest_.has_value(); }
    Q_INVOKABLE void clearThemeShareRequest() { setThemeShareRequest(std::nullopt); }

    bool showImporter() const { return showImporter_; }
    const LibraryImportPurpose& importPurpose() const { return importPurpose_; }
    void setImportPurpose(LibraryImportPurpose purpose);
    bool importerPicksFolder() const { return importPurpose_.picksFolder(); }
    bool importerAllowsSeveral() const { return importPurpose_.allowsSeveral(); }
    // Shows the importer for the current purpose.
    void presentImporter();
    QuillarAnalytics::PDFAddVia addPDFVia() const { return addPDFVia_; }
    void setAddPDFVia(QuillarAnalytics::PDFAddVia via) { addPDFVia_ = via; }
    const std::optional<std::string>& importError() const { return importError_; }
    void setImportError(std::optional<std::string> error);
    QString importErrorText() const { return QString::fromStdString(importError_.value_or("")); }
    Q_INVOKABLE void clearImportError() { setImportError(std::nullopt); }
    bool isUploadingPDF() const { return isUploadingPDF_; }
    void setIsUploadingPDF(bool v);
    const std::optional<AddPDFConfirmPayload>& addConfirm() const { return addConfirm_; }
    void setAddConfirm(std::optional<AddPDFConfirmPayload> payload);
    AddPDFConfirmSheetModel* addConfirmSheet() const { return addConfirmSheet_.data(); }
    const std::optional<PendingLocalPDFRemoval>& pendingLocalPDFRemoval() const { return pendingLocalPDFRemoval_; }
    void setPendingLocalPDFRemoval(std::optional<PendingLocalPDFRemoval> removal);
    // The result of the last removal of stored PDFs, until its alert is dismissed.
    const std::optional<std::string>& localPDFRemovedMessage() const { return localPDFRemovedMessage_; }
    void setLocalPDFRemovedMessage(std::optional<std::string> message) {
        assign(localPDFRemovedMessage_, std::move(message), &LibraryScreenModel::localPDFRemovedMessageChanged);
    }
    const std::optional<RemoteDocument>& addToCollectionDoc() const { return addToCollectionDoc_; }
    void setAddToCollectionDoc(std::optional<RemoteDocument> document);
    const std::optional<WebDAVSetupRequest>& webDAVSetup() const { return webDAVSetup_; }
    void setWebDAVSetup(std::optional<WebDAVSetupRequest> request);
    bool hasWebDAVSetup() const { return webDAVSetup_.has_value(); }
    QString webDAVSetupReasonText() const;
    // The set-up cover has gone, however it was closed: the request is cleared and its follow-up runs.
    Q_INVOKABLE void webDAVSetupDismissed();
    // What follows the WebDAV set-up once its sheet has closed.
    const std::optional<WebDAVSetupFollowUp>& webDAVSetupFollowUp() const { return webDAVSetupFollowUp_; }
    void setWebDAVSetupFollowUp(std::optional<WebDAVSetupFollowUp> followUp) {
        webDAVSetupFollowUp_ = std::move(followUp);
    }
    // The library's sidebar or the cross-paper search in the first column.
    LibraryPlace libraryPlace() const { return libraryPlace_; }
    void setLibraryPlace(LibraryPlace place) { assign(libraryPlace_, place, &LibraryScreenModel::libraryPlaceChanged); }
    // Raised by one for each request that the cross-paper search focus its field.
    int crossPaperFocusRequest() const { return crossPaperFocusRequest_; }
    void requestCrossPaperFocus() {
        assign(crossPaperFocusRequest_, crossPaperFocusRequest_ + 1, &LibraryScreenModel::crossPaperFocusRequestChanged);
    }
    bool hasAddToCollectionDoc() const { return addToCollectionDoc_.has_value(); }
    bool didCheckCloudRestore() const { return didCheckCloudRestore_; }
    // The account sheet's requests, each closing the sheet; its hand-off runs once it is gone.
    bool pendingSignIn() const { return pendingSignIn_; }
    void setPendingSignIn(bool v) { assign(pendingSignIn_, v, &LibraryScreenModel::pendingSignInChanged); }
    bool pendingAddAccount() const { return pendingAddAccount_; }
    void setPendingAddAccount(bool v) {
        assign(pendingAddAccount_, v, &LibraryScreenModel::pendingAddAccountChanged);
    }
    const std::optional<SignInFailureNotice>& accountSignInNotice() const { return accountSignInNotice_; }
    void setAccountSignInNotice(std::optional<SignInFailureNotice> notice) {
        assign(accountSignInNotice_, notice, &LibraryScreenModel::accountSignInNoticeChanged);
    }
    QString accountSignInNoticeText() const;
    const std::optional<SignInFailureNotice>& sidebarSignInNotice() const { return sidebarSignInNotice_; }
    void setSidebarSignInNotice(std::optional<SignInFailureNotice> notice);
    const std::optional<std::string>& interruptedAnalysisFileId() const { return interruptedAnalysisFileId_; }
    LibraryDocumentWindow& documentWindow() { return documentWindow_; }

    bool isSelecting() const { return isSelecting_; }
    // Selection mode on; with a document, the selection becomes just that document.
    void beginSelecting(const std::optional<RemoteDocument>& document = std::nullopt);
    Q_INVOKABLE void endSelecting();

    // ---- navigation
    const LibraryNavigationPath& path() const { return path_; }
    void setPath(LibraryNavigationPath path, NavigationAnimation animation = NavigationAnimation::animated);
    // Whether the last change of the path, and of the columns, is to be animated.
    NavigationAnimation pathAnimation() const { return pathAnimation_; }
    int pathCount() const { return path_.count(); }
    bool showsReader() const { return path_.contains(LibraryRoute::reader); }
    bool showsDocumentsRoute() const { return path_.contains(LibraryRoute::documents); }
    bool isInFront() const { return path_.isInFront(); }
    // A sheet, cover, confirmation, alert, offer or the importer is up: the screen's key commands and hints wait.
    bool isCovered() const;
    Q_INVOKABLE void popRoute();
    // The reader's workspace is on screen for the route last pushed (so that route is no phantom).
    Q_INVOKABLE void readerWorkspaceAppeared() { flows_->readerWorkspaceAppeared(); }
    Q_INVOKABLE void pushDocumentsRoute();
    // Empty path, every paper closed, the mirrors read again.
    void resetNavigation();
    void refreshOpenDocumentsMirrors();
    bool openDocumentsIsEmpty() const { return openDocumentsIsEmpty_; }
    int openDocumentsCount() const { return openDocumentsCount_; }
    ColumnVisibility columnVisibility() const { return columnVisibility_; }
    void setColumnVisibility(ColumnVisibility visibility,
                             NavigationAnimation animation = NavigationAnimation::animated);
    NavigationAnimation columnVisibilityAnimation() const { return columnVisibilityAnimation_; }
    // The reader route's bookkeeping: the sidebar to restore when the reader is left (all or detailOnly), the
    // lock lifted while the reader animates back, the collapse before a push, and the uptimes of the last append
    // and of the last appearance of the reader workspace.
    ColumnVisibility librarySidebarVisibility() const { return librarySidebarVisibility_; }
    void setLibrarySidebarVisibility(ColumnVisibility v) { librarySidebarVisibility_ = v; }
    bool suppressReaderSidebarLock() const { return suppressReaderSidebarLock_; }
    void setSuppressReaderSidebarLock(bool v) { suppressReaderSidebarLock_ = v; }
    bool isCollapsingSidebarForPush() const { return isCollapsingSidebarForPush_; }
    void setIsCollapsingSidebarForPush(bool v) { isCollapsingSidebarForPush_ = v; }
    std::optional<double> readerRouteAppendedAtUptime() const { return readerRouteAppendedAtUptime_; }
    void setReaderRouteAppendedAtUptime(std::optional<double> v) { readerRouteAppendedAtUptime_ = v; }
    std::optional<double> readerWorkspaceAppearedAtUptime() const { return readerWorkspaceAppearedAtUptime_; }
    void setReaderWorkspaceAppearedAtUptime(std::optional<double> v) { readerWorkspaceAppearedAtUptime_ = v; }
    int columnVisibilityValue() const { return static_cast<int>(columnVisibility_); }
    Q_INVOKABLE void toggleLibraryColumn();
    std::optional<SizeClass> sizeClass() const { return sizeClass_; }
    // The window's width decides the size class; the first one set is the window's first layout.
    Q_INVOKABLE void setWindowWidth(double width);
    void setSizeClass(SizeClass sizeClass);
    bool isCompact() const { return sizeClass_ == SizeClass::compact; }
    double layoutScale() const { return layoutScale_; }
    void setLayoutScale(double scale);
    int toolbarIconSide() const;

    // ---- imports and menus
    // The importer's answer: the picked files go to the handler of the purpose; the purpose then returns to
    // adding to Zozudu, also when the importer was cancelled (no files).
    void handleImportResult(const std::vector<std::filesystem::path>& files);
    Q_INVOKABLE void importerFinished(const QList<QUrl>& files);
    Q_INVOKABLE void importerCancelled();
    // The dialogs could not be loaded: the import ends as cancelled and the user is told why.
    Q_INVOKABLE void importerUnavailable();
    // Signed in: the importer for adding to Zozudu, the add counted as coming `via`; signed out: the sign-in error.
    void addPDFToZozudu(QuillarAnalytics::PDFAddVia via = QuillarAnalytics::PDFAddVia::addButton);

    // ---- local PDFs
    LocalPDFShelf& shelf() const { return *shelf_; }
    LocalPDFDropTargetModel* localPDFDropTarget() const { return localPDFDropTarget_; }
    bool showsLocalPDFShelf() const;
    // Shows the importer for PDFs to open locally (several at once).
    Q_INVOKABLE void openLocalPDFPicker();
    // Imports the files on a worker, then runs the clean-up (whatever the import's outcome), records the papers on
    // the shelf, shows the first in the reader and enters the next seven into the open documents; the names that
    // failed (`failedBefore` first) are shown in one error and each reported once per run.
    QCoro::Task<> openLocalPDFs(std::vector<std::filesystem::path> files, std::function<void()> cleanUp,
                                std::vector<std::string> failedBefore, QuillarAnalytics::ReaderVia via);
    // A drop's copies, its own folder deleted afterwards.
    void openDroppedPDFs(LocalPDFDrop drop);
    // Files handed over by other applications: signed in, only the app's Inbox copies are deleted; signed out they
    // open, and those copies are deleted after the import.
    void openIncomingPDFsLocally(const QList<QUrl>& urls);
    // Deletes those of the URLs that are copies in the app's Inbox; the user's own files stay.
    static void discardIncoming(const QList<QUrl>& urls);
    // Opens a shelf entry again and makes it the most recent one; an entry whose PDF is gone leaves the shelf and
    // its title is named in the error.
    void openShelfEntry(LocalPDFShelfEntry entry);
    Q_INVOKABLE void openShelfEntry(const QString& fileId);
    // The sidebar link to the shelf: in a compact window the documents list, where the shelf section is.
    Q_INVOKABLE void showDocumentsList();
    // Runs the action of a toolbar, bulk-bar or menu control by its id; false for an id that names none or a
    // control that is disabled now.
    Q_INVOKABLE bool perform(const QString& controlID);
    Q_INVOKABLE void chooseSortOrder(const QString& rawValue);

    LibraryControlList toolbarLeadingControls() const;
    LibraryControlList toolbarTrailingControls() const;
    LibraryControlList bulkSelectionControls() const;
    LibraryControlList bulkActionControls() const;
    bool showsBulkBar() const;
    LibraryControlList moreMenuControls() const;
    LibraryControlDescriptor syncMenuControl() const;
    LibraryControlList syncMenuControls() const;
    QVariantList toolbarLeading() const;
    QVariantList toolbarTrailing() const;
    QVariantList sortMenu() const;
    QVariantList bulkSelectionButtons() const;
    QVariantList bulkActionButtons() const;
    QVariantList moreMenu() const;
    QVariantMap syncMenu() const;
    QVariantList syncMenuItems() const;
    // ---- the sheets of the cover table
    Q_INVOKABLE void requestSignInFromAccountSheet();
    Q_INVOKABLE void requestAddAccountFromAccountSheet();
    // The settings sheet's answers: the archive export (after the settings close), and a finished restore.
    Q_INVOKABLE void requestArchiveExportFromSettings();
    Q_INVOKABLE void restoreCompletedFromSettings();
    Q_INVOKABLE void clearAddToCollectionDoc() { setAddToCollectionDoc(std::nullopt); }
    // The picker for the selection as it is now, or for the document of `addToCollectionDoc`; owned by the caller
    // (the view's engine).
    Q_INVOKABLE quillar::LibraryAddToCollectionModel* makeAddToCollectionPicker(bool forSelection);
    // The sync details over the model, counting the census through the session's provider while signed in to a
    // real library; owned by the caller.
    Q_INVOKABLE quillar::LibrarySyncDetailsModel* makeSyncDetails();

    // The title of the cover whose content is not built yet, empty when none is up.
    QString unavailableCoverTitle() const;
    Q_INVOKABLE void closeTopCover();
    Q_INVOKABLE void setSearchQuery(const QString& query);
    QString searchQueryText() const;
    QString statusMessageText() const;
    // The titles of the visible documents, for the list until its rows exist.
    Q_INVOKABLE QStringList visibleTitles() const;
    // The titles of the open papers, for the reader's stand-in.
    Q_INVOKABLE QStringList openPaperTitles() const;

    // ---- catalogue refresh from the screen (the signed-in session's provider)
    std::shared_ptr<TaskCompletion> refreshCatalog();

    // ---- lifecycle
    Q_INVOKABLE void handleAppear();
    std::shared_ptr<TaskCompletion> startUpTask();
    void hintsTask();
    // The two tasks the screen starts when it appears in the window: the start-up and the launch hints.
    Q_INVOKABLE void startAppearanceTasks();
    void handleScenePhase(ApplicationState phase);
    // The window's scene phase: the first one seen is the phase the screen starts in; each change after it
    // runs the scene handler.
    std::optional<ApplicationState> scenePhase() const { return scenePhase_; }
    void setScenePhase(ApplicationState phase);
    // The view's report of its window: whether the application has the focus and the window is shown.
    Q_INVOKABLE void noteWindowPhase(bool applicationActive, bool windowShown);
    void handleSignInChange(bool signedIn);
    void handleLoadingChange(bool loading);
    void handleAccountChange(const std::optional<std::string>& oldID, const std::optional<std::string>& newID);
    // A card's action: taken from the presenter (reset to none) and carried out by the flows.
    void handleWhatsNewAction(std::optional<LibraryScreenFlows::WhatsNewAction> action);
    std::shared_ptr<TaskCompletion> checkCloudRestore();
    std::shared_ptr<TaskCompletion> checkLibraryChanges(TimePoint now);
    // The last change check started, finished or not; none before the first.
    const std::shared_ptr<TaskCompletion>& lastChangeCheck() const { return lastChangeCheck_; }
    std::shared_ptr<TaskCompletion> loadCatalogAfterSignIn();
    void openSampleAfterWelcome();
    static void resetProcessFlagsForTesting();
    // A paper open has begun: the PDF view's warm-up of the first appearance no longer starts.
    static void suppressReaderWarmUp();

    // ---- note sources and theme export
    void openThemeSource(const NoteSource& source, const std::optional<std::string>& quote);
    void exportTheme(LibraryScreenNeighbours::ThemeExportFormat format);
    void handleNotesLink();
    std::shared_ptr<TaskCompletion> openNoteSource(const NoteSource& source, const std::optional<std::string>& quote,
                                                   QuillarAnalytics::ReaderVia via);

    // ---- sidebar
    bool showCreateCollection() const { return showCreateCollection_; }
    void setShowCreateCollection(bool v);
    const std::string& newCollectionName() const { return newCollectionName_; }
    void setNewCollectionName(std::string name);
    // The create-collection button: an empty name, then the prompt.
    void startCreateCollection();
    // The filter, then an empty document selection.
    void selectCollectionFilter(const LibraryCollectionFilter& filter);
    // Shows another library: the running refresh is abandoned, the catalogue emptied and fetched for the new
    // scope, and when that brings no documents the stored catalogue of that same scope is shown. The scope already
    // shown with documents loaded changes nothing. A later switch supersedes this one: it then neither shows a
    // stored catalogue nor ends isSwitchingScope. Never fails.
    std::shared_ptr<TaskCompletion> selectLibraryScope(const LibraryScope& scope,
                                                       std::shared_ptr<CatalogSyncSource> source);
    // Pull to refresh: the catalogue refresh while signed in to a real library; else finishes at once.
    std::shared_ptr<TaskCompletion> refreshFromSidebar();
    // A tag row: the usage signal when the tag was not selected, then the tag in or out of the selected tags.
    void toggleTag(const std::string& tag, bool wasSelected);
    // A collection row: the usage signal unless the row is already selected, the filter, an empty selection.
    void tapCollection(const std::string& collectionID);

    // ---- sidebar sign-in card
    bool isSigningInFromSidebar() const { return isSigningInFromSidebar_; }
    void setIsSigningInFromSidebar(bool v);
    // Clears the notice and marks the sign-in running at once (the button disables), then signs in.
    void startSidebarSignIn();
    // Signs in over the key window (none: the notice "other"), sets the notice from the outcome, and refreshes
    // the catalogue once signed in.
    std::shared_ptr<TaskCompletion> signInFromSidebar();
    // Opens the sample paper when the sample library has one; nothing otherwise.
    std::shared_ptr<TaskCompletion> openSamplePaper();
    // The all-documents row: the all filter, then an empty selection.
    void showAllDocuments();
    bool sampleCollectionsVisible() const;

    // ---- alerts and confirmations
    void setInterruptedAnalysisFileId(std::optional<std::string> id);
    const std::optional<OpenPaper>& downloadedPaperOffer() const { return downloadedPaperOffer_; }
    void setDownloadedPaperOffer(std::optional<OpenPaper> paper);
    const std::optional<RemoteDocument>& pendingTrashDoc() const { return pendingTrashDoc_; }
    void setPendingTrashDoc(std::optional<RemoteDocument> document);
    // The alerts the state asks for now, in the order the screen attaches them.
    std::vector<LibraryAlert> activeAlerts();
    // ---- document rows, the documents list and row actions (+Rows.cpp)
    QObject* documentList();
    // files/<fileID>.pdf exists under the active account; never for a file id that is not a safe path component.
    bool hasLocalPDF(const RemoteDocument& document) const;
    LibraryStorageState storageLocation(const RemoteDocument& document) const;
    LibraryDocumentRow::Facts rowFacts(const RemoteDocument& document, bool isFirstVisible = false) const;
    LibraryDocumentRow documentRow(const RemoteDocument& document, bool isFirstVisible = false) const;
    // Flips the document's star in the reading-state store; nothing is written when the flag would not change.
    void toggleStar(const RemoteDocument& document);
    // While selecting, the document joins or leaves the selection; otherwise it opens in the reader.
    void rowTapped(const RemoteDocument& document);
    LibraryDocumentListPlan documentListPlan();
    LibraryDocumentListPlan::EmptyState emptyState() const;
    std::string emptyStateText() const;
    // A row came into view: when it is the sentinel, the window grows by a page.
    void rowAppeared(const std::string& documentID, const std::optional<std::string>& sentinelID,
                     const LibraryDocumentWindow::Key& key, int shownCount);
    void growDocumentWindow(const LibraryDocumentWindow::Key& key, int shownCount);
    void chooseStatusFilter(std::optional<LibraryReadingStatus> status);

    LibraryRowActions::Facts rowActionFacts(const RemoteDocument& document);
    std::vector<LibraryRowActionEntry> rowSwipeActions(const RemoteDocument& document);
    std::vector<LibraryRowActionEntry> rowContextMenu(const RemoteDocument& document);
    void performRowAction(LibraryRowAction action, const RemoteDocument& document);
    // The key the document's cards are kept under, when it has a Zozudu attachment and is not local-only.
    std::optional<std::string> paperCardKey(const RemoteDocument& document) const;
    // Offered with a stored card, or with a text generator and a local PDF to make one from.
    bool offersPaperCards(const RemoteDocument& document) const;
    void openPaperCard(const RemoteDocument& document, const std::string& cardKey);
    // The document's PDF attachments when it has more than one (the listing starts in the background when needed).
    std::optional<std::vector<RemoteFile>> otherPDFAttachments(const RemoteDocument& document);
    struct OtherPDFMenuItem {
        RemoteFile file;
        std::string title;
        bool isCurrent = false;
    };
    std::vector<OtherPDFMenuItem> otherPDFMenuItems(const RemoteDocument& document);
    void choosePDFAttachment(const RemoteFile& file, const RemoteDocument& document);
    const std::optional<PaperCardPaper>& paperCardPaper() const { return paperCardPaper_; }
    void setPaperCardPaper(std::optional<PaperCardPaper> paper);

    // The wait after a cover closes before what follows it is shown.
    static constexpr auto coverCloseDelay = std::chrono::milliseconds(350);

signals:
    // One signal per field of the state; properties derived from a field share its signal.
    void showAccountChanged();
    void isSearchPresentedChanged();
    void showAppSettingsChanged();
    void appSettingsCategoryChanged();
    void pendingArchiveExportChanged();
    void libraryPlaceChanged();
    void crossPaperFocusRequestChanged();
    void showArchiveExportChanged();
    void showSyncDetailsChanged();
    void showSectionBatchChanged();
    void showCardBatchChanged();
    void showThemesChanged();
    void showFigureBatchChanged();
    void showDesktopLinkChanged();
    void showAddSelectedToCollectionChanged();
    void pendingBulkTrashChanged();
    void themeShareRequestChanged();
    void showImporterChanged();
    void importPurposeChanged();
    void importErrorChanged();
    void isSelectingChanged();
    void isUploadingPDFChanged();
    void addConfirmChanged();
    void showsLocalPDFShelfChanged();
    void addConfirmSheetChanged();
    void showCreateCollectionChanged();
    void newCollectionNameChanged();
    void isSigningInFromSidebarChanged();
    void downloadedPaperOfferChanged();
    void pendingTrashDocChanged();
    // The documents list's page window grew.
    void documentWindowChanged();
    void paperCardPaperChanged();
    void pendingLocalPDFRemovalChanged();
    void localPDFRemovedMessageChanged();
    void addToCollectionDocChanged();
    void webDAVSetupChanged();
    void sidebarSignInNoticeChanged();
    void pendingSignInChanged();
    void pendingAddAccountChanged();
    void accountSignInNoticeChanged();
    void interruptedAnalysisFileIdChanged();
    void openDocumentsIsEmptyChanged();
    void openDocumentsCountChanged();
    void columnVisibilityChanged();
    void sizeClassChanged();
    void pathChanged();
    void layoutScaleChanged();
    void scenePhaseChanged();
    // Derived from several fields: sent when the derived value changes.
    void isCoveredChanged();
    void unavailableCoverTitleChanged();
    // The controls, each when one of its inputs (screen, model or session) changes.
    void toolbarLeadingChanged();
    void toolbarTrailingChanged();
    void sortMenuChanged();
    void bulkSelectionButtonsChanged();
    void bulkActionButtonsChanged();
    void showsBulkBarChanged();
    void moreMenuChanged();
    void syncMenuChanged();
    void syncMenuItemsChanged();
    void searchQueryChanged();
    void statusMessageChanged();
    // The documents the list shows (visibleTitles) may differ.
    void visibleTitlesChanged();

private:
    using Signal = void (LibraryScreenModel::*)();
    // Stores a field's new value and sends its signal, then the derived signals; nothing when equal.
    template <class T>
    void assign(T& field, T value, Signal changed) {
        if (field == value) return;
        field = std::move(value);
        fieldChanged(changed);
    }
    void fieldChanged(Signal changed);
    // Back to the personal library, ending a scope switch still under way.
    void resetScopeToPersonal();
    // Sends isCoveredChanged / unavailableCoverTitleChanged when these differ from what was last sent.
    void noteCoverChange();
    const char* unavailableCoverKey() const;
    void connectModifierChain();
    void connectLocalPDFs();
    void updateLocalPDFDropTarget();
    void connectControlSignals();
    std::shared_ptr<ZozuduProvider> provider() const;
    void runMenuAction(const std::string& id);
    // A new sheet for the payload now up (none for none); the old one goes once its own work has returned.
    void presentAddConfirmSheet();

    Dependencies dependencies_;
    LibraryModel* model_ = nullptr;
    ZozuduSession* session_ = nullptr;
    OpenDocumentsSession* openDocuments_ = nullptr;
    NotesLinkInbox* notesLinks_ = nullptr;
    LocalPDFShelf* shelf_ = nullptr;
    LocalPDFDropTargetModel* localPDFDropTarget_ = nullptr;
    bool observedResolvedAuthState_ = false;
    bool observedShowsLocalPDFShelf_ = false;
    WhatsNewPresenter* whatsNew_ = nullptr;
    std::shared_ptr<LibraryScreenNeighbours> neighbours_;
    std::shared_ptr<LibraryScreenFlows> flows_;
    std::uint64_t openDocumentsObserver_ = 0;
    std::optional<std::string> observedAccountID_;
    std::optional<std::string> observedAddConfirmID_;
    bool observedSignedIn_ = false;

    bool showAccount_ = false;
    bool isSearchPresented_ = false;
    bool showAppSettings_ = false;
    SettingsCategory appSettingsCategory_ = SettingsCategory::general;
    bool pendingArchiveExport_ = false;
    bool showArchiveExport_ = false;
    bool showSyncDetails_ = false;
    bool showSectionBatch_ = false;
    bool showCardBatch_ = false;
    bool showThemes_ = false;
    std::optional<ShareSheetRequest> themeShareRequest_;
    bool showFigureBatch_ = false;
    bool showDesktopLink_ = false;
    std::optional<WebDAVSetupRequest> webDAVSetup_;
    std::optional<WebDAVSetupFollowUp> webDAVSetupFollowUp_;
    LibraryPlace libraryPlace_ = LibraryPlace::library;
    int crossPaperFocusRequest_ = 0;
    bool didCheckCloudRestore_ = false;
    std::optional<SignInFailureNotice> sidebarSignInNotice_;
    bool pendingSignIn_ = false;
    bool pendingAddAccount_ = false;
    std::optional<SignInFailureNotice> accountSignInNotice_;
    bool showImporter_ = false;
    LibraryImportPurpose importPurpose_ = LibraryImportPurpose::addToZozudu();
    QuillarAnalytics::PDFAddVia addPDFVia_ = QuillarAnalytics::PDFAddVia::addButton;
    std::optional<std::string> importError_;
    bool isUploadingPDF_ = false;
    std::optional<AddPDFConfirmPayload> addConfirm_;
    QPointer<AddPDFConfirmSheetModel> addConfirmSheet_;
    std::optional<RemoteDocument> addToCollectionDoc_;
    bool showAddSelectedToCollection_ = false;
    bool isSelecting_ = false;
    std::optional<std::string> interruptedAnalysisFileId_;
    bool pendingBulkTrash_ = false;
    std::optional<PendingLocalPDFRemoval> pendingLocalPDFRemoval_;
    std::optional<std::string> localPDFRemovedMessage_;
    LibraryDocumentWindow documentWindow_;
    ColumnVisibility columnVisibility_ = ColumnVisibility::all;
    bool openDocumentsIsEmpty_ = true;
    int openDocumentsCount_ = 0;
    LibraryNavigationPath path_;
    NavigationAnimation pathAnimation_ = NavigationAnimation::animated;
    NavigationAnimation columnVisibilityAnimation_ = NavigationAnimation::animated;
    ColumnVisibility librarySidebarVisibility_ = ColumnVisibility::all;
    bool suppressReaderSidebarLock_ = false;
    bool isCollapsingSidebarForPush_ = false;
    std::optional<double> readerRouteAppendedAtUptime_;
    std::optional<double> readerWorkspaceAppearedAtUptime_;
    std::optional<OpenPaper> downloadedPaperOffer_;
    std::optional<SizeClass> sizeClass_;
    double layoutScale_ = 1.0;
    std::optional<ApplicationState> scenePhase_;
    std::shared_ptr<TaskCompletion> lastChangeCheck_;
    bool showCreateCollection_ = false;
    std::string newCollectionName_;
    bool isSigningInFromSidebar_ = false;
    std::uint64_t scopeSwitchToken_ = 0;
    std::optional<RemoteDocument> pendingTrashDoc_;
    std::optional<PaperCardPaper> paperCardPaper_;
    QObject* documentList_ = nullptr;
    bool sentIsCovered_ = false;
    const char* sentUnavailableCoverKey_ = nullptr;
};

}  // namespace quillar

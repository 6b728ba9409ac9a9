// The library screen's state, navigation, importer and the order of its change handlers.
#include "Quillar/library/screen/models/LibraryScreenModel.h"

#include <QUrl>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/help/models/WhatsNewPresenter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenApplicationNeighbours.h"
#include "Quillar/library/screen/models/LibraryScreenRefresh.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/LibraryToolbarItems.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

LibraryScreenModel::Dependencies applicationDependencies() {
    LibraryScreenModel::Dependencies dependencies;
    dependencies.neighbours = std::make_shared<LibraryScreenApplicationNeighbours>();
    return dependencies;
}

}  // namespace

LibraryScreenModel::LibraryScreenModel(QObject* parent) : LibraryScreenModel(applicationDependencies(), parent) {}

LibraryScreenModel::LibraryScreenModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    model_ = dependencies_.model ? dependencies_.model : new LibraryModel(this);
    session_ = dependencies_.session ? dependencies_.session : &ZozuduSession::shared();
    openDocuments_ = dependencies_.openDocuments ? dependencies_.openDocuments : &OpenDocumentsSession::shared();
    notesLinks_ = dependencies_.notesLinks ? dependencies_.notesLinks : &NotesLinkInbox::shared();
    shelf_ = dependencies_.shelf ? dependencies_.shelf : &LocalPDFShelf::shared();
    whatsNew_ = dependencies_.whatsNew ? dependencies_.whatsNew : &WhatsNewPresenter::shared();
    neighbours_ = dependencies_.neighbours ? dependencies_.neighbours : std::make_shared<LibraryScreenNeighbours>();
    flows_ = dependencies_.flows                ? dependencies_.flows
             : dependencies_.makeFlows ? dependencies_.makeFlows(*this)
                                       : std::make_shared<LibraryFlows>(*this);
    openDocumentsCount_ = static_cast<int>(openDocuments_->papers().size());
    openDocumentsIsEmpty_ = openDocumentsCount_ == 0;
    observedSignedIn_ = session_->isSignedIn();
    if (auto account = session_->activeAccountRecord()) observedAccountID_ = account->id;
    connectModifierChain();
    connectLocalPDFs();
}

LibraryScreenModel::~LibraryScreenModel() = default;

std::shared_ptr<ZozuduProvider> LibraryScreenModel::provider() const { return session_->provider(); }

// The screen's reactions to changes of its own state, the model and the session, in this order of attachment.
void LibraryScreenModel::connectModifierChain() {
    connect(model_, &LibraryModel::documentsChanged, this, [this, count = model_->documents().size()]() mutable {
        if (model_->documents().size() == count) return;
        count = model_->documents().size();
        neighbours_->crossPaperCatalogDidChange();
    });
    connect(whatsNew_, &WhatsNewPresenter::requestedActionChanged, this,
            [this] { handleWhatsNewAction(whatsNew_->requestedAction()); });
    connect(model_, &LibraryModel::searchQueryChanged, this, [this] {
        flows_->handleSearchQueryChange();
        flows_->scheduleQuietHelp(model_->searchQuery());
    });
    connect(this, &LibraryScreenModel::isSearchPresentedChanged, this,
            [this] { flows_->searchPresentationChanged(isSearchPresented_); });
    for (auto signal : {&LibraryModel::collectionFilterChanged, &LibraryModel::scopeChanged})
        connect(model_, signal, this, [this] { flows_->collectionFilterOrScopeChanged(); });
    for (auto signal : {&LibraryModel::scopeChanged, &LibraryModel::collectionFilterChanged,
                        &LibraryModel::sortOrderChanged, &LibraryModel::selectedTagsChanged,
                        &LibraryModel::readingStatusFilterChanged, &LibraryModel::searchQueryChanged})
        connect(model_, signal, this, [this] { flows_->documentWindowKeyMayHaveChanged(); });
    connect(session_, &ZozuduSession::authStateChanged, this, [this] {
        if (session_->isSignedIn() == observedSignedIn_) return;
        observedSignedIn_ = session_->isSignedIn();
        handleSignInChange(observedSignedIn_);
    });
    connect(model_, &LibraryModel::isLoadingChanged, this, [this] { handleLoadingChange(model_->isLoading()); });
    auto followAccount = [this] {
        std::optional<std::string> id;
        if (auto account = session_->activeAccountRecord()) id = account->id;
        if (id == observedAccountID_) return;
        auto old = std::exchange(observedAccountID_, id);
        handleAccountChange(old, id);
    };
    connect(session_, &ZozuduSession::accountsChanged, this, followAccount);
    connect(session_, &ZozuduSession::authStateChanged, this, followAccount);
    connect(notesLinks_, &NotesLinkInbox::pendingChanged, this, [this] { handleNotesLink(); });
    connectControlSignals();
}

// Each control list is sent again when one of its inputs changes: the screen's fields, the model's state (the
// catalogue view's inputs stand for the filtered documents) and the session's sign-in.
void LibraryScreenModel::connectControlSignals() {
    using S = LibraryScreenModel;
    using M = LibraryModel;
    const std::vector<void (M::*)()> catalogueView{
        &M::documentsChanged,          &M::trashedDocumentsChanged,     &M::collectionsChanged,
        &M::groupsChanged,             &M::documentIDsByCollectionChanged, &M::scopeChanged,
        &M::collectionFilterChanged,   &M::selectedTagsChanged,         &M::searchQueryChanged,
        &M::sortOrderChanged,          &M::readingStatusFilterChanged,  &M::readingStateEpochChanged,
        &M::localCacheEpochChanged,    &M::isSyntheticFixtureChanged,   &M::webDAVReadyChanged};
    auto relay = [this](const std::vector<void (M::*)()>& sources, std::initializer_list<Signal> targets) {
        for (auto source : sources)
            for (auto target : targets) connect(model_, source, this, target);
    };
    auto relayOwn = [this](std::initializer_list<Signal> sources, std::initializer_list<Signal> targets) {
        for (auto source : sources)
            for (auto target : targets) connect(this, source, this, target);
    };
    relay(catalogueView, {&S::sortMenuChanged, &S::bulkSelectionButtonsChanged, &S::bulkActionButtonsChanged,
                          &S::moreMenuChanged, &S::syncMenuItemsChanged, &S::visibleTitlesChanged});
    relay({&M::isBulkWorkingChanged}, {&S::toolbarLeadingChanged, &S::toolbarTrailingChanged,
                                       &S::bulkSelectionButtonsChanged, &S::bulkActionButtonsChanged,
                                       &S::moreMenuChanged});
    relay({&M::isPrefetchingChanged}, {&S::bulkSelectionButtonsChanged, &S::bulkActionButtonsChanged,
                                       &S::syncMenuItemsChanged});
    relay({&M::selectedDocumentIDsChanged}, {&S::bulkSelectionButtonsChanged, &S::bulkActionButtonsChanged});
    relay({&M::isSwitchingScopeChanged}, {&S::showsBulkBarChanged, &S::moreMenuChanged});
    relay({&M::isLoadingChanged, &M::lastSyncedChanged}, {&S::syncMenuItemsChanged});
    relay({&M::statusMessageChanged}, {&S::syncMenuItemsChanged, &S::statusMessageChanged});
    relay({&M::searchQueryChanged}, {&S::searchQueryChanged});
    connect(session_, &ZozuduSession::authStateChanged, this, &S::syncMenuChanged);
    connect(session_, &ZozuduSession::authStateChanged, this, &S::syncMenuItemsChanged);
    relayOwn({&S::sizeClassChanged, &S::isSelectingChanged, &S::openDocumentsIsEmptyChanged,
              &S::openDocumentsCountChanged, &S::pathChanged},
             {&S::toolbarLeadingChanged, &S::toolbarTrailingChanged});
    relayOwn({&S::isSelectingChanged}, {&S::showsBulkBarChanged});
    relayOwn({&S::isUploadingPDFChanged}, {&S::moreMenuChanged});
    // The settings may have chosen a watch folder.
    relayOwn({&S::showAppSettingsChanged}, {&S::syncMenuItemsChanged});
}

void LibraryScreenModel::fieldChanged(Signal changed) {
    emit(this->*changed)();
    noteCoverChange();
}

void LibraryScreenModel::noteCoverChange() {
    if (const bool covered = isCovered(); covered != sentIsCovered_) {
        sentIsCovered_ = covered;
        emit isCoveredChanged();
    }
    if (const char* key = unavailableCoverKey(); key != sentUnavailableCoverKey_) {
        sentUnavailableCoverKey_ = key;
        emit unavailableCoverTitleChanged();
    }
}

// ---- state with handlers

void LibraryScreenModel::setShowAppSettings(bool v) {
    if (showAppSettings_ == v) return;
    showAppSettings_ = v;
    fieldChanged(&LibraryScreenModel::showAppSettingsChanged);
    if (v) return;
    flows_->scanWatchFolderIfReady();  // closing the settings may have chosen a watch folder
    flows_->appSettingsDismissed();
}

void LibraryScreenModel::setThemeShareRequest(std::optional<ShareSheetRequest> request) {
    themeShareRequest_ = std::move(request);
    fieldChanged(&LibraryScreenModel::themeShareRequestChanged);
}

void LibraryScreenModel::setImportPurpose(LibraryImportPurpose purpose) {
    assign(importPurpose_, std::move(purpose), &LibraryScreenModel::importPurposeChanged);
}

void LibraryScreenModel::presentImporter() { assign(showImporter_, true, &LibraryScreenModel::showImporterChanged); }

void LibraryScreenModel::setImportError(std::optional<std::string> error) {
    assign(importError_, std::move(error), &LibraryScreenModel::importErrorChanged);
}

void LibraryScreenModel::setIsUploadingPDF(bool v) {
    if (isUploadingPDF_ == v) return;
    isUploadingPDF_ = v;
    fieldChanged(&LibraryScreenModel::isUploadingPDFChanged);
    if (!v) flows_->processIncomingPDFs();
}

void LibraryScreenModel::setAddConfirm(std::optional<AddPDFConfirmPayload> payload) {
    addConfirm_ = std::move(payload);
    fieldChanged(&LibraryScreenModel::addConfirmChanged);
    std::optional<std::string> id;
    if (addConfirm_) id = addConfirm_->identity();
    if (id == observedAddConfirmID_) return;
    observedAddConfirmID_ = id;
    presentAddConfirmSheet();
    if (!id) flows_->processIncomingPDFs();
}

void LibraryScreenModel::setPendingLocalPDFRemoval(std::optional<PendingLocalPDFRemoval> removal) {
    assign(pendingLocalPDFRemoval_, std::move(removal), &LibraryScreenModel::pendingLocalPDFRemovalChanged);
}

void LibraryScreenModel::setAddToCollectionDoc(std::optional<RemoteDocument> document) {
    assign(addToCollectionDoc_, std::move(document), &LibraryScreenModel::addToCollectionDocChanged);
}

void LibraryScreenModel::setWebDAVSetup(std::optional<WebDAVSetupRequest> request) {
    assign(webDAVSetup_, std::move(request), &LibraryScreenModel::webDAVSetupChanged);
}

QString LibraryScreenModel::webDAVSetupReasonText() const {
    if (!webDAVSetup_) return {};
    using Reason = WebDAVSetupRequest::Reason;
    const char* key = "webdav.setup.reason.library";
    switch (webDAVSetup_->reason) {
        case Reason::setUp: key = "webdav.setup.reason.set_up"; break;
        case Reason::password: key = "webdav.setup.reason.password"; break;
        case Reason::library: break;
    }
    return QString::fromStdString(L10nCatalog::localizedText(key));
}

void LibraryScreenModel::webDAVSetupDismissed() {
    setWebDAVSetup(std::nullopt);
    flows_->webDAVSetupClosed();
}

void LibraryScreenModel::setSidebarSignInNotice(std::optional<SignInFailureNotice> notice) {
    assign(sidebarSignInNotice_, notice, &LibraryScreenModel::sidebarSignInNoticeChanged);
}

void LibraryScreenModel::beginSelecting(const std::optional<RemoteDocument>& document) {
    if (document) model_->setSelectedDocumentIDs({document->id});
    assign(isSelecting_, true, &LibraryScreenModel::isSelectingChanged);
}

void LibraryScreenModel::endSelecting() {
    assign(isSelecting_, false, &LibraryScreenModel::isSelectingChanged);
    model_->setSelectedDocumentIDs({});
}

// ---- navigation

void LibraryScreenModel::setPath(LibraryNavigationPath path, NavigationAnimation animation) {
    if (path_ == path) return;
    const auto oldCount = path_.count();
    path_ = std::move(path);
    pathAnimation_ = animation;
    fieldChanged(&LibraryScreenModel::pathChanged);
    updateLocalPDFDropTarget();
    if (path_.count() != oldCount) flows_->pathDepthChanged(oldCount, path_.count());
}

void LibraryScreenModel::popRoute() {
    if (path_.routes.empty()) return;
    auto path = path_;
    path.routes.pop_back();
    setPath(std::move(path));
}

void LibraryScreenModel::pushDocumentsRoute() {
    auto path = path_;
    path.routes.push_back(LibraryRoute::documents);
    setPath(std::move(path));
}

bool LibraryScreenModel::isCovered() const {
    return showAccount_ || showAppSettings_ || showArchiveExport_ || showSyncDetails_ || showSectionBatch_ ||
           showCardBatch_ || showThemes_ || themeShareRequest_ || showFigureBatch_ || showDesktopLink_ ||
           webDAVSetup_ || showImporter_ || addConfirm_ || addToCollectionDoc_ || showAddSelectedToCollection_ ||
           showCreateCollection_ || pendingTrashDoc_ || pendingBulkTrash_ || pendingLocalPDFRemoval_ ||
           importError_ || localPDFRemovedMessage_ || downloadedPaperOffer_;
}

void LibraryScreenModel::refreshOpenDocumentsMirrors() {
    const int count = static_cast<int>(openDocuments_->papers().size());
    // Both mirrors hold their new values before either signal goes out.
    const bool countChanged = count != openDocumentsCount_;
    const bool emptinessChanged = (count == 0) != openDocumentsIsEmpty_;
    openDocumentsCount_ = count;
    openDocumentsIsEmpty_ = count == 0;
    if (countChanged) emit openDocumentsCountChanged();
    if (emptinessChanged) emit openDocumentsIsEmptyChanged();
}

void LibraryScreenModel::resetNavigation() {
    setPath({});
    openDocuments_->closeAll();
    refreshOpenDocumentsMirrors();
}

void LibraryScreenModel::setColumnVisibility(ColumnVisibility visibility, NavigationAnimation animation) {
    if (columnVisibility_ == visibility) return;
    columnVisibility_ = visibility;
    columnVisibilityAnimation_ = animation;
    fieldChanged(&LibraryScreenModel::columnVisibilityChanged);
    flows_->columnVisibilityChanged();
}

void LibraryScreenModel::toggleLibraryColumn() { setColumnVisibility(quillar::toggleLibraryColumn(columnVisibility_)); }

void LibraryScreenModel::setWindowWidth(double width) { setSizeClass(sizeClassForWidth(width)); }

void LibraryScreenModel::setSizeClass(SizeClass sizeClass) {
    if (sizeClass_ == sizeClass) return;
    const bool first = !sizeClass_;
    sizeClass_ = sizeClass;
    fieldChanged(&LibraryScreenModel::sizeClassChanged);
    // The window's first layout is no change of size class.
    if (!first) flows_->sizeClassChanged(sizeClass);
}

void LibraryScreenModel::setLayoutScale(double scale) {
    if (!(scale > 0)) return;
    assign(layoutScale_, scale, &LibraryScreenModel::layoutScaleChanged);
}

int LibraryScreenModel::toolbarIconSide() const { return LibraryToolbarItems::toolbarIconSide(layoutScale_); }

// ---- importer

void LibraryScreenModel::handleImportResult(const std::vector<std::filesystem::path>& files) {
    const auto purpose = importPurpose_;
    assign(showImporter_, false, &LibraryScreenModel::showImporterChanged);
    setImportPurpose(LibraryImportPurpose::addToZozudu());
    if (files.empty()) return;
    std::visit(
        [&](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, LibraryImportPurpose::AddToZozudu>)
                flows_->handleAddPDFImport(files);
            else if constexpr (std::is_same_v<P, LibraryImportPurpose::LocateLinkedFile>)
                flows_->handleLinkedFilePick(p.document, files);
            else if constexpr (std::is_same_v<P, LibraryImportPurpose::ChooseLinkedFolder>)
                flows_->handleLinkedFolderPick(files, p.document);
            else
                flows_->openLocalPDFs(files);
        },
        purpose.value);
}

void LibraryScreenModel::importerFinished(const QList<QUrl>& files) {
    std::vector<std::filesystem::path> paths;
    for (const auto& url : files)
        if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toStdString());
    handleImportResult(paths);
}

void LibraryScreenModel::importerCancelled() { handleImportResult({}); }

void LibraryScreenModel::importerUnavailable() {
    handleImportResult({});
    setImportError(L10nCatalog::localizedText("library.importer.unavailable"));
}

void LibraryScreenModel::addPDFToZozudu(QuillarAnalytics::PDFAddVia via) {
    if (!session_->isSignedIn()) {
        setImportError(L10nCatalog::localizedText("library.add.need_sign_in"));
        return;
    }
    addPDFVia_ = via;
    setImportPurpose(LibraryImportPurpose::addToZozudu());
    presentImporter();
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::refreshCatalog() {
    return LibraryScreenRefresh::refreshCatalog(provider(), false, QPointer<LibraryModel>(model_));
}

}  // namespace quillar

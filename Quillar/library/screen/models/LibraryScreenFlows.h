#pragma once
// The library screen's own operations: opening papers and the reader route, navigation and columns, adding and
// importing PDFs, the watch folder, removal, search, key commands, menus, hints and sheets. The screen's state
// and change handlers call them here; LibraryFlows implements them over the screen. An operation not built yet
// logs "not built yet" under "library" and changes nothing (an asynchronous one finishes at once).
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/citations/CitationCopier.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/help/WhatsNewCard.h"
#include "Quillar/library/OpenPaper.h"
#include "Quillar/library/transfers/PDFTransferFailure.h"
#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/screen/AddPDFConfirmPayload.h"
#include "Quillar/library/panels/OpenDocumentTarget.h"
#include "Quillar/library/screen/LibraryNavigationPath.h"
#include "Quillar/library/screen/PendingLocalPDFRemoval.h"
#include "Quillar/papers/CrossPaperPlace.h"
#include "Quillar/sync/webdav/WebDAVSetupRequest.h"
#include "Quillar/settings/KeyAction.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

class QObject;

namespace quillar {

class AddPDFConfirmSheetModel;

class LibraryScreenFlows {
public:
    using Done = std::function<void()>;
    using Files = std::vector<std::filesystem::path>;
    // An entry of a row's citation menu.
    struct CiteMenuEntry {
        std::string titleKey;
        std::string symbol;
        CitationCopier::Kind kind;
        bool operator==(const CiteMenuEntry&) const = default;
    };
    using WhatsNewAction = WhatsNewCard::Action;

    virtual ~LibraryScreenFlows() = default;

    // ---- navigation and the reader route
    virtual void sizeClassChanged(SizeClass) { notBuiltYet("sizeClassChanged"); }
    virtual void pathDepthChanged(int /*oldCount*/, int /*newCount*/) { notBuiltYet("pathDepthChanged"); }
    virtual void columnVisibilityChanged() { notBuiltYet("columnVisibilityChanged"); }
    virtual void showDocumentsIfCompact() { notBuiltYet("showDocumentsIfCompact"); }
    virtual void returnToReader() { notBuiltYet("returnToReader"); }
    virtual void readerWorkspaceAppeared() { notBuiltYet("readerWorkspaceAppeared"); }
    // The reader's back gesture starts (the sidebar slides in) and is abandoned (it hides again).
    virtual void prepareReturnToLibrary() { notBuiltYet("prepareReturnToLibrary"); }
    virtual void cancelReturnToLibrary() { notBuiltYet("cancelReturnToLibrary"); }

    // ---- opening papers
    virtual void presentReader(const OpenPaper&, QuillarAnalytics::ReaderVia) { notBuiltYet("presentReader"); }
    virtual void openDocument(const RemoteDocument&, QuillarAnalytics::ReaderVia) { notBuiltYet("openDocument"); }
    // Opens the document and calls `done` once it is open or has failed.
    virtual void openDocumentAndWait(const RemoteDocument&, QuillarAnalytics::ReaderVia, Done done) {
        notBuiltYet("openDocumentAndWait");
        done();
    }
    virtual QuillarAnalytics::ReaderVia libraryOpenVia() const { return QuillarAnalytics::ReaderVia::library; }
    // From the reader on screen: opens the document into its panes without navigating; `done` once it is placed
    // or has failed.
    virtual void openDocumentInPane(const RemoteDocument&, OpenDocumentTarget, QuillarAnalytics::ReaderVia, Done done) {
        notBuiltYet("openDocumentInPane");
        done();
    }

    // ---- open failures and their follow-ups
    // A library paper could not be opened: the WebDAV set-up when it needs one, else the download failure.
    virtual void presentOpenFailure(const std::exception_ptr&, const RemoteDocument&,
                                    std::optional<QuillarAnalytics::ReaderVia>) {
        notBuiltYet("presentOpenFailure");
    }
    // A follow-up button of the failure alert.
    virtual void performTransferAction(const PDFTransferAction&) { notBuiltYet("performTransferAction"); }
    // The WebDAV set-up sheet finished, with what should follow once it has closed.
    virtual void finishWebDAVSetup(std::optional<WebDAVSetupFollowUp>) { notBuiltYet("finishWebDAVSetup"); }
    // The WebDAV set-up sheet has closed.
    virtual void webDAVSetupClosed() { notBuiltYet("webDAVSetupClosed"); }

    // ---- cross-paper search
    virtual void showCrossPaper() { notBuiltYet("showCrossPaper"); }
    // Opens the paper of a picked hit at its place; `done` runs once it is open or reported missing.
    virtual void openCrossPaperPlace(const CrossPaperPlace&, Done done) {
        notBuiltYet("openCrossPaperPlace");
        done();
    }

    // ---- adding PDFs, incoming PDFs, the watch folder and linked files
    virtual void scanWatchFolderIfReady() { notBuiltYet("scanWatchFolderIfReady"); }
    virtual void processIncomingPDFs() { notBuiltYet("processIncomingPDFs"); }
    virtual void handleAddPDFImport(const Files&) { notBuiltYet("handleAddPDFImport"); }
    virtual void handleLinkedFilePick(const RemoteDocument&, const Files&) { notBuiltYet("handleLinkedFilePick"); }
    virtual void handleLinkedFolderPick(const Files&, const std::optional<RemoteDocument>&) {
        notBuiltYet("handleLinkedFolderPick");
    }
    virtual void openLocalPDFs(const Files&) { notBuiltYet("openLocalPDFs"); }
    // Files handed over by other applications while nobody is signed in, in queue order.
    virtual void openIncomingPDFsLocally(const Files&) { notBuiltYet("openIncomingPDFsLocally"); }
    virtual void prefetchLibrary(Done done) {
        notBuiltYet("prefetchLibrary");
        done();
    }
    // A watch-folder PDF is being uploaded or awaits its confirmation: uploads and confirmations wait.
    virtual bool isProcessingWatchItem() const { return false; }
    // The title of the PDF transfer failure alert, by the kind of the model's failure.
    virtual std::string transferFailureTitle() const { return {}; }

    // ---- the add confirmation's three answers, for the payload the sheet was built from
    // Keeps the item with the edited metadata; throws what the model throws (the sheet shows it and stays open).
    virtual QCoro::Task<> confirmAddedPDF(AddPDFConfirmPayload, std::string /*title*/,
                                          std::vector<std::string> /*authors*/, std::optional<std::int64_t>) {
        notBuiltYet("confirmAddedPDF");
        co_return;
    }
    // Throws the created item away.
    virtual QCoro::Task<> discardAddedPDF(AddPDFConfirmPayload) {
        notBuiltYet("discardAddedPDF");
        co_return;
    }
    // Opens the catalogue's duplicate instead.
    virtual QCoro::Task<> openExistingForAddedPDF(AddPDFConfirmPayload, RemoteDocument) {
        notBuiltYet("openExistingForAddedPDF");
        co_return;
    }

    // The add confirmation's content for the payload, owned by `parent`, answering through the three operations
    // above; none until built.
    virtual AddPDFConfirmSheetModel* addPDFConfirmContent(const AddPDFConfirmPayload&, QObject* /*parent*/) {
        notBuiltYet("addPDFConfirmContent");
        return nullptr;
    }

    // ---- removing stored PDFs from the device
    // The confirmation's text for the pending removal; empty when none is pending.
    virtual std::string localPDFRemovalMessage() { return {}; }
    // Removes the stored PDFs of the confirmed removal (nothing for none) and updates the selection.
    virtual void removeLocalPDFs(const std::optional<PendingLocalPDFRemoval>&) { notBuiltYet("removeLocalPDFs"); }

    // Downloads the documents' PDFs through the model's transfer slot (replacing a transfer in flight).
    virtual void downloadDocuments(const std::vector<RemoteDocument>&, Done done) {
        notBuiltYet("downloadDocuments");
        done();
    }

    // ---- accounts
    using SignInDone = std::function<void(std::optional<QuillarAnalytics::FailureReason>)>;
    // Signs in to Zozudu presented over `window`; `done` gets none on success, else the failure reason.
    virtual void signIn(QObject* /*window*/, const std::string& /*origin*/, SignInDone done) {
        notBuiltYet("signIn");
        done(QuillarAnalytics::FailureReason::notConfigured);
    }

    // ---- search, hints, what's new, samples
    virtual void handleSearchQueryChange() { notBuiltYet("handleSearchQueryChange"); }
    // The search field was submitted or closed: the finished search is reported once.
    virtual void reportFinishedSearch() { notBuiltYet("reportFinishedSearch"); }
    virtual void searchPresentationChanged(bool /*presented*/) { notBuiltYet("searchPresentationChanged"); }
    // Refreshes the catalogue when that is possible, then calls `done` (the pull ends).
    virtual void pullToRefresh(Done done) {
        notBuiltYet("pullToRefresh");
        done();
    }
    virtual void collectionFilterOrScopeChanged() { notBuiltYet("collectionFilterOrScopeChanged"); }
    // The scope, filter, sort order, tags, reading status or query may have changed.
    virtual void documentWindowKeyMayHaveChanged() { notBuiltYet("documentWindowKeyMayHaveChanged"); }
    // The documents column's title.
    virtual std::string listTitle() { return {}; }
    virtual void scheduleLibraryHints() { notBuiltYet("scheduleLibraryHints"); }
    // The model's search query changed to `query`: a search that still finds nothing a moment later offers help.
    virtual void scheduleQuietHelp(const std::string& /*query*/) { notBuiltYet("scheduleQuietHelp"); }
    virtual void performWhatsNewAction(WhatsNewAction) { notBuiltYet("performWhatsNewAction"); }
    virtual void openSamplePaper() { notBuiltYet("openSamplePaper"); }

    // ---- key commands
    virtual void performKeyAction(KeyAction) { notBuiltYet("performKeyAction"); }
    virtual void focusLibrarySearch() { notBuiltYet("focusLibrarySearch"); }

    // ---- a row's citation menu (no entries while citations cannot be copied)
    virtual std::vector<CiteMenuEntry> citeMenu(const RemoteDocument&) { return {}; }
    virtual void copyCitation(CitationCopier::Kind, const RemoteDocument&) { notBuiltYet("copyCitation"); }

    // ---- the account, settings and add-to-collection sheets
    virtual void accountSheetDismissed() { notBuiltYet("accountSheetDismissed"); }
    virtual void appSettingsDismissed() { notBuiltYet("appSettingsDismissed"); }
    // The add-to-collection sheets' choices: the one document, or the selection.
    virtual void addDocumentToCollection(const RemoteDocument&, const RemoteCollection&) {
        notBuiltYet("addDocumentToCollection");
    }
    virtual void addSelectionToCollection(const RemoteCollection&) { notBuiltYet("addSelectionToCollection"); }

protected:
    // Logs "<operation> · not built yet" under "library".
    static void notBuiltYet(const char* operation) {
        DiagnosticsLog::append("library", std::string(operation) + " · not built yet");
    }
};

}  // namespace quillar

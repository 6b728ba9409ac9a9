// The library screen's local PDFs: the importer for opening locally, drops, files handed over by other
// applications, the shared flow that opens them, and reopening shelf entries.
#include <QFileInfo>
#include <QPointer>

#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/LocalPDFImportBatch.h"
#include "Quillar/library/import/local/LocalPDFOpening.h"
#include "Quillar/library/import/local/LocalPDFShelfSectionRules.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFDropTargetModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

using ReaderVia = QuillarAnalytics::ReaderVia;

std::string joinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

std::string notOpenedText(const std::string& names) {
    return L10nCatalog::formattedText("local_pdf.error.not_opened", {names});
}

// The import of a batch on a worker, awaited on the main queue.
QCoro::Task<LocalPDFImportBatch> importOnWorker(std::vector<std::filesystem::path> files) {
    auto done = TaskCompletion::make();
    auto batch = std::make_shared<LocalPDFImportBatch>();
    LocalPDFImportBatch::importing(std::move(files), [done, batch](LocalPDFImportBatch result) {
        *batch = std::move(result);
        done->finish();
    });
    co_await done;
    co_return std::move(*batch);
}

// Shows the first paper and enters the next seven; the screen's mirrors of the session follow.
void openPapers(LibraryScreenModel& screen, const std::vector<OpenPaper>& papers, ReaderVia via) {
    if (papers.empty()) return;
    screen.flows().presentReader(papers.front(), via);
    for (const auto& paper : LocalPDFOpening::papersAfterFirst(papers)) screen.openDocuments().open(paper);
    screen.refreshOpenDocumentsMirrors();
}

QCoro::Task<> runOpenLocalPDFs(QPointer<LibraryScreenModel> screen, std::vector<std::filesystem::path> files,
                               std::function<void()> cleanUp, std::vector<std::string> failed, ReaderVia via) {
    auto importing = importOnWorker(std::move(files));
    LocalPDFImportBatch batch = co_await importing;
    failed.insert(failed.end(), batch.failedNames.begin(), batch.failedNames.end());
    // The copies stayed while the import read them; they go whatever it found.
    if (cleanUp) {
        try {
            cleanUp();
        } catch (...) {
        }
    }
    if (!screen) co_return;
    openPapers(*screen, screen->shelf().recordOpened(batch.items), via);
    if (!failed.empty()) screen->setImportError(notOpenedText(joinedNames(failed)));
    for (const auto& name : failed)
        QuillarAnalytics::reportOpenFailureOnce("local:" + name, QuillarAnalytics::OpenFailureReason::unreadable, via);
}

}  // namespace

void LibraryScreenModel::connectLocalPDFs() {
    localPDFDropTarget_ = new LocalPDFDropTargetModel(this);
    localPDFDropTarget_->setOnDrop([this](LocalPDFDrop drop) { openDroppedPDFs(std::move(drop)); });
    updateLocalPDFDropTarget();
    // Handed-over files wait until the session knows whether an account is signed in; the first resolution (and
    // each later one) takes them. The state the screen starts with is no change.
    observedResolvedAuthState_ = session_->hasResolvedAuthState();
    connect(session_, &ZozuduSession::authStateChanged, this, [this] {
        const bool resolved = session_->hasResolvedAuthState();
        if (resolved == observedResolvedAuthState_) return;
        observedResolvedAuthState_ = resolved;
        if (resolved) flows_->processIncomingPDFs();
    });
    observedShowsLocalPDFShelf_ = showsLocalPDFShelf();
    auto followShelfVisibility = [this] {
        const bool shows = showsLocalPDFShelf();
        if (shows == observedShowsLocalPDFShelf_) return;
        observedShowsLocalPDFShelf_ = shows;
        emit showsLocalPDFShelfChanged();
    };
    for (auto signal : {&LibraryModel::isSyntheticFixtureChanged, &LibraryModel::scopeChanged,
                        &LibraryModel::collectionFilterChanged, &LibraryModel::selectedTagsChanged,
                        &LibraryModel::readingStatusFilterChanged, &LibraryModel::isSwitchingScopeChanged})
        connect(model_, signal, this, followShelfVisibility);
    connect(session_, &ZozuduSession::authStateChanged, this, followShelfVisibility);
    connect(this, &LibraryScreenModel::isSelectingChanged, this, followShelfVisibility);
}

bool LibraryScreenModel::showsLocalPDFShelf() const {
    LocalPDFShelfSectionRules::Visibility v;
    v.isSyntheticFixture = model_->isSyntheticFixture();
    v.isSelecting = isSelecting_;
    v.isSignedIn = session_->isSignedIn();
    v.scope = model_->scope();
    v.collectionFilter = model_->collectionFilter();
    v.selectedTags = model_->selectedTags();
    v.readingStatusFilter = model_->readingStatusFilter();
    v.isSwitchingScope = model_->isSwitchingScope();
    return LocalPDFShelfSectionRules::showsLocalPDFShelf(v);
}

void LibraryScreenModel::updateLocalPDFDropTarget() {
    if (localPDFDropTarget_) localPDFDropTarget_->setEnabled(path_.count() < 2);
}

void LibraryScreenModel::openLocalPDFPicker() {
    setImportPurpose(LibraryImportPurpose::openLocally());
    presentImporter();
}

QCoro::Task<> LibraryScreenModel::openLocalPDFs(std::vector<std::filesystem::path> files, std::function<void()> cleanUp,
                                                std::vector<std::string> failedBefore, QuillarAnalytics::ReaderVia via) {
    return runOpenLocalPDFs(QPointer<LibraryScreenModel>(this), std::move(files), std::move(cleanUp),
                            std::move(failedBefore), via);
}

void LibraryScreenModel::openDroppedPDFs(LocalPDFDrop drop) {
    auto folder = drop.folder;
    openLocalPDFs(std::move(drop.files), [folder] { LocalPDFDrop::discardFolder(folder); }, std::move(drop.failedNames),
                  ReaderVia::drop);
}

void LibraryScreenModel::openIncomingPDFsLocally(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    if (session_->isSignedIn()) return discardIncoming(urls);
    std::vector<std::filesystem::path> files;
    std::vector<std::string> failedBefore;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
        else
            failedBefore.push_back(QFileInfo(url.fileName()).completeBaseName().toStdString());
    }
    openLocalPDFs(std::move(files), [urls] { discardIncoming(urls); }, std::move(failedBefore), ReaderVia::external);
}

void LibraryScreenModel::discardIncoming(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) IncomingPDFStore::discardIfInbox(url);
}

// Taken by value: opening saves and republishes the shelf, which the caller's entry may belong to.
void LibraryScreenModel::openShelfEntry(LocalPDFShelfEntry entry) {
    if (auto paper = shelf_->openPaper(entry)) {
        shelf_->markOpened(entry.fileId);
        flows_->presentReader(*paper, ReaderVia::local);
        return;
    }
    // The stored file keeps the entry until the next save; the shelf stops showing it at once.
    shelf_->reload();
    setImportError(notOpenedText(entry.title));
}

void LibraryScreenModel::openShelfEntry(const QString& fileId) {
    for (const auto& entry : shelf_->entries())
        if (entry.fileId == fileId.toStdString()) return openShelfEntry(entry);
}

void LibraryScreenModel::showDocumentsList() { flows_->showDocumentsIfCompact(); }

}  // namespace quillar

// Opening a catalogue document for reading: its PDF through the download, a check that it has pages, the opening
// noted in its reading state, and the paper the reader opens.
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/sync/PDFAttachmentLists.h"

namespace quillar {

namespace {

// 0 when the file does not open as a PDF.
std::size_t pageCountOf(const std::filesystem::path& file) {
    try {
        return platform::PDFDocument::open(file).pageCount();
    } catch (...) {
        return 0;
    }
}

void noteOpening(const RemoteDocument& document) {
    if (document.id.empty()) return;
    const auto now = Clock::shared().now();
    auto states = *ReadingStateStore::loadAll();
    auto found = states.find(document.id);
    DocumentReadingState state = found != states.end() ? found->second : DocumentReadingState{};
    state.markOpened(now);
    states[document.id] = std::move(state);
    ReadingStateStore::saveAll(std::move(states));
}

}  // namespace

bool LibraryModel::isOtherPDF(const std::string& fileID, const RemoteDocument& document) {
    std::string main;
    if (document.fileID) {
        main = *document.fileID;
    } else {
        auto list = PDFAttachmentLists::shared().cachedList(document.id, document.groupID);
        if (!list || list->empty()) return false;
        main = list->front().id;
    }
    return fileID != main;
}

QCoro::Task<OpenPaper> LibraryModel::startPDFFetch(RemoteDocument document, std::shared_ptr<ZozuduProvider> provider,
                                                   std::stop_token stop) {
    QPointer<LibraryModel> self(this);
    auto downloading = downloadPDF(document, provider, false, stop);
    auto downloaded = co_await downloading;
    std::function<std::size_t()> count = [file = downloaded.url] { return pageCountOf(file); };
    auto counting = onWorkerThread<std::size_t>(std::move(count));
    const auto pages = co_await counting;
    if (!self) throw CancellationError();
    if (pages < 1) throw LibraryOpenError::invalidLocalPDF();
    noteOpening(document);
    co_return OpenPaper{downloaded.fileID,  transferTitle(document), downloaded.url,
                        document.id,        downloaded.filehash,     document.groupID,
                        false,              isOtherPDF(downloaded.fileID, document)};
}

QCoro::Task<OpenPaper> LibraryModel::openCatalogDocument(RemoteDocument document,
                                                         std::shared_ptr<ZozuduProvider> provider,
                                                         std::stop_token stop) {
    QPointer<LibraryModel> self(this);
    setErrorMessage(std::nullopt);
    setOpeningDocumentID(document.id);
    std::optional<OpenPaper> paper;
    std::exception_ptr failure;
    try {
        auto fetching = startPDFFetch(document, provider, stop);
        paper = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->setOpeningDocumentID(std::nullopt);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*paper);
}

}  // namespace quillar

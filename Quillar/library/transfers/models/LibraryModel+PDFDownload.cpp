// One catalogue document as a local PDF: the sample papers, the choice of attachment, a stored copy through the
// refresh, else a fetch written into the file store, with the download display and the transfer log.
#include "Platform/defaults/Defaults.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/samples/DemoLibrary.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/import/samples/SamplePapers.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"
#include "Quillar/sync/PDFAttachmentLists.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

namespace {

void logTransfer(const std::string& message) { DiagnosticsLog::append("transfer", message); }

void raiseLocalCacheEpoch(LibraryModel& model) { model.setLocalCacheEpoch(model.localCacheEpoch() + 1); }

RemoteFile fileOfChoice(const PDFAttachmentChoice& choice) {
    RemoteFile file;
    file.id = choice.attachmentKey;
    file.title = choice.title;
    file.fileName = choice.fileName;
    file.filehash = choice.filehash;
    file.linkMode = choice.linkMode;
    file.path = choice.path;
    file.mtime = choice.mtime;
    file.inZFS = choice.inZFS;
    return file;
}

// The item's PDF attachments, cached for the pickers and checked against the stored choice.
QCoro::Task<std::vector<RemoteFile>> listAttachments(std::shared_ptr<ZozuduProvider> provider,
                                                     RemoteDocument document, std::stop_token stop) {
    std::function<std::vector<RemoteFile>()> request = [provider, id = document.id, groupID = document.groupID,
                                                          stop] { return provider->attachments(id, groupID, stop); };
    auto listing = onWorkerThread<std::vector<RemoteFile>>(std::move(request));
    auto list = co_await listing;
    PDFAttachmentLists::shared().store(document.id, document.groupID, list);
    PDFAttachmentChoiceStore::shared().reconcile(list, document.id, document.groupID);
    co_return list;
}

struct SettledAttachment {
    RemoteDocument document;
    std::optional<std::int64_t> expectedSize;
};

QCoro::Task<SettledAttachment> settleAttachment(std::shared_ptr<ZozuduProvider> provider, RemoteDocument document,
                                                std::stop_token stop) {
    SettledAttachment settled{document, std::nullopt};
    if (auto choice = PDFAttachmentChoiceStore::shared().choice(document);
        choice && choice->attachmentKey != document.fileID.value_or("")) {
        if (PDFFileStore::hasPDF(choice->attachmentKey)) {
            settled.document.applyAttachment(fileOfChoice(*choice));
        } else {
            std::optional<std::vector<RemoteFile>> list;
            try {
                auto listing = listAttachments(provider, document, stop);
                list = co_await listing;
            } catch (...) {
                // The choice only served to pick another attachment: the document's own one still does.
                if (stop.stop_requested()) throw CancellationError();
            }
            if (list)
                for (const auto& file : *list)
                    if (file.id == choice->attachmentKey) {
                        settled.document.applyAttachment(file);
                        settled.expectedSize = file.size;
                        break;
                    }
        }
    }
    if (!settled.document.fileID) {
        auto listing = listAttachments(provider, settled.document, stop);
        auto list = co_await listing;
        if (list.empty()) throw LibraryOpenError::noPDF();
        settled.document.applyAttachment(list.front());
        settled.expectedSize = list.front().size;
    }
    co_return settled;
}

}  // namespace

QCoro::Task<LibraryModel::PDFDownloadResult> LibraryModel::downloadPDF(RemoteDocument document,
                                                                       std::shared_ptr<ZozuduProvider> provider,
                                                                       bool bulk, std::stop_token stop) {
    QPointer<LibraryModel> self(this);
    if (state_.isSyntheticFixture || document.id.starts_with("synth-")) throw LibraryOpenError::syntheticDocument();

    if (document.id.starts_with("sample-")) {
        if (auto paper = DemoLibrary::paper(document.id); paper && !paper->document) throw LibraryOpenError::noPDF();
        const std::string fileID = document.fileID.value_or(SamplePapers::welcomeFileID);
        const bool existed = PDFFileStore::hasPDF(fileID);
        std::function<std::optional<DemoLibrary::LocalPDF>()> install = [document] {
            return DemoLibrary::localPDF(document);
        };
        auto installing = onWorkerThread<std::optional<DemoLibrary::LocalPDF>>(std::move(install));
        auto local = co_await installing;
        if (!self) throw CancellationError();
        if (local) {
            if (!existed) raiseLocalCacheEpoch(*this);
            co_return PDFDownloadResult{local->fileID, local->fileHash, local->url};
        }
        auto welcome = SamplePapers::installWelcomeSample(platform::Defaults::standard());
        if (!welcome || !welcome->fileID) throw LibraryOpenError::invalidLocalPDF();
        auto url = PDFFileStore::pdfURL(*welcome->fileID);
        if (!url) throw LibraryOpenError::invalidLocalPDF();
        if (!existed) raiseLocalCacheEpoch(*this);
        co_return PDFDownloadResult{*welcome->fileID, std::nullopt, *url};
    }

    auto settling = settleAttachment(provider, document, stop);
    auto settled = co_await settling;
    if (!self) throw CancellationError();
    document = std::move(settled.document);
    const auto& fileID = *document.fileID;
    // The key names files of the store: one that could leave its folder has no PDF here.
    if (!isSafePathComponent(fileID)) throw LibraryOpenError::noPDF();
    if (PDFFileStore::hasPDF(fileID)) {
        auto refreshing = refreshPDF(document, provider, fileID, stop);
        co_return co_await refreshing;
    }

    logTransfer("download · start file=" + fileID);
    beginDownloadDisplay(transferTitle(document));
    try {
        if (stop.stop_requested()) throw CancellationError();
        auto fetcher = makePDFFetch(document, provider, bulk ? 600 : 60);
        std::function<ZozuduPDFFetch::Fetched()> fetch = [fetcher, document, stop] {
            return fetcher.fetch(document, std::nullopt, stop);
        };
        auto fetching = onWorkerThread<ZozuduPDFFetch::Fetched>(std::move(fetch));
        auto fetched = co_await fetching;
        if (!self) throw CancellationError();
        if (stop.stop_requested()) {
            std::error_code ignored;
            std::filesystem::remove(fetched.file, ignored);
            throw CancellationError();
        }
        auto storing = storeFetchedPDF(fetched, document, settled.expectedSize);
        auto url = co_await storing;
        if (!self) throw CancellationError();
        logTransfer("download · saved file=" + fileID);
        raiseLocalCacheEpoch(*this);
        resetDownloadProgress();
        co_return PDFDownloadResult{fileID, document.filehash, url};
    } catch (...) {
        if (self) self->resetDownloadProgress();
        throw;
    }
}

}  // namespace quillar

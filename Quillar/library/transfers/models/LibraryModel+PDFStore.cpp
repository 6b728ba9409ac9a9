// The fetcher shared by downloads and refreshes, and the step that writes a fetched PDF into the file store.
#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

std::string LibraryModel::transferTitle(const RemoteDocument& document) {
    return document.title.empty() ? L10nCatalog::localizedText("library.untitled") : document.title;
}

ZozuduPDFFetch LibraryModel::makePDFFetch(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider,
                                          double maxTotalWait) {
    QPointer<LibraryModel> self(this);
    ZozuduProvider::DownloadProgress progress = [self](double fraction) {
        if (self) self->transferProgress_->setDownloadFraction(fraction);
    };
    ZozuduPDFFetch fetch;
    fetch.zfs = [provider, groupID = document.groupID, title = transferTitle(document), progress](
                    const std::string& key, std::stop_token stop) {
        return provider->downloadAttachmentFile(key, groupID, title, progress, stop);
    };
    fetch.webdav = webDAVFileSync_->transferAccount(provider->userID(), document.groupID);
    fetch.linked = linkedCopierMaker_ ? linkedCopierMaker_() : nullptr;
    // Work files live in the private temporary folder, never in the shared one.
    fetch.workDirectory = platform::AppFolders::privateTemporary();
    fetch.maxTotalWait = maxTotalWait;
    return fetch;
}

QCoro::Task<std::filesystem::path> LibraryModel::storeFetchedPDF(ZozuduPDFFetch::Fetched fetched,
                                                                 RemoteDocument document,
                                                                 std::optional<std::int64_t> expectedSize) {
    if (!document.fileID) {
        std::error_code ignored;
        std::filesystem::remove(fetched.file, ignored);
        throw LibraryOpenError::noPDF();
    }
    PDFFileStore::Origin origin{ZozuduPDFFetch::rawValue(fetched.source), fetched.mtime, std::nullopt, std::nullopt};
    if (fetched.linked) {
        origin.linkedSize = fetched.linked->size;
        origin.linkedMtime = fetched.linked->mtime;
    }
    PDFFileStore::WriteOptions options{document.id, fetched.md5, expectedSize, document.groupID, origin};
    std::function<std::filesystem::path()> write = [fileID = *document.fileID, file = fetched.file, options] {
        try {
            return PDFFileStore::write(fileID, file, options);
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            throw;
        }
    };
    auto writing = onWorkerThread<std::filesystem::path>(std::move(write));
    co_return co_await writing;
}

}  // namespace quillar

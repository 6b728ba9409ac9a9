// A stored copy is answered as it is unless its source changed since it was fetched: then it is fetched again,
// from the source it came from first, and replaced. A failure other than a cancel keeps the stored copy, so a paper
// that was readable once stays readable while its source is out of reach.
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/transfers/models/WorkerTask.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

namespace {

void logTransfer(const std::string& message) { DiagnosticsLog::append("transfer", message); }

// The recorded size and modification time of a linked copy against the source's stamp now.
bool linkedSourceChanged(const std::optional<PDFFileStore::Meta>& meta, const LinkedFileCopier::Stamp& stamp) {
    const auto recordedSize = meta ? meta->linkedSize : std::nullopt;
    const auto recordedMtime = meta ? meta->linkedMtime : std::nullopt;
    if (stamp.size) {
        if (!recordedSize || *recordedSize != *stamp.size) return true;
        return stamp.mtime != recordedMtime;
    }
    if (!stamp.mtime) return false;
    if (recordedSize) return true;
    return !(recordedMtime && *recordedMtime == *stamp.mtime);
}

}  // namespace

QCoro::Task<LibraryModel::PDFDownloadResult> LibraryModel::refreshPDF(RemoteDocument document,
                                                                      std::shared_ptr<ZozuduProvider> provider,
                                                                      std::string fileID, std::stop_token stop) {
    QPointer<LibraryModel> self(this);
    const auto storedURL = PDFFileStore::pdfURL(fileID);
    if (!storedURL) throw LibraryOpenError::noPDF();
    const PDFDownloadResult stored{fileID, document.filehash, *storedURL};
    const auto meta = PDFFileStore::storedMeta(fileID);
    const auto title = transferTitle(document);
    const auto fetcher = makePDFFetch(document, provider, 60);

    if (isLinkedFile(document)) {
        if (!fetcher.linked) co_return stored;
        // Nothing recorded: the source is not examined.
        if (!meta || (!meta->linkedSize && !meta->linkedMtime)) co_return stored;
        std::function<bool()> compare = [copier = fetcher.linked, document, meta] {
            try {
                return linkedSourceChanged(meta, copier->sourceStamp(*document.fileID, document.filePath));
            } catch (...) {
                return false;  // a source that cannot be found or read keeps the copy
            }
        };
        auto comparing = onWorkerThread<bool>(std::move(compare));
        const bool changed = co_await comparing;
        if (!self) throw CancellationError();
        if (!changed) co_return stored;
    } else {
        const auto storedHash = normalizedMD5Hex(meta ? meta->apiFilehash : std::nullopt);
        const auto listedHash = normalizedMD5Hex(document.filehash);
        if (!storedHash || !listedHash || *storedHash == *listedHash) co_return stored;
    }

    logTransfer("refresh · the source changed file=" + fileID);
    beginDownloadDisplay(title);
    std::exception_ptr failure;
    try {
        const auto preferred = meta && meta->source ? ZozuduPDFFetch::source(*meta->source) : std::nullopt;
        std::function<ZozuduPDFFetch::Fetched()> fetch = [fetcher, document, preferred, stop] {
            return fetcher.fetch(document, preferred, stop);
        };
        auto fetching = onWorkerThread<ZozuduPDFFetch::Fetched>(std::move(fetch));
        auto fetched = co_await fetching;
        if (!self) throw CancellationError();
        if (stop.stop_requested()) {
            std::error_code ignored;
            std::filesystem::remove(fetched.file, ignored);
            throw CancellationError();
        }
        auto storing = storeFetchedPDF(fetched, document, std::nullopt);
        auto url = co_await storing;
        if (!self) throw CancellationError();
        logTransfer("refresh · saved file=" + fileID);
        setLocalCacheEpoch(localCacheEpoch() + 1);
        resetDownloadProgress();
        co_return PDFDownloadResult{fileID, document.filehash, url};
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) resetDownloadProgress();
    if (!self || isCancellationError(failure)) throw CancellationError();
    logTransfer("refresh · kept the copy here (" +
                QuillarAnalytics::rawValue(QuillarAnalytics::syncFailureReason(failure)) + ") file=" + fileID);
    co_return stored;
}

}  // namespace quillar

// Hands page ink over to the cloud backup controller. The document never talks to the backup itself: for each
// page it records the obligation in the pending ink ledger (so that it survives a crash before the upload), leaves
// the payload with the controller and (re)starts the page's debounced upload; pages that lost their ink get a
// debounced removal instead. Store calls and the serialisation of drawings run on the executor with values only.
#include "Quillar/ink/models/PageInkDocument.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

namespace {

// One page as the store describes it, gathered off the main thread.
struct PreparedPage {
    PageInkDocument::Page page = 0;
    std::filesystem::path fileURL;
    std::uint64_t fileSize = 0;  // 0: no page file (missing, empty or unreadable)
    std::optional<InkSidecar::StrokeIDMap> strokeIDs;
    std::string drawingData;  // the in-memory drawing, for a page without a file (queueCloudBackup only)
};

struct PreparedPages {
    std::map<std::int64_t, TimePoint> updateTimes;
    std::vector<PreparedPage> pages;
};

std::map<std::int64_t, TimePoint> updateTimesOrEmpty(InkStore& store, const std::string& fileId,
                                                     const std::optional<std::filesystem::path>& pdfURL) {
    try {
        return store.pageUpdateTimes(fileId, pdfURL);
    } catch (const std::exception&) {
        return {};  // the current time stands in
    }
}

// The page file and its size; the stroke ids only for a page that has a file or `always`.
PreparedPage describePage(InkStore& store, const std::string& fileId,
                          const std::optional<std::filesystem::path>& pdfURL, PageInkDocument::Page page,
                          bool always) {
    PreparedPage prepared;
    prepared.page = page;
    try {
        prepared.fileURL = store.packageURL(fileId, pdfURL) / (std::to_string(page) + ".pkdrawing");
        prepared.fileSize = store.pageFileSize(fileId, pdfURL, page);
    } catch (const std::exception&) {
        prepared.fileSize = 0;
    }
    if (prepared.fileSize == 0 && !always) return prepared;
    try {
        prepared.strokeIDs = store.pageStrokeIDs(fileId, pdfURL, page);
    } catch (const std::exception&) {
        prepared.strokeIDs.reset();
    }
    return prepared;
}

bool hasDocumentId(const std::optional<std::string>& documentId) { return documentId && !documentId->empty(); }

bool gateOpen(const std::optional<std::string>& documentId) {
    return CloudKitBackupController::shared().inkOptIn() && hasDocumentId(documentId);
}

// The payload's fields that do not depend on how the drawing travels.
CloudKitInkPageBackupPayload payloadOf(const PageInkDocument& document, PreparedPage& page,
                                       const std::map<std::int64_t, TimePoint>& updateTimes, TimePoint now) {
    CloudKitInkPageBackupPayload payload;
    payload.documentId = document.documentId().value_or("");
    payload.fileId = document.fileId();
    payload.pageIndex = page.page;
    auto time = updateTimes.find(page.page);
    payload.updatedAt = time != updateTimes.end() ? time->second : now;
    if (page.fileSize > 0) {
        payload.drawingFileURL = page.fileURL;
        payload.byteCount = static_cast<std::int64_t>(page.fileSize);
    } else {
        payload.byteCount = static_cast<std::int64_t>(page.drawingData.size());
        payload.drawingData = std::move(page.drawingData);
    }
    if (auto space = document.readingSpace(page.page)) payload.readingSpace = std::string(rawValue(*space));
    payload.strokeIDsByFingerprint = std::move(page.strokeIDs);
    return payload;
}

// Records one page: ledger entry, pending payload, debounced upload. Checks the gate again, with the id trimmed.
void handOver(CloudKitInkPageBackupPayload payload) {
    auto& controller = CloudKitBackupController::shared();
    if (!controller.inkOptIn() || trimmingWhitespaceAndNewlines(payload.documentId).empty()) return;
    QuillarCloudPendingInkLedger::markPending({payload.documentId, payload.fileId, payload.pageIndex, payload.updatedAt});
    const auto key = CloudKitBackupController::inkWorkKey(payload.documentId, payload.pageIndex);
    controller.pendingInkPayloads()[key] = std::move(payload);
    auto& task = controller.debounceTasks()[key];
    if (task) task->cancel();
    task = CloudKitBackupController::uploadPendingInkLater(&controller, key);
}

}  // namespace

void PageInkDocument::queueCloudBackupOfPages(std::vector<Page> pages, Completion done) {
    if (!gateOpen(documentId_) || pages.empty()) {
        if (done) done();
        return;
    }
    hop<PreparedPages>(
        [store = store_, fileId = fileId_, pdfURL = pdfURL_, pages = std::move(pages)] {
            PreparedPages prepared;
            prepared.updateTimes = updateTimesOrEmpty(*store, fileId, pdfURL);
            for (auto page : pages) prepared.pages.push_back(describePage(*store, fileId, pdfURL, page, false));
            return prepared;
        },
        [this, fileId = fileId_, done = std::move(done)](Outcome<PreparedPages> outcome) {
            if (outcome.value && fileId_ == fileId) {
                for (auto& page : outcome.value->pages)
                    if (page.fileSize > 0)  // a page without a page file has nothing to back up here
                        handOver(payloadOf(*this, page, outcome.value->updateTimes, now()));
            }
            if (done) done();
        });
}

void PageInkDocument::queueCloudBackup(Completion done) {
    if (!gateOpen(documentId_)) {
        if (done) done();
        return;
    }
    // The worker holds the caches, never the document; serialising every inked page can take a while.
    hop<PreparedPages>(
        [caches = caches_, store = store_, fileId = fileId_, pdfURL = pdfURL_] {
            PreparedPages prepared;
            auto data = caches->inkedPageData();
            if (data.empty()) return prepared;
            std::sort(data.begin(), data.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            prepared.updateTimes = updateTimesOrEmpty(*store, fileId, pdfURL);
            for (auto& [page, bytes] : data) {
                auto described = describePage(*store, fileId, pdfURL, page, true);
                if (described.fileSize == 0) described.drawingData = std::move(bytes);
                prepared.pages.push_back(std::move(described));
            }
            return prepared;
        },
        [this, fileId = fileId_, done = std::move(done)](Outcome<PreparedPages> outcome) {
            if (outcome.value && fileId_ == fileId) {
                for (auto& page : outcome.value->pages)  // a page without a file goes as its drawing's bytes
                    handOver(payloadOf(*this, page, outcome.value->updateTimes, now()));
            }
            if (done) done();
        });
}

void PageInkDocument::scheduleCloudPageRemoval(const std::vector<Page>& pages, bool force) {
    if (!hasDocumentId(documentId_) || pages.empty()) return;
    auto& controller = CloudKitBackupController::shared();
    const auto& documentId = *documentId_;
    for (auto page : pages) {
        if (!controller.inkOptIn() || trimmingWhitespaceAndNewlines(documentId).empty()) continue;
        QuillarCloudPendingInkLedger::clear(documentId, page);
        const auto key = CloudKitBackupController::inkWorkKey(documentId, page);
        controller.pendingInkPayloads().erase(key);
        auto& task = controller.debounceTasks()[key];
        if (task) task->cancel();
        task = CloudKitBackupController::removeInkPageLater(&controller, documentId, page, force);
    }
}

void PageInkDocument::queueCloudBackupSoon(QPointer<PageInkDocument> document) {
    MainQueue::shared().post([document] {
        if (document) document->queueCloudBackup();
    });
}

void PageInkDocument::observeInkOptIn() {
    // The notification may be posted on any thread; the document is reached only on the main thread, and only
    // while it exists. The token goes with the document, and with it the observer.
    inkOptInObserver_ = NotificationCenter::defaultCenter().addObserver(
        CloudKitBackupController::inkOptInEnabledNotification, nullptr,
        [self = QPointer<PageInkDocument>(this)](const Notification&) {
            MainQueue::shared().post([self] {
                if (self) queueCloudBackupSoon(self);
            });
        });
}

}  // namespace quillar

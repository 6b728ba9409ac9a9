// The selection of documents and tags, the one cancel of every PDF transfer, and the progress setters.
#include <unordered_map>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

const std::vector<RemoteDocument>& LibraryModel::selectedDocuments() {
    auto& memo = state_.selectedDocumentsMemo;
    if (memo) return *memo;
    memo.emplace();
    if (state_.selectedDocumentIDs.empty()) return *memo;
    const auto& source = state_.collectionFilter.kind() == LibraryCollectionFilter::Kind::trash
                             ? state_.trashedDocuments
                             : state_.documents;
    // A later document with the same id wins.
    std::unordered_map<std::string, const RemoteDocument*> byID;
    for (const auto& document : source) byID[document.id] = &document;
    for (const auto& id : state_.selectedDocumentIDs)
        if (auto found = byID.find(id); found != byID.end()) memo->push_back(*found->second);
    return *memo;
}

void LibraryModel::toggleDocumentSelection(const std::string& documentID) {
    auto ids = state_.selectedDocumentIDs;
    if (!ids.erase(documentID)) ids.insert(documentID);
    setSelectedDocumentIDs(std::move(ids));
}

void LibraryModel::toggleTag(const std::string& tag) {
    auto tags = state_.selectedTags;
    if (!tags.erase(tag)) tags.insert(tag);
    setSelectedTags(std::move(tags));
}

void LibraryModel::cancelTransfers() {
    const bool wasPrefetching = isPrefetching_;
    const bool hadSelection = !state_.selectedDocumentIDs.empty();
    isPrefetchCancelled = true;
    DiagnosticsLog::append("transfer", std::string("cancel · prefetching=") + (wasPrefetching ? "true" : "false") +
                                           " queued=" + std::to_string(queuedDocumentIDs_.size()) +
                                           " downloading=" + (isDownloadingPDF_ ? "true" : "false"));
    if (pdfTransferTask) pdfTransferTask->cancel();
    pdfTransferTask.reset();
    setQueuedDocumentIDs({});
    if (isDownloadingPDF_) resetDownloadProgress();
    if (pdfUploadPhase_ != PDFUploadPhase::idle) resetUploadProgress();
    setOpeningDocumentID(std::nullopt);
    // A running prefetch reports the cancel itself when it stops.
    if (!wasPrefetching) setStatusMessage(L10nCatalog::localizedText("library.transfer.cancelled"));
    if (hadSelection) setSelectedDocumentIDs({});
}

void LibraryModel::beginBulk(int total) {
    setIsBulkWorking(true);
    setBulkCompleted(0);
    setBulkTotal(total);
}

void LibraryModel::resetBulkProgress() {
    setIsBulkWorking(false);
    setBulkCompleted(0);
    setBulkTotal(0);
}

void LibraryModel::setUploadProgress(PDFUploadPhase phase, double fraction) {
    transferProgress_->setUploadFraction(fraction);
    if (pdfUploadPhase_ != phase) setPDFUploadPhase(phase);
}

void LibraryModel::resetUploadProgress() {
    transferProgress_->setUploadFraction(0);
    if (pdfUploadPhase_ != PDFUploadPhase::idle) setPDFUploadPhase(PDFUploadPhase::idle);
}

void LibraryModel::beginDownloadDisplay(const std::string& detail) {
    transferProgress_->setDownloadFraction(0);
    if (!isDownloadingPDF_) setIsDownloadingPDF(true);
    if (pdfDownloadDetail_ != detail) setPDFDownloadDetail(detail);
}

void LibraryModel::resetDownloadProgress() {
    transferProgress_->setDownloadFraction(0);
    if (isDownloadingPDF_) setIsDownloadingPDF(false);
    if (!pdfDownloadDetail_.empty()) setPDFDownloadDetail({});
}

}  // namespace quillar

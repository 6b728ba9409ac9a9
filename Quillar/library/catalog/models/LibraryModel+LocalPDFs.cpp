// Giving up the downloaded PDF of a document: the stored file and its record go, and so does the reading progress;
// the catalogue entry stays and can be fetched again.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reading/ReadingStateStore.h"

namespace quillar {

namespace {

void resetReadingState(const RemoteDocument& document) {
    if (document.id.empty()) return;
    const auto now = Clock::shared().now();
    auto states = *ReadingStateStore::loadAll();
    auto found = states.find(document.id);
    DocumentReadingState state = found != states.end() ? found->second : DocumentReadingState{};
    if (!state.reset(now)) return;
    states[document.id] = std::move(state);
    ReadingStateStore::saveAll(std::move(states));
}

// Removes the stored PDF of a document; true only when there was one and it is gone now (a PDF that could not be
// deleted is still there and counts as kept, its reading progress too).
bool removeStoredPDF(const RemoteDocument& document) {
    if (!document.fileID || !PDFFileStore::hasPDF(*document.fileID)) return false;
    PDFFileStore::remove(*document.fileID);
    if (PDFFileStore::hasPDF(*document.fileID)) return false;
    resetReadingState(document);
    return true;
}

}  // namespace

bool LibraryModel::removeLocalPDF(const RemoteDocument& document) {
    if (!removeStoredPDF(document)) return false;
    setLocalCacheEpoch(localCacheEpoch() + 1);
    setStatusMessage(L10nCatalog::formattedText("library.local_pdf.removed", {transferTitle(document)}));
    return true;
}

int LibraryModel::removeLocalPDFs(const std::vector<RemoteDocument>& documents) {
    int removed = 0;
    for (const auto& document : documents)
        if (removeStoredPDF(document)) ++removed;
    if (removed == 0) return 0;
    setLocalCacheEpoch(localCacheEpoch() + 1);
    setStatusMessage(L10nCatalog::formattedText("library.local_pdf.removed_count", {std::int64_t(removed)}));
    return removed;
}

}  // namespace quillar

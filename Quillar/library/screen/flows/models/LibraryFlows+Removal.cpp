// Removing the stored PDFs of catalogue documents from the device: the confirmation's text and the removal with its
// result message. The Zozudu items and their attachments stay as they are.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

namespace {

std::string titleOrUntitled(const RemoteDocument& document) {
    return document.title.empty() ? L10nCatalog::localizedText("library.untitled") : document.title;
}

// A file id that is no safe path component names no stored file.
bool hasStoredPDF(const RemoteDocument& document) {
    return document.fileID && PDFFileStore::hasPDF(*document.fileID);
}

}  // namespace

std::string LibraryFlows::localPDFRemovalMessage() {
    auto* s = screen();
    if (!s || !s->pendingLocalPDFRemoval()) return {};
    const auto& pending = *s->pendingLocalPDFRemoval();
    if (pending.single)
        return L10nCatalog::formattedText("library.local_pdf.confirm_one", {titleOrUntitled(*pending.single)});
    std::int64_t stored = 0;
    for (const auto& document : s->model()->selectedDocuments())
        if (hasStoredPDF(document)) ++stored;
    return L10nCatalog::formattedText("library.local_pdf.confirm_selected", {stored});
}

void LibraryFlows::removeLocalPDFs(const std::optional<PendingLocalPDFRemoval>& pending) {
    auto* s = screen();
    if (!s || !pending) return;
    auto& model = *s->model();
    if (pending->single) {
        const auto& document = *pending->single;
        if (model.removeLocalPDF(document))
            s->setLocalPDFRemovedMessage(
                L10nCatalog::formattedText("library.local_pdf.removed", {titleOrUntitled(document)}));
        auto selection = model.selectedDocumentIDs();
        selection.erase(document.id);
        model.setSelectedDocumentIDs(std::move(selection));
        return;
    }
    const auto selected = model.selectedDocuments();
    const int removed = model.removeLocalPDFs(selected);
    if (removed > 0)
        s->setLocalPDFRemovedMessage(
            L10nCatalog::formattedText("library.local_pdf.removed_count", {std::int64_t(removed)}));
    model.setSelectedDocumentIDs({});
}

}  // namespace quillar

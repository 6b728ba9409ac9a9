// The cross-paper search beside the documents, and opening a picked hit: a catalogue paper, else a stored PDF
// with a Zozudu key, else a local PDF of the shelf, else the missing-paper alert.
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/import/local/LocalPDFShelfFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/papers/CrossPaperModel.h"

namespace quillar {

namespace {

constexpr auto via = QuillarAnalytics::ReaderVia::crossPaper;

std::string trimmed(const std::optional<std::string>& text) {
    return text ? trimmingWhitespaceAndNewlines(std::string_view(*text)) : std::string();
}

// Where the reader should go once the paper is open: the page, else the handwriting bucket, else nowhere.
void queueDestination(OpenDocumentsSession& session, const CrossPaperPlace& place, const std::string& fileId,
                      const std::optional<std::string>& documentId) {
    if (place.pageIndex) {
        NoteSource::Target target;
        target.page = *place.pageIndex;
        target.mode = NoteSource::Mode::pdf;
        target.annotationId = place.annotationId;
        target.remoteAnnotationId = place.remoteAnnotationId;
        target.quote = place.quote;
        target.inkBucket = place.inkBucket;
        session.queueJump(target, fileId, documentId);
    } else if (place.inkBucket) {
        session.queueInkHit(fileId, *place.inkBucket, Clock::shared().now());
    }
}

std::optional<RemoteDocument> listedDocument(const std::vector<RemoteDocument>& documents,
                                             const CrossPaperPlace& place) {
    for (const auto& d : documents)
        if (d.fileID == place.fileId) return d;
    if (!place.documentId) return std::nullopt;
    for (const auto& d : documents)
        if (d.id == *place.documentId) return d;
    return std::nullopt;
}

}  // namespace

void LibraryFlows::showCrossPaper() {
    auto* s = screen();
    if (!s) return;
    hints().noteHintUsed("hint.cross_search");
    s->setLibraryPlace(LibraryPlace::crossPaper);
    if (s->isCompact()) {
        if (s->pathCount() > 0 && !s->showsReader()) s->setPath({});
    } else if (s->columnVisibility() == ColumnVisibility::detailOnly) {
        s->setColumnVisibility(ColumnVisibility::all);
    }
    s->requestCrossPaperFocus();
}

void LibraryFlows::openCrossPaperPlace(const CrossPaperPlace& place, Done done) {
    auto* s = screen();
    if (!s) return done();
    auto& session = s->openDocuments();

    auto document = storedDocument(place.fileId, place.documentId);
    if (!document) document = listedDocument(s->model()->documents(), place);
    if (document) {
        const std::string fileId = document->fileID.value_or(place.fileId);
        queueDestination(session, place, fileId, document->id);
        return s->flows().openDocumentAndWait(*document, via, std::move(done));
    }

    // The file store's paths refuse an id that is not a safe file name: such an id has no meta and no PDF.
    if (const auto meta = PDFFileStore::storedMeta(place.fileId)) {
        const std::string key = trimmed(meta->documentId);
        const auto pdf = PDFFileStore::pdfURL(place.fileId);
        if (!key.empty() && pdf && PDFFileStore::hasPDF(place.fileId)) {
            queueDestination(session, place, place.fileId, key);
            OpenPaper paper;
            paper.fileId = place.fileId;
            paper.title = crossPaper().title(place.fileId, L10nCatalog::localizedText("library.untitled"));
            paper.pdfURL = *pdf;
            paper.zozuduItemKey = key;
            paper.zozuduFilehash = meta->apiFilehash;
            if (auto group = trimmed(meta->groupID); !group.empty()) paper.zozuduGroupId = std::move(group);
            s->flows().presentReader(paper, via);
            return done();
        }
    }

    auto& localShelf = shelf();
    const auto& entries = localShelf.entries();
    const auto entry = std::ranges::find(entries, place.fileId, &LocalPDFShelfEntry::fileId);
    if (entry != entries.end() && localShelf.hasPDF(place.fileId)) {
        if (const auto pdf = PDFFileStore::pdfURL(place.fileId)) {
            const LocalPDFShelfEntry opened = *entry;
            queueDestination(session, place, place.fileId, std::nullopt);
            localShelf.markOpened(opened.fileId);
            s->flows().presentReader(OpenPaper{opened.fileId, opened.title, *pdf}, via);
            return done();
        }
    }

    s->setImportError(L10nCatalog::localizedText("library.notes_search.missing_doc"));
    done();
}

}  // namespace quillar

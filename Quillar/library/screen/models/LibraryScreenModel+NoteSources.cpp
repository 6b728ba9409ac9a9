// Opening the paper a note or theme passage came from, notes links from outside, and the themes sheet's export.
#include <filesystem>
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/papers/CrossPaperModel.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

using Via = QuillarAnalytics::ReaderVia;

NoteSource::Target revealTarget(const NoteSource& source, const std::optional<std::string>& quote) {
    NoteSource::Target target;
    target.page = static_cast<int>(source.page);
    target.mode = source.mode;
    target.annotationId = source.annotationId;
    target.remoteAnnotationId = source.remoteAnnotationId;
    target.blockId = source.blockId;
    target.range = source.range;
    // A quote of blanks only is no text to reveal.
    if (quote && !trimmingWhitespaceAndNewlines(*quote).empty()) target.quote = quote;
    return target;
}

std::optional<RemoteDocument> catalogueDocument(const LibraryModel& model, const std::string& fileID,
                                                const std::string& documentID) {
    if (auto stored = LibraryCatalogSnapshot::storedDocument(fileID, documentID)) return stored;
    const auto& documents = model.documents();
    if (!fileID.empty())
        for (const auto& d : documents)
            if (d.fileID == fileID) return d;
    for (const auto& d : documents)
        if (d.id == documentID) return d;
    return std::nullopt;
}

// The stored PDF of the file when its meta record names the document. An id that is no safe file name has no
// stored file; an unreadable record or a missing PDF gives none too.
std::optional<std::pair<PDFFileStore::Meta, std::filesystem::path>> storedPaper(const std::string& fileID,
                                                                                 const std::string& documentID) {
    std::optional<PDFFileStore::Meta> meta;
    try {
        meta = PDFFileStore::storedMeta(fileID);
    } catch (...) {
        return std::nullopt;
    }
    if (!meta || meta->documentId != documentID) return std::nullopt;
    const auto pdf = PDFFileStore::pdfURL(fileID);
    std::error_code error;
    if (!pdf || !std::filesystem::is_regular_file(*pdf, error)) return std::nullopt;
    return std::make_pair(*meta, *pdf);
}

}  // namespace

std::shared_ptr<TaskCompletion> LibraryScreenModel::openNoteSource(const NoteSource& source,
                                                                   const std::optional<std::string>& quote, Via via) {
    const auto fileID = source.fileId.value_or("");
    const auto& documentID = source.documentId;
    const auto target = revealTarget(source, quote);
    auto report = [via](bool found) {
        if (via == Via::themeSource) QuillarAnalytics::trackThemeSourceOpened(found);
    };

    if (auto document = catalogueDocument(*model_, fileID, documentID)) {
        openDocuments_->queueJump(target, document->fileID, document->id);
        auto done = TaskCompletion::make();
        flows_->openDocumentAndWait(*document, via, [done, report] {
            report(true);
            done->finishOnMainQueue();
        });
        return done;
    }
    if (!fileID.empty()) {
        if (auto stored = storedPaper(fileID, documentID)) {
            const auto& [meta, pdf] = *stored;
            OpenPaper paper;
            paper.fileId = fileID;
            paper.title = CrossPaperModel::shared()->title(fileID, L10nCatalog::localizedText("library.untitled"));
            paper.pdfURL = pdf;
            paper.zozuduItemKey = documentID;
            paper.zozuduFilehash = meta.apiFilehash;
            if (meta.groupID) {
                auto group = trimmingWhitespaceAndNewlines(*meta.groupID);
                if (!group.empty()) paper.zozuduGroupId = group;
            }
            openDocuments_->queueJump(target, fileID, documentID);
            flows_->presentReader(paper, via);
            report(true);
            return TaskCompletion::succeeded();
        }
    }
    if (auto paper = neighbours_->localOpenPaper(source)) {
        openDocuments_->queueJump(target, paper->fileId, std::nullopt);
        flows_->presentReader(*paper, via);
        report(true);
        return TaskCompletion::succeeded();
    }
    setImportError(L10nCatalog::localizedText("themes.source.missing"));
    report(false);
    return TaskCompletion::succeeded();
}

void LibraryScreenModel::openThemeSource(const NoteSource& source, const std::optional<std::string>& quote) {
    setShowThemes(false);
    QPointer<LibraryScreenModel> screen(this);
    MainQueue::shared().post([screen, source, quote] {
        if (screen) screen->openNoteSource(source, quote, Via::themeSource);
    });
}

void LibraryScreenModel::exportTheme(LibraryScreenNeighbours::ThemeExportFormat format) {
    setShowThemes(false);
    QPointer<LibraryScreenModel> screen(this);
    const auto kind = format == LibraryScreenNeighbours::ThemeExportFormat::markdown ? "theme_markdown" : "theme_docx";
    neighbours_->startThemeExport(format, [screen, kind](std::optional<std::filesystem::path> file) {
        MainQueue::shared().post([screen, kind, file] {
            if (!screen) return;
            if (!file) return screen->setImportError(L10nCatalog::localizedText("themes.export.failed"));
            // The share sheet follows once the themes cover has gone.
            MainQueue::shared().postAfter(coverCloseDelay, [screen, kind, file] {
                if (!screen) return;
                screen->setThemeShareRequest(ShareSheetRequest::make({file->string()}));
                QuillarAnalytics::trackExportCompleted(kind);
            });
        });
    });
}

void LibraryScreenModel::handleNotesLink() {
    const auto pending = notesLinks_->pending();
    if (!pending) return;
    // Until the session knows whether someone is signed in, the link waits.
    if (!session_->hasResolvedAuthState()) return;
    const auto source = *pending;
    notesLinks_->setPending(std::nullopt);
    if (path_.count() >= 2) {
        for (const auto& paper : openDocuments_->papers()) {
            const bool sameFile = source.fileId && paper.fileId == *source.fileId;
            const bool sameItem = paper.zozuduItemKey == source.documentId;
            if (sameFile || sameItem) return notesLinks_->setForReader(source);
        }
    }
    const bool coverWasUp = showAppSettings_ || showThemes_;
    setShowAppSettings(false);
    setShowThemes(false);
    QPointer<LibraryScreenModel> screen(this);
    auto open = [screen, source] {
        if (screen) screen->openNoteSource(source, std::nullopt, Via::notesLink);
    };
    if (coverWasUp)
        MainQueue::shared().postAfter(coverCloseDelay, open);
    else
        MainQueue::shared().post(open);
}

}  // namespace quillar

// Adding PDFs to the Zozudu library from the screen: the importer's pick, the files other applications hand over,
// and the one upload body they share: read the file, test that it is a PDF, upload it as the model's transfer, then
// show the add confirmation or the upload failure. Uploads and confirmations go one at a time.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/library/screen/flows/models/LibraryUploads.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

std::filesystem::path localPath(const QUrl& url) {
    return url.isLocalFile() ? fs::path(url.toLocalFile().toStdString()) : fs::path(url.toString().toStdString());
}

}  // namespace

std::uint64_t LibraryFlows::beginUpload() {
    if (auto* s = screen()) s->setIsUploadingPDF(true);
    return ++uploads_;
}

void LibraryFlows::endUpload(std::uint64_t upload) {
    // An upload replaced by a newer one leaves the flag to the newer.
    if (upload != uploads_) return;
    if (auto* s = screen()) s->setIsUploadingPDF(false);
}

void LibraryFlows::setUploadFailure(const std::string& message) {
    auto* s = screen();
    if (!s || message.empty()) return;
    s->model()->setPDFTransferFailure(PDFTransferFailure{PDFTransferFailureKind::upload, message, {}, {}});
}

void LibraryFlows::addPDF(std::string data, std::string fileName, QuillarAnalytics::PDFAddVia via,
                          std::optional<TimePoint> modifiedAt, std::stop_token stop,
                          LibraryModel::PDFAddCompletion done) {
    auto* s = screen();
    services_.addPDF(*s->model(), std::move(data), std::move(fileName), via, modifiedAt, s->session().provider(), stop,
                     std::move(done));
}

std::string LibraryFlows::transferFailureTitle() const {
    const auto* s = screen();
    const bool upload = s && s->model()->pdfTransferFailure() &&
                        s->model()->pdfTransferFailure()->kind == PDFTransferFailureKind::upload;
    return L10nCatalog::localizedText(upload ? "library.upload.failed_title" : "library.download.failed_title");
}

// ---- the importer

void LibraryFlows::handleAddPDFImport(const Files& files) {
    auto* s = screen();
    if (!s || files.empty()) return;
    if (!s->session().isSignedIn()) {
        s->setImportError(L10nCatalog::localizedText("library.add.need_sign_in"));
        return;
    }
    // Only the first picked file is added.
    const auto via = s->addPDFVia();
    s->setAddPDFVia(QuillarAnalytics::PDFAddVia::addButton);
    startPickedUpload(files.front(), via, [this](const UploadOutcome& outcome) { setUploadFailure(outcome.failure); });
}

void LibraryFlows::startPickedUpload(const std::filesystem::path& file, QuillarAnalytics::PDFAddVia via,
                                     UploadEnded ended) {
    auto* s = screen();
    // The busy flag is up before the transfer starts, so nothing else slips in before its body runs.
    const auto upload = beginUpload();
    s->model()->runTransfer([life = lifetime(), this, file, via, upload, ended](std::stop_token stop) {
        if (life.expired()) return TaskCompletion::succeeded();
        return uploadPickedPDF(file, via, stop, upload, ended);
    });
}

std::shared_ptr<TaskCompletion> LibraryFlows::uploadPickedPDF(const std::filesystem::path& file,
                                                              QuillarAnalytics::PDFAddVia via, std::stop_token stop,
                                                              std::uint64_t upload, UploadEnded ended) {
    auto done = TaskCompletion::make();
    if (auto* s = screen(); s && upload == uploads_) s->setIsUploadingPDF(true);
    auto finish = [life = lifetime(), this, upload, ended, done](UploadOutcome outcome) {
        if (!life.expired()) {
            ended(outcome);
            endUpload(upload);
        }
        done->finish();
    };
    auto afterRead = [life = lifetime(), this, file, via, stop, finish](LibraryUploads::ReadFile read) {
        if (life.expired() || !screen()) return finish({});
        if (stop.stop_requested()) return finish({});  // cancelled: no failure is shown
        if (read.failure) {
            if (LibraryUploads::isCancellation(read.failure)) return finish({});
            return finish({false, LibraryUploads::trimmedDescription(read.failure)});
        }
        if (!LibraryUploads::isPDFContent(*read.bytes)) {
            const auto notPDF = L10nCatalog::localizedText("import.error.invalid_pdf");
            return finish({false, trimmingWhitespaceAndNewlines(notPDF)});
        }
        addPDF(std::move(*read.bytes), file.filename().string(), via, read.modifiedAt, stop,
               [life, this, stop, finish](std::optional<LibraryModel::PDFAddResult> added, std::exception_ptr failure) {
                   if (life.expired() || !screen()) return finish({});
                   if (added && !stop.stop_requested()) {
                       screen()->setAddConfirm(AddPDFConfirmPayload{added->first, added->second, std::nullopt});
                       return finish({true, {}});
                   }
                   if (!failure || LibraryUploads::isCancellation(failure)) return finish({});
                   finish({false, LibraryUploads::trimmedDescription(failure)});
               });
    };
    LibraryUploads::readInBackground(file, false, std::move(afterRead));
    return done;
}

// ---- files handed over by other applications

void LibraryFlows::processIncomingPDFs() {
    auto* s = screen();
    // Taking from the queue changes it, which calls here again.
    if (!s || drainingIncoming_) return;
    if (s->addConfirm() || s->isUploadingPDF() || isProcessingWatchItem_) return;
    auto& incoming = incomingPDFs();
    if (incoming.queue().isEmpty()) return;
    if (!s->session().hasResolvedAuthState()) return;

    drainingIncoming_ = true;
    if (s->session().isSignedIn()) {
        auto url = incoming.takeNext();
        drainingIncoming_ = false;
        if (!url) return;
        // The handed-over copy may be the user's only one: it goes only once its item exists.
        const auto file = localPath(*url);
        startPickedUpload(file, QuillarAnalytics::PDFAddVia::share,
                          [this, url = *url, file](const UploadOutcome& outcome) {
                              if (outcome.added) return IncomingPDFStore::discardIfInbox(url);
                              keepHandedOverPDF(file, outcome);
                          });
        return;
    }
    // Signed out: every file opens as a local paper, in queue order.
    Files files;
    while (auto url = incoming.takeNext()) files.push_back(localPath(*url));
    drainingIncoming_ = false;
    openIncomingPDFsLocally(files);
}

void LibraryFlows::keepHandedOverPDF(const std::filesystem::path& file, const UploadOutcome& outcome) {
    auto message = L10nCatalog::formattedText("library.add.handed_over_not_added", {file.filename().string()});
    if (!outcome.failure.empty()) message = outcome.failure + "\n" + message;
    setUploadFailure(trimmingWhitespaceAndNewlines(message));
}

}  // namespace quillar

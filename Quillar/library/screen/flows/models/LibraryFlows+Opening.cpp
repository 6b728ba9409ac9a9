// Opening a library paper: from a stored current copy at once, else through the model's PDF transfer; the fetched
// paper presented in the reader (or offered when the reader shows another), placed into a pane of the reader on
// screen, and failures reported once per paper.
#include <thread>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/PendingReaderVia.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/ReaderScreenHost.h"
#include "Quillar/telemetry/PaperOpenTiming.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

using Via = QuillarAnalytics::ReaderVia;

bool isCancellation(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
    }
    return false;
}

// Sample papers count as opened as samples, whichever way they were opened.
Via openingVia(const RemoteDocument& document, Via via) {
    return document.id.starts_with("sample-") ? Via::sample : via;
}

QCoro::Task<OpenPaper> fetchWithModel(LibraryModel& model, RemoteDocument document,
                                      std::shared_ptr<ZozuduProvider> provider, bool marksRow, std::stop_token stop) {
    if (marksRow) return model.openCatalogDocument(std::move(document), std::move(provider), stop);
    model.setErrorMessage(std::nullopt);
    return model.startPDFFetch(std::move(document), std::move(provider), stop);
}

}  // namespace

LibraryFlows::Via LibraryFlows::libraryOpenVia() const {
    auto* s = screen();
    if (!s || trimmingWhitespaceAndNewlines(std::string_view(s->model()->searchQuery())).empty()) return Via::library;
    return Via::search;
}

bool LibraryFlows::hasCurrentLocalCopy(const RemoteDocument& document) {
    return document.fileID && PDFFileStore::hasPDF(*document.fileID) && !document.isLocalCopyOutdated();
}

void LibraryFlows::reportOpenFailure(const std::exception_ptr& error, const RemoteDocument& document, Via via) {
    const auto reason = QuillarAnalytics::openFailureReason(error);
    QuillarAnalytics::reportOpenFailureOnce(document.id, reason, via);
    // A paper that failed although its PDF is stored counts no download failure.
    if (document.fileID && PDFFileStore::hasPDF(*document.fileID)) return;
    if (QuillarAnalytics::claimOnce("Download.failed." + document.id))
        QuillarAnalytics::trackDownloadFailed(reason, false);
}

// ---- starting an open

void LibraryFlows::openDocument(const RemoteDocument& document, Via via) {
    const auto route = openingVia(document, via);
    startOpen(document, true, true,
              [self = this, guarded = screen_, document, route](bool offers, std::stop_token stop,
                                                                std::shared_ptr<TaskCompletion> done) {
                  openFetchedDocument(self, guarded, document, route, offers, stop, std::move(done));
              },
              {});
}

void LibraryFlows::openDocumentAndWait(const RemoteDocument& document, Via via, Done done) {
    const auto route = openingVia(document, via);
    startOpen(document, false, false,
              [self = this, guarded = screen_, document, route](bool offers, std::stop_token stop,
                                                                std::shared_ptr<TaskCompletion> ended) {
                  openFetchedDocument(self, guarded, document, route, offers, stop, std::move(ended));
              },
              std::move(done));
}

void LibraryFlows::openDocumentInPane(const RemoteDocument& document, OpenDocumentTarget target, Via via,
                                      Done done) {
    const auto route = openingVia(document, via);
    startOpen(document, false, false,
              [self = this, guarded = screen_, document, target, route](bool, std::stop_token stop,
                                                                        std::shared_ptr<TaskCompletion> ended) {
                  openFetchedDocumentInPane(self, guarded, document, target, route, stop, std::move(ended));
              },
              std::move(done));
}

void LibraryFlows::startOpen(const RemoteDocument& document, bool queues, bool offers, FetchFlow flow, Done done) {
    auto finished = TaskCompletion::make();
    if (done) finished->whenFinished([done = std::move(done)](std::exception_ptr) { done(); });
    auto* s = screen();
    if (!s) return finished->finish();
    if (hasCurrentLocalCopy(document)) return flow(false, {}, finished);
    LibraryModel::TransferOperation operation = [flow = std::move(flow), offers](std::stop_token stop) {
        auto ended = TaskCompletion::make();
        flow(offers, stop, ended);
        return ended;
    };
    auto& model = *s->model();
    const auto task = queues && model.pdfTransferTask ? model.queueTransfer(document.id, std::move(operation))
                                                      : model.runTransfer(std::move(operation));
    task.completion->whenFinished([finished](std::exception_ptr) { finished->finish(); });
}

// ---- the fetch flows

QCoro::Task<OpenPaper> LibraryFlows::fetchPaper(const RemoteDocument& document, bool marksRow, std::stop_token stop) {
    auto& s = *screen();
    const auto& fetch = services_.fetchPaper ? services_.fetchPaper : PaperFetch(fetchWithModel);
    return fetch(*s.model(), document, s.session().provider(), marksRow, stop);
}

QCoro::Task<> LibraryFlows::openFetchedDocument(LibraryFlows* self, QPointer<LibraryScreenModel> screen,
                                                RemoteDocument document, Via via, bool offersDownload,
                                                std::stop_token stop, std::shared_ptr<TaskCompletion> done) {
    if (!alive(screen, self)) {
        done->finish();
        co_return;
    }
    // From the library the row shows the opening; over a reader no row is marked.
    const int depth = screen->pathCount();
    std::optional<OpenPaper> paper;
    std::exception_ptr failure;
    try {
        auto fetching = self->fetchPaper(document, depth < 2, stop);
        paper = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive(screen, self)) {
        if (!paper)
            self->openFailed(failure, document, via);
        else if (!stop.stop_requested())
            self->presentFetchedPaper(*paper, via, offersDownload && depth >= 2);
    }
    done->finish();
}

void LibraryFlows::presentFetchedPaper(const OpenPaper& paper, Via via, bool offers) {
    auto* s = screen();
    const auto& active = s->openDocuments().activeFileId();
    if (offers && active && *active != paper.fileId) return s->setDownloadedPaperOffer(paper);
    presentReader(paper, via);
}

QCoro::Task<> LibraryFlows::openFetchedDocumentInPane(LibraryFlows* self, QPointer<LibraryScreenModel> screen,
                                                      RemoteDocument document, OpenDocumentTarget target, Via via,
                                                      std::stop_token stop, std::shared_ptr<TaskCompletion> done) {
    if (!alive(screen, self)) {
        done->finish();
        co_return;
    }
    std::optional<OpenPaper> paper;
    std::exception_ptr failure;
    try {
        auto fetching = self->fetchPaper(document, false, stop);
        paper = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive(screen, self)) {
        if (!paper) {
            self->openFailed(failure, document, via);
        } else if (!stop.stop_requested()) {
            auto& session = screen->openDocuments();
            session.open(*paper);
            if (target == OpenDocumentTarget::both)
                session.showAlone(paper->fileId);
            else
                session.show(paper->fileId, target == OpenDocumentTarget::left ? ReaderPane::left : ReaderPane::right,
                             true);
            // The shelf would answer this change with a selection of its own.
            session.setIgnoreShelfSelectUntilUptime(self->uptime() + OpenDocumentsSession::outsideOpenSelectGuardSeconds);
            session.collapseShelfAfterOutsideOpen();
            screen->refreshOpenDocumentsMirrors();
            QuillarAnalytics::trackScreenViewed("reader", via);
            PaperOpenTiming::markOpenStarted(via, paper->fileId);
        }
    }
    done->finish();
}

void LibraryFlows::openFailed(const std::exception_ptr& error, const RemoteDocument& document, Via via) {
    if (isCancellation(error)) return;
    // Shown first (the WebDAV set-up or the failure alert), then reported; the presentation itself reports nothing.
    presentOpenFailure(error, document, via);
    reportOpenFailure(error, document, via);
}

// ---- presenting the reader

void LibraryFlows::presentReader(const OpenPaper& paper, Via via) {
    auto* s = screen();
    if (!s) return;
    auto& session = s->openDocuments();
    PendingReaderVia::set(via);
    const bool darkened = Preferences::darkenPDFPages();
    std::optional<std::string> partner;
    if (!session.readerShowsSinglePane())
        partner = session.focusedPane() == ReaderPane::left ? session.rightFileId() : session.leftFileId();
    const int depth = s->pathCount();
    const auto pair = rememberedPair(paper, depth < 2 && !partner);
    int startPage = 0;
    if (pair && pair->page)
        startPage = *pair->page;
    else if (auto snapshot = session.snapshot(paper.fileId))
        startPage = snapshot->leftPageIndex;
    std::function<void(std::function<void()>)> run = services_.runOnWorker;
    if (!run) run = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    run([host = readerHost(), fileId = paper.fileId, pdf = paper.pdfURL, darkened, page = std::max(startPage, 0)] {
        host->prewarmSoftDark(fileId, pdf, darkened, page);
    });

    session.open(paper);
    if (pair)
        openRememberedPair(*pair, paper);
    else if (session.readerShowsSinglePane())
        session.showAlone(paper.fileId);
    else if (partner)
        session.placeInFocusedPane(paper.fileId, partner);
    else
        session.show(paper.fileId, session.focusedPane(), true);
    session.collapseShelfAfterOutsideOpen();
    s->refreshOpenDocumentsMirrors();

    const int depthNow = s->pathCount();
    if (depthNow < 2) return pushReaderRoute();
    DiagnosticsLog::append("nav", "presentReader · push skipped: reader route already on path (depth=" +
                                      std::to_string(depthNow) + ", columns=" +
                                      std::string(columnVisibilityName(s->columnVisibility())) + ")");
    if (isPhantomReaderRoute()) {
        clearPhantomReaderRoute();
        later(Duration::zero(), [](LibraryFlows& flows) {
            if (flows.screen()->pathCount() <= 1) flows.pushReaderRoute();
        });
        return;
    }
    // The reader on screen reports no new view: the view and the open's timing are sent here.
    const auto pending = PendingReaderVia::take();
    QuillarAnalytics::trackScreenViewed("reader", pending);
    PaperOpenTiming::markOpenStarted(pending, paper.fileId);
}

}  // namespace quillar

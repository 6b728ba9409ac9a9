// The answers of the add confirmation: keep the new item with the confirmed metadata and open it, throw it away,
// or open the catalogue's duplicate instead. A PDF from the watch folder is recorded as handled and the next one is
// offered; it is not opened.
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/telemetry/WatchFolderScanTally.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

AddPDFConfirmSheetModel* LibraryFlows::addPDFConfirmContent(const AddPDFConfirmPayload& payload, QObject* parent) {
    // Each answer runs only while these flows live; a later one finds nothing to do.
    AddPDFConfirmSheetModel::Callbacks callbacks;
    callbacks.onConfirm = [life = lifetime(), this, payload](std::string title, std::vector<std::string> authors,
                                                             std::optional<std::int64_t> year) -> QCoro::Task<> {
        if (life.expired()) return []() -> QCoro::Task<> { co_return; }();
        return confirmAddedPDF(payload, std::move(title), std::move(authors), year);
    };
    callbacks.onCancel = [life = lifetime(), this, payload]() -> QCoro::Task<> {
        if (life.expired()) return []() -> QCoro::Task<> { co_return; }();
        return discardAddedPDF(payload);
    };
    callbacks.onOpenExisting = [life = lifetime(), this, payload](RemoteDocument existing) -> QCoro::Task<> {
        if (life.expired()) return []() -> QCoro::Task<> { co_return; }();
        return openExistingForAddedPDF(payload, std::move(existing));
    };
    return new AddPDFConfirmSheetModel(payload.created, payload.duplicate, std::move(callbacks), parent);
}

bool LibraryFlows::holdsConfirmation(const AddPDFConfirmPayload& payload) const {
    const auto* s = screen();
    return s && s->addConfirm() && s->addConfirm()->identity() == payload.identity();
}

// The sheet's open-existing answer discards first and then opens: only the first answer that still finds its
// payload showing records it and moves the queue on, so the next queued PDF is never dropped with it.
void LibraryFlows::finishWatchAnswer(const AddPDFConfirmPayload& payload) {
    if (!payload.watchFingerprint || !holdsConfirmation(payload)) return;
    watchFolder().recordProcessedContent(*payload.watchFingerprint);
    finishWatchConfirmation();
}

QCoro::Task<> LibraryFlows::confirmAddedPDF(AddPDFConfirmPayload payload, std::string title,
                                            std::vector<std::string> authors, std::optional<std::int64_t> year) {
    const auto life = lifetime();
    auto* s = screen();
    if (!s) co_return;
    auto confirming = services_.confirmAddedItem(*s->model(), payload.created, std::move(title), std::move(authors),
                                                 year, s->session().provider());
    const OpenPaper paper = co_await confirming;  // an error goes back to the sheet, which stays open
    if (life.expired() || !screen()) co_return;
    if (payload.watchFingerprint) {
        if (holdsConfirmation(payload)) WatchFolderScanTally::shared().countAdded();
        finishWatchAnswer(payload);
        co_return;
    }
    presentReader(paper, QuillarAnalytics::ReaderVia::add);
}

QCoro::Task<> LibraryFlows::discardAddedPDF(AddPDFConfirmPayload payload) {
    const auto life = lifetime();
    auto* s = screen();
    if (!s) co_return;
    auto discarding = services_.discardAddedItem(*s->model(), payload.created.id, payload.created.groupID,
                                                 s->session().provider());
    co_await discarding;
    if (life.expired()) co_return;
    finishWatchAnswer(payload);
}

QCoro::Task<> LibraryFlows::openExistingForAddedPDF(AddPDFConfirmPayload payload, RemoteDocument existing) {
    finishWatchAnswer(payload);
    auto opened = TaskCompletion::make();
    openDocumentAndWait(existing, QuillarAnalytics::ReaderVia::add, [opened] { opened->finish(); });
    co_await opened;
}

}  // namespace quillar

#include "Quillar/library/catalog/models/LibraryModel+SampleLibrary.h"

#include <QPointer>
#include <atomic>
#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/samples/DemoLibrary.h"
#include "Quillar/library/import/samples/SamplePapers.h"
#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

namespace {

bool isSampleDocument(const RemoteDocument& document) { return document.id.starts_with("sample-"); }

void raiseLocalCacheEpoch(LibraryModel& model) { model.setLocalCacheEpoch(model.localCacheEpoch() + 1); }

// Draws the demo PDFs on a worker once the previous drawing (if any) has ended, so that two drawings never write
// the same files at once.
void startDemoPapersDrawing(LibraryModel& model) {
    const std::optional<CancellableTask> previous = model.demoPapersDrawing;
    CancellableTask drawing;
    model.demoPapersDrawing = drawing;
    QPointer<LibraryModel> self(&model);
    auto completion = drawing.completion;
    auto draw = [self, completion] {
        std::thread([self, completion] {
            const bool wrote = DemoLibrary::ensureInstalled();
            MainQueue::shared().post([self, completion, wrote] {
                if (wrote && self) raiseLocalCacheEpoch(*self);
                completion->finish();
            });
        }).detach();
    };
    if (previous)
        previous->completion->whenFinished([draw](std::exception_ptr) { draw(); });
    else
        draw();
}

bool storedPDFExists(const RemoteDocument& document) {
    if (!document.fileID) return false;
    std::error_code error;
    return std::filesystem::exists(AccountDataRoot::activeRoot() / "files" / (*document.fileID + ".pdf"), error);
}

}  // namespace

void LibrarySampleLibrary::showSampleLibraryIfNeeded(LibraryModel& model) {
    if (model.isSyntheticFixture()) return;
    const auto& documents = model.documents();
    if (!std::all_of(documents.begin(), documents.end(), isSampleDocument)) return;
    const auto welcome = SamplePapers::installWelcomeSample(platform::Defaults::standard());
    if (!welcome) return;
    DemoLibrary::resetReadingStates();

    std::vector<RemoteDocument> sample = {*welcome};
    for (auto& document : DemoLibrary::remoteDocuments()) sample.push_back(std::move(document));
    model.setDocuments(std::move(sample));
    model.invalidateDocumentMemos();
    model.setCollections(DemoLibrary::collections());
    model.setGroups({});
    model.setDocumentIDsByCollection(DemoLibrary::collectionMembership());
    model.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    model.setStatusMessage(L10nCatalog::localizedText("library.sample.status"));
    model.setErrorMessage(std::nullopt);
    startDemoPapersDrawing(model);
}

QCoro::Task<std::optional<RemoteDocument>> LibrarySampleLibrary::prepareSamplePaper(LibraryModel& model) {
    QPointer<LibraryModel> self(&model);
    if (!DemoLibrary::firstPaperDocument(model.documents())) showSampleLibraryIfNeeded(model);
    if (model.demoPapersDrawing) co_await model.demoPapersDrawing->completion;
    if (!self) co_return std::nullopt;

    std::optional<RemoteDocument> document = DemoLibrary::firstPaperDocument(self->documents());
    if (!document) {
        if (DemoLibrary::papers().empty()) co_return std::nullopt;
        document = DemoLibrary::remoteDocument(DemoLibrary::papers().front());
    }
    if (storedPDFExists(*document)) co_return document;

    auto drawn = TaskCompletion::make();
    auto produced = std::make_shared<std::atomic<bool>>(false);
    std::thread([document = *document, drawn, produced] {
        produced->store(DemoLibrary::localPDF(document).has_value());
        drawn->finishOnMainQueue();
    }).detach();
    co_await drawn;
    if (produced->load() && self) raiseLocalCacheEpoch(*self);
    co_return document;
}

}  // namespace quillar

// Prefetching the library's PDFs and downloading those of the selection, each as the model's one PDF transfer
// (replacing a transfer in flight) with the session's provider.
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

void LibraryFlows::prefetchLibrary(Done done) {
    runPrefetchTransfer(
        [](LibraryModel& model, std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
           std::function<void()> ended) { model.prefetchScope(std::move(provider), stop, std::move(ended)); },
        std::move(done));
}

void LibraryFlows::downloadDocuments(const std::vector<RemoteDocument>& documents, Done done) {
    runPrefetchTransfer(
        [documents](LibraryModel& model, std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
                    std::function<void()> ended) {
            model.prefetchPDFs(documents, std::move(provider), stop, std::move(ended));
        },
        std::move(done));
}

void LibraryFlows::runPrefetchTransfer(PrefetchBody body, Done done) {
    auto* s = screen();
    if (!s) return done();
    auto provider = s->session().provider();
    QPointer<LibraryModel> model(s->model());
    auto task = model->runTransfer([model, provider, body = std::move(body)](std::stop_token stop) {
        auto ended = TaskCompletion::make();
        if (!model) {
            ended->finish();
            return ended;
        }
        body(*model, provider, stop, [ended] { ended->finish(); });
        return ended;
    });
    task.completion->whenFinished([done = std::move(done)](std::exception_ptr) { done(); });
}

}  // namespace quillar

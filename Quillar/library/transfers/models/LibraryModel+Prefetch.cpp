// Fetching the PDFs of many documents in one paced run: the prefetch of the scope and the bulk download of the
// selection. One download at a time, a pause between attempts, one more try for a rate-limited WebDAV download,
// a stop after five general failures in a row, and one status text at the end.
#include <algorithm>
#include <chrono>
#include <deque>
#include <set>
#include <utility>

#include <qcoro/qcorotask.h>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

struct LibraryModel::PrefetchRun {
    std::deque<RemoteDocument> work;
    std::shared_ptr<ZozuduProvider> provider;
    std::stop_token stop;
    std::function<void()> done;
    int total = 0;
    int attempts = 0;
    int failures = 0;
    int streak = 0;
    int succeeded = 0;
    std::vector<QuillarAnalytics::OpenFailureReason> reasons;  // distinct, in order of first occurrence
    std::set<std::string> retried;
    Duration pause{};

    void addReason(QuillarAnalytics::OpenFailureReason reason) {
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
    }
};

namespace {

constexpr int streakLimit = 5;
constexpr double minimumPause = 0.35;  // seconds between two attempts

enum class FailureClass { cancellation, thisDocumentOnly, rateLimited, general };

FailureClass classify(const std::exception_ptr& failure) {
    if (isCancellationError(failure)) return FailureClass::cancellation;
    try {
        std::rethrow_exception(failure);
    } catch (const LibraryOpenError& error) {
        using Code = LibraryOpenError::Code;
        switch (error.code()) {
            case Code::linkedFileNotFound:
            case Code::linkedFileUnreadable:
            case Code::fileNotInZozuduStorage:
            case Code::webDAVNotOnServer:
            case Code::webDAVFileUploading:
            case Code::linkedFileNoBase:
            case Code::linkedFileNoPermission:
                return FailureClass::thisDocumentOnly;
            case Code::webDAV:
                if (error.webDAVError() && error.webDAVError()->kind() == WebDAVError::Kind::rateLimited)
                    return FailureClass::rateLimited;
                return FailureClass::general;
            default:
                return FailureClass::general;
        }
    } catch (...) {
        return FailureClass::general;
    }
}

// The library's own download of one document, delivered as a callback.
QCoro::Task<> downloadForBulk(QPointer<LibraryModel> model, RemoteDocument document,
                              std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
                              std::function<void(std::exception_ptr)> done) {
    std::exception_ptr failure;
    try {
        if (!model) throw CancellationError();
        auto download = model->downloadPDF(std::move(document), std::move(provider), true, stop);
        co_await download;
    } catch (...) {
        failure = std::current_exception();
    }
    done(failure);
}

}  // namespace

void LibraryModel::prefetchScope(std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
                                 std::function<void()> done) {
    const auto context = prefetchContext();
    std::vector<RemoteDocument> documents;
    for (const auto& document : *scopedDocuments())
        if (isPrefetchable(document, context)) documents.push_back(document);
    prefetchPDFs(std::move(documents), std::move(provider), stop, std::move(done));
}

void LibraryModel::prefetchPDFs(std::vector<RemoteDocument> documents, std::shared_ptr<ZozuduProvider> provider,
                                std::stop_token stop, std::function<void()> done) {
    auto finish = [&done] {
        if (done) done();
    };
    if (state_.isSyntheticFixture) return finish();
    if (isPrefetching_ && !isPrefetchStopping()) return finish();
    if (documents.empty()) {
        setStatusMessage(L10nCatalog::localizedText("library.prefetch.already_done"));
        return finish();
    }
    auto run = std::make_shared<PrefetchRun>();
    run->work.assign(documents.begin(), documents.end());
    run->total = int(documents.size());
    run->provider = std::move(provider);
    run->stop = stop;
    run->done = std::move(done);
    if (!isPrefetching_) return startPrefetch(std::move(run));
    // A replacement: the stopping run still waits for its download to give up, and its end starts this one. Of
    // several replacements only the latest runs.
    if (auto dropped = std::exchange(waitingPrefetch_, run); dropped && dropped->done) dropped->done();
}

bool LibraryModel::isPrefetchStopping() const {
    return isPrefetchCancelled || (prefetchRun_ && prefetchRun_->stop.stop_requested());
}

void LibraryModel::startPrefetch(std::shared_ptr<PrefetchRun> run) {
    setIsPrefetching(true);
    isPrefetchCancelled = false;
    setPrefetchCompleted(0);
    setPrefetchTotal(run->total);
    if (errorMessage_) setErrorMessage(std::nullopt);
    const double spacing = webDAVFileSync_->transferSpacing(run->provider->userID(), state_.scope.groupID());
    run->pause = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(spacing, minimumPause)));
    prefetchRun_ = run;
    prefetchNext(std::move(run));
}

void LibraryModel::prefetchNext(std::shared_ptr<PrefetchRun> run) {
    if (run->stop.stop_requested() || isPrefetchCancelled) return endPrefetch(run, false);
    if (run->work.empty()) return endPrefetch(run, true);
    auto document = run->work.front();
    run->work.pop_front();
    if (run->attempts == 0) return prefetchAttempt(run, std::move(document));
    // A cancel during the pause does not end the run by itself: the attempt follows and meets it.
    QPointer<LibraryModel> self(this);
    MainQueue::shared().postAfter(run->pause, [self, run, document] {
        if (self) self->prefetchAttempt(run, document);
    });
}

void LibraryModel::prefetchAttempt(std::shared_ptr<PrefetchRun> run, RemoteDocument document) {
    ++run->attempts;
    QPointer<LibraryModel> self(this);
    auto ended = [self, run, document](std::exception_ptr failure) {
        if (self) self->prefetchAttemptEnded(run, document, failure);
    };
    if (bulkDownload_)
        bulkDownload_(document, run->provider, run->stop, std::move(ended));
    else
        downloadForBulk(self, document, run->provider, run->stop, std::move(ended));
}

void LibraryModel::prefetchAttemptEnded(std::shared_ptr<PrefetchRun> run, const RemoteDocument& document,
                                        std::exception_ptr failure) {
    if (!failure) {
        ++run->succeeded;
        run->streak = 0;
        setPrefetchCompleted(prefetchCompleted_ + 1);
        return prefetchNext(run);
    }
    switch (classify(failure)) {
        case FailureClass::cancellation:
            return endPrefetch(run, false);
        case FailureClass::thisDocumentOnly:
            run->addReason(QuillarAnalytics::openFailureReason(failure));
            ++run->failures;
            setPrefetchCompleted(prefetchCompleted_ + 1);
            return prefetchNext(run);
        case FailureClass::rateLimited:
            if (!run->retried.contains(document.id)) {
                run->retried.insert(document.id);
                run->work.push_back(document);
                return prefetchNext(run);
            }
            [[fallthrough]];
        case FailureClass::general:
            run->addReason(QuillarAnalytics::openFailureReason(failure));
            ++run->failures;
            if (++run->streak >= streakLimit) return endPrefetch(run, false);
            setPrefetchCompleted(prefetchCompleted_ + 1);
            return prefetchNext(run);
    }
}

void LibraryModel::endPrefetch(std::shared_ptr<PrefetchRun> run, bool complete) {
    for (auto reason : run->reasons) QuillarAnalytics::trackDownloadFailed(reason, true);
    const bool cancelled = run->stop.stop_requested() || isPrefetchCancelled;
    std::string status;
    bool banner = false;
    if (cancelled) {
        status = L10nCatalog::localizedText("library.transfer.cancelled");
    } else if (complete && run->failures == 0) {
        status = L10nCatalog::formattedText("library.prefetch.done", {std::int64_t(run->total)});
    } else if (complete) {
        status = L10nCatalog::formattedText("library.prefetch.done_with_errors",
                                            {std::int64_t(run->succeeded), std::int64_t(run->failures)});
        banner = true;
    } else {
        status = L10nCatalog::formattedText("library.prefetch.stopped",
                                            {std::int64_t(run->succeeded), std::int64_t(run->total)});
        banner = true;
    }
    setStatusMessage(status);
    if (banner) {
        if (auto message = trimmingWhitespaceAndNewlines(status); !message.empty())
            setPDFTransferFailure(PDFTransferFailure{PDFTransferFailureKind::download, message, {}, {}});
    }
    setIsPrefetching(false);
    isPrefetchCancelled = false;
    setPrefetchCompleted(0);
    setPrefetchTotal(0);
    resetDownloadProgress();
    if (prefetchRun_ == run) prefetchRun_.reset();
    if (run->done) run->done();
    if (auto next = std::exchange(waitingPrefetch_, nullptr)) startPrefetch(std::move(next));
}

}  // namespace quillar

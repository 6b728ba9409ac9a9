#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"

#include <cmath>

#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Platform/net/URL.h"
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/transfers/QuillarTransferNotification.h"
#include "Quillar/foundation/transfers/TransferTelemetry.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/sync/webdav/WebDAVExchange.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::HTTPRequest;
using platform::HTTPResponse;
using platform::NetworkError;
using platform::TransferTask;

struct QuillarBackgroundTransferSession::Waiter {
    Resume resume;
    ProgressHandler onProgress;
    Kind kind;
    std::string responseData;
    std::optional<HTTPResponse> httpResponse;
    std::optional<fs::path> downloadedFileURL;
    std::string notifyLabel;
    int lastReportedPercent = -1;
    // Cancels the engine task when the caller's stop token is triggered.
    std::unique_ptr<std::stop_callback<std::function<void()>>> onStop;
};

namespace {

QuillarBackgroundTransferSession::Kind kindOf(const TransferTask& task) {
    return task.kind() == platform::TransferKind::download ? QuillarBackgroundTransferSession::Kind::download
                                                           : QuillarBackgroundTransferSession::Kind::upload;
}

std::optional<QuillarBackgroundTransferSession::TransferFailure> failureOfStatus(int status) {
    if (status >= 200 && status <= 299) return std::nullopt;
    return QuillarBackgroundTransferSession::TransferFailure::server(status);
}

// Cancelled transport errors become the cancellation error; every other error passes unchanged.
std::exception_ptr mappedError(const NetworkError& error) {
    if (error.code() == NetworkError::cancelled) return std::make_exception_ptr(CancellationError());
    return std::make_exception_ptr(error);
}

const char* stateName(std::optional<ApplicationState> state) {
    if (!state) return "unknown";
    switch (*state) {
    case ApplicationState::active: return "active";
    case ApplicationState::inactive: return "inactive";
    case ApplicationState::background: return "background";
    }
    return "unknown";
}

}  // namespace

// ---- Outcomes ----

fs::path QuillarBackgroundTransferSession::Download::fileOfSuccessfulResponse() const {
    if (response_.isSuccess()) return file_;
    std::error_code ignored;
    fs::remove(file_, ignored);
    throw ZozuduAPIError::httpError(response_.statusCode, std::nullopt);
}

const std::string& QuillarBackgroundTransferSession::Upload::bodyOfSuccessfulResponse() const {
    if (response_.isSuccess()) return body_;
    throw ZozuduAPIError::httpError(response_.statusCode, body_);
}

// ---- Life ----

QuillarBackgroundTransferSession& QuillarBackgroundTransferSession::shared() {
    // Never destroyed: transfers may still report while the process exits.
    static auto* instance = new QuillarBackgroundTransferSession();
    return *instance;
}

QuillarBackgroundTransferSession::QuillarBackgroundTransferSession(platform::TransferConfiguration configuration)
    : session_(std::make_unique<platform::TransferSession>(std::move(configuration),
                                                          static_cast<platform::TransferDelegate&>(*this))) {}

QuillarBackgroundTransferSession::~QuillarBackgroundTransferSession() {
    // Stop the engine first, while this object can still answer its callbacks.
    session_->invalidate();
}

void QuillarBackgroundTransferSession::removeStartupLeftovers() {
    fs::path folder;
    try {
        folder = platform::AppFolders::privateTemporary();
    } catch (const platform::FileError& e) {
        // No private folder, so nothing was left in it; a download then fails with the folder's own error.
        DiagnosticsLog::appendFailure("transfers", "start-up cleanup", e.what());
        return;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        bool ours = name.rfind(downloadFilePrefix, 0) == 0 || name.rfind("quillar-transfer-", 0) == 0;
        std::error_code ignored;
        if (ours && entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
    }
    QuillarTransferNotification::forgetAllLabels();
}

void QuillarBackgroundTransferSession::invalidateAndCancel() {
    // Stopping the engine first means no callback of it runs while the waiters are ended here.
    session_->invalidate();
    std::map<std::uint64_t, std::unique_ptr<Waiter>> waiting;
    {
        std::lock_guard lock(lock_);
        invalidated_ = true;
        waiting.swap(waiters_);
    }
    for (auto& [id, waiter] : waiting) {
        QuillarTransferNotification::takeLabel(id);
        waiter->onStop.reset();
        waiter->resume(std::nullopt, std::make_exception_ptr(CancellationError()));
    }
}

// ---- Enqueueing ----

std::future<QuillarBackgroundTransferSession::Download> QuillarBackgroundTransferSession::download(
    HTTPRequest request, std::string notifyLabel, ProgressHandler onProgress, bool noRedirects, std::stop_token stop) {
    auto promise = std::make_shared<std::promise<Download>>();
    auto future = promise->get_future();
    enqueue(
        Kind::download, std::move(notifyLabel), std::move(onProgress), std::move(stop),
        [&](platform::TransferSession& session) {
            auto task = session.downloadTask(std::move(request));
            if (noRedirects) task->setTaskDescription(noRedirectsMarker);
            return task;
        },
        [promise](std::optional<Outcome> outcome, std::exception_ptr error) {
            if (error) return promise->set_exception(error);
            if (outcome->kind != Kind::download) {
                return promise->set_exception(
                    std::make_exception_ptr(ZozuduAPIError::httpError(-1, "unexpected upload outcome")));
            }
            promise->set_value(Download(outcome->file, outcome->response));
        });
    return future;
}

std::future<QuillarBackgroundTransferSession::Upload> QuillarBackgroundTransferSession::upload(
    HTTPRequest request, fs::path bodyFile, std::string notifyLabel, ProgressHandler onProgress, std::stop_token stop) {
    auto promise = std::make_shared<std::promise<Upload>>();
    auto future = promise->get_future();
    enqueue(
        Kind::upload, std::move(notifyLabel), std::move(onProgress), std::move(stop),
        [&](platform::TransferSession& session) { return session.uploadTask(std::move(request), bodyFile); },
        [promise](std::optional<Outcome> outcome, std::exception_ptr error) {
            if (error) return promise->set_exception(error);
            if (outcome->kind != Kind::upload) {
                return promise->set_exception(
                    std::make_exception_ptr(ZozuduAPIError::httpError(-1, "unexpected download outcome")));
            }
            promise->set_value(Upload(std::move(outcome->body), outcome->response));
        });
    return future;
}

void QuillarBackgroundTransferSession::enqueue(
    Kind kind, std::string notifyLabel, ProgressHandler onProgress, std::stop_token stop,
    const std::function<std::shared_ptr<TransferTask>(platform::TransferSession&)>& makeTask, Resume resume) {
    auto task = makeTask(*session_);
    auto id = task->taskIdentifier();
    auto waiter = std::make_unique<Waiter>();
    waiter->resume = std::move(resume);
    waiter->onProgress = std::move(onProgress);
    waiter->kind = kind;
    waiter->notifyLabel = notifyLabel;
    {
        // The waiter is in place before the task runs, so no callback can arrive for a task this process
        // does not know.
        std::lock_guard lock(lock_);
        if (!invalidated_) waiters_[id] = std::move(waiter);
    }
    if (waiter) {
        // The session was invalidated: its engine runs nothing more.
        waiter->resume(std::nullopt, std::make_exception_ptr(CancellationError()));
        return;
    }
    if (!notifyLabel.empty()) {
        QuillarTransferNotification::requestPermissionIfNeeded();
        QuillarTransferNotification::rememberLabel(notifyLabel, id);
    }
    if (stop.stop_requested()) {
        task->cancel();
        finish(id, std::nullopt, std::make_exception_ptr(CancellationError()));
        return;
    }
    {
        std::lock_guard lock(lock_);
        // The task has not run yet, so only an invalidation can have ended the waiter, and its caller has its answer.
        auto it = waiters_.find(id);
        if (it == waiters_.end()) return;
        it->second->onStop = std::make_unique<std::stop_callback<std::function<void()>>>(
            stop, std::function<void()>([weak = std::weak_ptr<TransferTask>(task)] {
                if (auto t = weak.lock()) t->cancel();
            }));
    }
    task->resume();
}

void QuillarBackgroundTransferSession::finish(std::uint64_t taskIdentifier, std::optional<Outcome> outcome,
                                              std::exception_ptr error) {
    std::unique_ptr<Waiter> waiter;
    {
        std::lock_guard lock(lock_);
        auto it = waiters_.find(taskIdentifier);
        if (it != waiters_.end()) {
            waiter = std::move(it->second);
            waiters_.erase(it);
        }
    }
    QuillarTransferNotification::takeLabel(taskIdentifier);
    if (!waiter) return;
    waiter->onStop.reset();
    waiter->resume(std::move(outcome), error);
}

// ---- Engine callbacks ----

std::optional<HTTPRequest> QuillarBackgroundTransferSession::redirectedRequest(const std::string& originalURL,
                                                                               const std::string& taskDescription,
                                                                               HTTPRequest newRequest) {
    if (taskDescription == noRedirectsMarker) return std::nullopt;
    auto from = platform::URL::parse(originalURL);
    auto to = platform::URL::parse(newRequest.url);
    if (!from || !to || !WebDAVExchange::isSameOrigin(*from, *to)) {
        newRequest.headers.remove("Authorization");
        newRequest.headers.remove("Zozudu-API-Version");
    }
    return newRequest;
}

std::optional<HTTPRequest> QuillarBackgroundTransferSession::willPerformRedirection(TransferTask& task,
                                                                                    const HTTPResponse&,
                                                                                    HTTPRequest newRequest) {
    return redirectedRequest(task.originalRequest().url, task.taskDescription(), std::move(newRequest));
}

std::optional<double> QuillarBackgroundTransferSession::progressFraction(std::int64_t done, std::int64_t expected) {
    if (expected < 1) return std::nullopt;
    double fraction = double(done) / double(expected);
    if (!(fraction > 0)) return 0.0;
    return fraction > 1 ? 1.0 : fraction;
}

void QuillarBackgroundTransferSession::reportProgress(std::uint64_t taskIdentifier, std::int64_t done,
                                                      std::int64_t expected) {
    auto fraction = progressFraction(done, expected);
    if (!fraction) return;
    int percent = int(std::floor(*fraction * 100));
    ProgressHandler callback;
    {
        std::lock_guard lock(lock_);
        auto it = waiters_.find(taskIdentifier);
        if (it == waiters_.end() || !it->second->onProgress || it->second->lastReportedPercent == percent) return;
        it->second->lastReportedPercent = percent;
        callback = it->second->onProgress;
    }
    MainQueue::shared().post([callback, value = *fraction] { callback(value); });
}

void QuillarBackgroundTransferSession::didWriteData(TransferTask& task, std::int64_t, std::int64_t totalWritten,
                                                    std::int64_t expected) {
    reportProgress(task.taskIdentifier(), totalWritten, expected);
}

void QuillarBackgroundTransferSession::didSendBodyData(TransferTask& task, std::int64_t, std::int64_t totalSent,
                                                       std::int64_t expected) {
    reportProgress(task.taskIdentifier(), totalSent, expected);
}

void QuillarBackgroundTransferSession::didReceiveData(TransferTask& task, std::string_view bytes) {
    std::lock_guard lock(lock_);
    auto it = waiters_.find(task.taskIdentifier());
    if (it == waiters_.end()) return;
    it->second->responseData.append(bytes);
    if (!it->second->httpResponse) it->second->httpResponse = task.response();
}

void QuillarBackgroundTransferSession::didFinishDownloading(TransferTask& task, const fs::path& file) {
    auto id = task.taskIdentifier();
    std::error_code ec;
    fs::path destination = platform::AppFolders::privateTemporary() / (downloadFilePrefix + makeUUIDString() + ".pdf");
    if (fs::exists(destination, ec) && !fs::remove(destination, ec)) {
        finish(id, std::nullopt, std::make_exception_ptr(platform::FileError("cannot clear " + destination.string() + ": " + ec.message())));
        return;
    }
    fs::rename(file, destination, ec);
    if (ec) {
        finish(id, std::nullopt, std::make_exception_ptr(platform::FileError("cannot move the download to " + destination.string() + ": " + ec.message())));
        return;
    }
    std::lock_guard lock(lock_);
    auto it = waiters_.find(id);
    if (it == waiters_.end()) {
        // Nothing in the system reads a download nobody waits for.
        fs::remove(destination, ec);
        return;
    }
    it->second->downloadedFileURL = destination;
    if (auto response = task.response()) it->second->httpResponse = response;
}

void QuillarBackgroundTransferSession::didComplete(TransferTask& task, const std::optional<NetworkError>& error) {
    auto id = task.taskIdentifier();
    bool hasWaiter = false, woken = false;
    std::string label;
    Kind kind = kindOf(task);
    std::optional<fs::path> file;
    std::optional<HTTPResponse> response;
    std::string body;
    {
        std::lock_guard lock(lock_);
        woken = bool(backgroundCompletionHandler_);
        auto it = waiters_.find(id);
        if (it != waiters_.end()) {
            hasWaiter = true;
            label = it->second->notifyLabel;
            kind = it->second->kind;
            file = it->second->downloadedFileURL;
            response = it->second->httpResponse;
            body = it->second->responseData;
        }
    }
    QuillarTransferNotification::recordNote(std::string("transfer finished \u00b7 waiter=") +
                                            (hasWaiter ? "yes" : "no (relaunched)") + " \u00b7 woken=" +
                                            (woken ? "true" : "false") + " \u00b7 error=" +
                                            std::to_string(error ? error->code() : 0));
    reportTransferFinished(task, error, !hasWaiter ? "relaunched" : woken ? "woken" : "running");

    if (error) {
        if (file) {
            std::error_code ignored;
            fs::remove(*file, ignored);
        }
        finish(id, std::nullopt, mappedError(*error));
        if (hasWaiter && error->code() != NetworkError::cancelled) {
            countAndPostNotification(label, kind, TransferFailure::transport(error->code()));
        }
    } else if (hasWaiter) {
        if (!response) response = task.response();
        if (!response) {
            finish(id, std::nullopt, std::make_exception_ptr(ZozuduAPIError::httpError(-1, "no response")));
        } else if (kind == Kind::upload) {
            finish(id, Outcome{kind, {}, std::move(body), *response}, nullptr);
            countAndPostNotification(label, kind, failureOfStatus(response->statusCode));
        } else if (!file) {
            finish(id, std::nullopt, std::make_exception_ptr(ZozuduAPIError::httpError(-1, "no file")));
        } else {
            finish(id, Outcome{kind, *file, {}, *response}, nullptr);
            countAndPostNotification(label, kind, failureOfStatus(response->statusCode));
        }
    } else {
        completeWithoutWaiter(task, error);
    }
    checkIdle();
}

void QuillarBackgroundTransferSession::completeWithoutWaiter(TransferTask& task,
                                                             const std::optional<NetworkError>&) {
    auto label = QuillarTransferNotification::takeLabel(task.taskIdentifier());
    if (!label) return;
    std::optional<TransferFailure> failure;
    if (auto response = task.response()) failure = failureOfStatus(response->statusCode);
    countAndPostNotification(*label, kindOf(task), failure);
}

void QuillarBackgroundTransferSession::reportTransferFinished(const TransferTask& task,
                                                              const std::optional<NetworkError>& error,
                                                              const std::string& process) {
    std::string outcome;
    if (error) {
        outcome = error->code() == NetworkError::cancelled ? "cancelled" : "network";
    } else if (auto response = task.response()) {
        outcome = response->isSuccess() ? "ok" : "http_" + std::to_string(response->statusCode / 100) + "xx";
    } else {
        outcome = "no_response";
    }
    TransferTelemetry::Parameters parameters{
        {"kind", task.kind() == platform::TransferKind::download ? "download" : "upload"},
        {"outcome", outcome},
        {"process", process}};
    MainQueue::shared().post([parameters]() mutable {
        parameters["state"] = stateName(ApplicationStateSource::current());
        TransferTelemetry::current()->transferFinished(parameters);
    });
}

// ---- Notifications and the background hand-over ----

void QuillarBackgroundTransferSession::countAndPostNotification(const std::string& label, Kind kind,
                                                                std::optional<TransferFailure> failure) {
    {
        std::lock_guard lock(lock_);
        pendingNotificationPosts_ += 1;
    }
    MainQueue::shared().post([this, label, kind, failure] { postTransferNotification(label, kind, failure); });
}

void QuillarBackgroundTransferSession::handleBackgroundEvents(const std::string& identifier,
                                                              std::function<void()> completionHandler) {
    if (identifier != sessionIdentifier) {
        if (completionHandler) completionHandler();
        return;
    }
    std::lock_guard lock(lock_);
    backgroundCompletionHandler_ = std::move(completionHandler);
}

void QuillarBackgroundTransferSession::notificationPostFinished() {
    {
        std::lock_guard lock(lock_);
        pendingNotificationPosts_ = std::max(0, pendingNotificationPosts_ - 1);
    }
    checkIdle();
}

void QuillarBackgroundTransferSession::checkIdle() { completeBackgroundEventsIfIdle(session_->allTasks().empty()); }

void QuillarBackgroundTransferSession::completeBackgroundEventsIfIdle(bool noTasks) {
    if (!noTasks) return;
    std::function<void()> handler;
    {
        std::lock_guard lock(lock_);
        if (pendingNotificationPosts_ != 0) return;
        handler = std::move(backgroundCompletionHandler_);
        backgroundCompletionHandler_ = nullptr;
    }
    if (handler) handler();
}

}  // namespace quillar

#pragma once
// The transfer service under the application's background transfers: HTTP downloads into files and uploads from
// files on libcurl's multi interface, run by one worker thread per session. Tasks carry identifiers and
// descriptions; the delegate hears progress, response bodies, finished downloads, redirect decisions and
// completions, always on the worker thread, one callback at a time.
//
// Redirects are never followed by libcurl: the delegate decides each one (answering none ends the task with the
// redirect response as its final response). Every task has a connect time-out, a low-speed abort and a redirect cap.
// Transfers live in this process only: nothing continues after it exits.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/net/HTTPMessage.h"
#include "Platform/net/NetworkError.h"

namespace quillar::platform {

struct TransferConfiguration {
    std::string identifier;
    long connectTimeoutSeconds = 30;
    // A transfer slower than this many bytes per second for this long is aborted as timed out.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 60;
    int maximumRedirects = 16;
    // Upload answers are held in memory: a longer one ends the task with dataLengthExceedsMaximum.
    std::int64_t maximumResponseBytesInMemory = 64 << 20;
};

enum class TransferKind { download, upload };

namespace detail {
class TransferWorker;
}

class TransferTask : public std::enable_shared_from_this<TransferTask> {
public:
    enum class State { suspended, running, completed };

    std::uint64_t taskIdentifier() const { return identifier_; }
    TransferKind kind() const { return kind_; }
    const HTTPRequest& originalRequest() const { return original_; }
    std::string taskDescription() const;
    void setTaskDescription(std::string description);
    // The latest response received, once its header is complete.
    std::optional<HTTPResponse> response() const;
    State state() const;

    // Starts a suspended task; does nothing otherwise.
    void resume();
    // Ends the task with a cancelled error (delivered through the delegate), whatever its state short of completed.
    void cancel();

private:
    friend class detail::TransferWorker;
    TransferTask(std::uint64_t identifier, TransferKind kind, HTTPRequest request, std::filesystem::path bodyFile,
                 std::weak_ptr<detail::TransferWorker> worker);
    void setResponse(HTTPResponse response);
    // Moves the state on; false when it was not `from`.
    bool moveState(State from, State to);

    const std::uint64_t identifier_;
    const TransferKind kind_;
    const HTTPRequest original_;
    const std::filesystem::path bodyFile_;
    const std::weak_ptr<detail::TransferWorker> worker_;
    mutable std::mutex mutex_;
    std::string description_;
    std::optional<HTTPResponse> response_;
    State state_ = State::suspended;
};

class TransferDelegate {
public:
    virtual ~TransferDelegate() = default;
    // A redirect arrived: answer the request to follow (possibly altered), or none to stop at this response.
    virtual std::optional<HTTPRequest> willPerformRedirection(TransferTask& task, const HTTPResponse& response,
                                                              HTTPRequest newRequest) = 0;
    // Download progress; `expected` is -1 when the size is unknown.
    virtual void didWriteData(TransferTask&, std::int64_t /*written*/, std::int64_t /*totalWritten*/,
                              std::int64_t /*expected*/) {}
    // Upload progress of the request body.
    virtual void didSendBodyData(TransferTask&, std::int64_t /*sent*/, std::int64_t /*totalSent*/,
                                 std::int64_t /*expected*/) {}
    // Response body bytes of an upload task.
    virtual void didReceiveData(TransferTask&, std::string_view /*bytes*/) {}
    // A download's body is complete in `file` (a private 0600 file), which is removed after this returns unless
    // the delegate moved it away.
    virtual void didFinishDownloading(TransferTask&, const std::filesystem::path& /*file*/) {}
    // The task ended: without an error when a final response arrived, whatever its status.
    virtual void didComplete(TransferTask& task, const std::optional<NetworkError>& error) = 0;
};

class TransferSession {
public:
    // The delegate must outlive the session.
    TransferSession(TransferConfiguration configuration, TransferDelegate& delegate);
    ~TransferSession();
    // Stops the worker: tasks still running or queued end without further callbacks, their partial files removed,
    // and the session holds no tasks from then on (new ones never run). Idempotent; the destructor
    // does it too, but an owner that is also the delegate calls it first, while it can still answer callbacks.
    void invalidate();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    const TransferConfiguration& configuration() const;
    // New suspended tasks.
    std::shared_ptr<TransferTask> downloadTask(HTTPRequest request);
    std::shared_ptr<TransferTask> uploadTask(HTTPRequest request, std::filesystem::path bodyFile);
    // Tasks not completed yet (suspended or running).
    std::vector<std::shared_ptr<TransferTask>> allTasks() const;

private:
    std::shared_ptr<detail::TransferWorker> worker_;
};

}  // namespace quillar::platform

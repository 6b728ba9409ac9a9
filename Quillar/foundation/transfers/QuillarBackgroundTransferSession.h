#pragma once
// The one place through which the application moves large files over HTTP: PDF attachments and model files are
// downloaded and attachment files uploaded. A caller gets a future of the file (or the response body) with the
// HTTP response; progress reaches the main queue once per whole percent; a transfer that ends while the user is
// elsewhere has a notification posted.
//
// An HTTP status outside 200-299 never fails a transfer: the outcome carries the response, and its payload is
// reached either through the accessor that demands a successful status or through the one that names the choice
// to take any status.
//
// Transfers live in this process: on this platform nothing keeps them running after the application exits or
// relaunches it when they end, so quitting cancels them (invalidateAndCancel). The hand-over of background events is
// kept so that the idle bookkeeping holds.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "Platform/net/TransferSession.h"

namespace quillar {

class QuillarBackgroundTransferSession final : private platform::TransferDelegate {
public:
    static constexpr const char* sessionIdentifier = "com.quillar.zozudu.pdf-transfer";
    static constexpr const char* noRedirectsMarker = "quillar.no-redirects";
    static constexpr const char* downloadFilePrefix = "lexomir-dl-";

    enum class Kind { download, upload };

    // How a finished transfer counts for its notification; no failure is an absent value.
    struct TransferFailure {
        enum class Type { transport, server };
        Type type;
        int code;  // the transport error code, or the HTTP status
        static TransferFailure transport(int code) { return {Type::transport, code}; }
        static TransferFailure server(int status) { return {Type::server, status}; }
    };

    // A finished download. The caller owns the file.
    class Download {
    public:
        Download(std::filesystem::path file, platform::HTTPResponse response)
            : file_(std::move(file)), response_(std::move(response)) {}
        const platform::HTTPResponse& response() const { return response_; }
        // The file when the status is 200-299; otherwise removes the file and throws ZozuduAPIError::httpError
        // with the status.
        std::filesystem::path fileOfSuccessfulResponse() const;
        // The file whatever the status, for callers that read redirect or error answers themselves.
        const std::filesystem::path& fileWhateverTheStatus() const { return file_; }

    private:
        std::filesystem::path file_;
        platform::HTTPResponse response_;
    };

    // A finished upload with the body of its response.
    class Upload {
    public:
        Upload(std::string body, platform::HTTPResponse response)
            : body_(std::move(body)), response_(std::move(response)) {}
        const platform::HTTPResponse& response() const { return response_; }
        // The body when the status is 200-299; otherwise throws ZozuduAPIError::httpError with status and body.
        const std::string& bodyOfSuccessfulResponse() const;
        // The body whatever the status (a 412 answer, for one).
        const std::string& bodyWhateverTheStatus() const { return body_; }

    private:
        std::string body_;
        platform::HTTPResponse response_;
    };

    // Receives a fraction from 0 to 1, on the main queue.
    using ProgressHandler = std::function<void(double)>;

    // The one instance, made on first use and kept for the life of the process.
    static QuillarBackgroundTransferSession& shared();
    explicit QuillarBackgroundTransferSession(platform::TransferConfiguration configuration = {sessionIdentifier});
    ~QuillarBackgroundTransferSession() override;

    // A download into a private file named "lexomir-dl-<UUID>.pdf". With `noRedirects`, a redirect answer is the
    // outcome itself. Stopping `stop` cancels the transfer: the future then throws CancellationError.
    // Transport failures throw platform::NetworkError.
    [[nodiscard]] std::future<Download> download(platform::HTTPRequest request, std::string notifyLabel,
                                                 ProgressHandler onProgress, bool noRedirects,
                                                 std::stop_token stop = {});
    // An upload of the file's bytes with the request's method.
    [[nodiscard]] std::future<Upload> upload(platform::HTTPRequest request, std::filesystem::path bodyFile,
                                             std::string notifyLabel, ProgressHandler onProgress,
                                             std::stop_token stop = {});

    // Ends every transfer when the application quits, since nothing carries a transfer on once the process is gone:
    // the engine stops (partial files go with it), every caller still waiting gets CancellationError, labels are
    // dropped and nothing is notified. Transfers asked for afterwards end the same way at once.
    void invalidateAndCancel();

    // Holds the completion handler of a background-events hand-over for this session until it is idle; for another
    // session's identifier calls it at once.
    void handleBackgroundEvents(const std::string& identifier, std::function<void()> completionHandler);
    // The system has delivered every event of a background hand-over: run the idle check.
    void didFinishEventsForBackgroundSession() { checkIdle(); }
    // One completion notification has been handled.
    void notificationPostFinished();
    // Decides, words and posts one completion notification; runs on the main queue and always ends with
    // notificationPostFinished.
    void postTransferNotification(const std::string& label, Kind kind, std::optional<TransferFailure> failure);

    // The request a redirect follows: none for a task marked with no redirects; otherwise `newRequest`, keeping
    // "Authorization" and "Zozudu-API-Version" only when it stays on the origin of `originalURL`.
    static std::optional<platform::HTTPRequest> redirectedRequest(const std::string& originalURL,
                                                                  const std::string& taskDescription,
                                                                  platform::HTTPRequest newRequest);
    // The fraction a progress report carries; none when the expected size is unknown or zero.
    static std::optional<double> progressFraction(std::int64_t done, std::int64_t expected);

    // Removes downloads and partial transfer files an earlier run left in the private temporary folder and the
    // labels of its transfers. Called once at start-up, before any transfer.
    static void removeStartupLeftovers();

private:
    struct Outcome {
        Kind kind;
        std::filesystem::path file;
        std::string body;
        platform::HTTPResponse response;
    };
    using Resume = std::function<void(std::optional<Outcome>, std::exception_ptr)>;
    struct Waiter;

    void enqueue(Kind kind, std::string notifyLabel, ProgressHandler onProgress, std::stop_token stop,
                 const std::function<std::shared_ptr<platform::TransferTask>(platform::TransferSession&)>& makeTask,
                 Resume resume);
    void finish(std::uint64_t taskIdentifier, std::optional<Outcome> outcome, std::exception_ptr error);
    void reportProgress(std::uint64_t taskIdentifier, std::int64_t done, std::int64_t expected);
    void countAndPostNotification(const std::string& label, Kind kind, std::optional<TransferFailure> failure);
    void reportTransferFinished(const platform::TransferTask& task, const std::optional<platform::NetworkError>& error,
                                const std::string& process);
    void checkIdle();
    void completeBackgroundEventsIfIdle(bool noTasks);

    // Engine callbacks, on its worker thread.
    std::optional<platform::HTTPRequest> willPerformRedirection(platform::TransferTask& task,
                                                                const platform::HTTPResponse& response,
                                                                platform::HTTPRequest newRequest) override;
    void didWriteData(platform::TransferTask& task, std::int64_t, std::int64_t totalWritten,
                      std::int64_t expected) override;
    void didSendBodyData(platform::TransferTask& task, std::int64_t, std::int64_t totalSent,
                         std::int64_t expected) override;
    void didReceiveData(platform::TransferTask& task, std::string_view bytes) override;
    void didFinishDownloading(platform::TransferTask& task, const std::filesystem::path& file) override;
    void didComplete(platform::TransferTask& task, const std::optional<platform::NetworkError>& error) override;
    void completeWithoutWaiter(platform::TransferTask& task, const std::optional<platform::NetworkError>& error);

    std::mutex lock_;
    std::map<std::uint64_t, std::unique_ptr<Waiter>> waiters_;
    std::function<void()> backgroundCompletionHandler_;
    int pendingNotificationPosts_ = 0;
    bool invalidated_ = false;
    std::unique_ptr<platform::TransferSession> session_;
};

}  // namespace quillar

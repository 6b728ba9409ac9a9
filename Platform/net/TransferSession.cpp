#include "Platform/net/TransferSession.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Platform/net/CurlErrors.h"
#include "Platform/net/URL.h"

namespace quillar::platform {

namespace fs = std::filesystem;

// ---- TransferTask ----

TransferTask::TransferTask(std::uint64_t identifier, TransferKind kind, HTTPRequest request, fs::path bodyFile,
                           std::weak_ptr<detail::TransferWorker> worker)
    : identifier_(identifier),
      kind_(kind),
      original_(std::move(request)),
      bodyFile_(std::move(bodyFile)),
      worker_(std::move(worker)) {}

std::string TransferTask::taskDescription() const {
    std::lock_guard lock(mutex_);
    return description_;
}

void TransferTask::setTaskDescription(std::string description) {
    std::lock_guard lock(mutex_);
    description_ = std::move(description);
}

std::optional<HTTPResponse> TransferTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

void TransferTask::setResponse(HTTPResponse response) {
    std::lock_guard lock(mutex_);
    response_ = std::move(response);
}

TransferTask::State TransferTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool TransferTask::moveState(State from, State to) {
    std::lock_guard lock(mutex_);
    if (state_ != from) return false;
    state_ = to;
    return true;
}

namespace detail {

class TransferWorker : public std::enable_shared_from_this<TransferWorker> {
public:
    TransferWorker(TransferConfiguration configuration, TransferDelegate& delegate);
    ~TransferWorker();

    void start();
    void stop();
    const TransferConfiguration& configuration() const { return configuration_; }
    std::shared_ptr<TransferTask> makeTask(TransferKind kind, HTTPRequest request, fs::path bodyFile);
    std::vector<std::shared_ptr<TransferTask>> allTasks() const;
    void post(bool resume, std::shared_ptr<TransferTask> task);

private:
    struct Transfer;
    struct Command {
        bool resume;
        std::shared_ptr<TransferTask> task;
    };

    void run();
    void start(const std::shared_ptr<TransferTask>& task);
    void cancel(const std::shared_ptr<TransferTask>& task);
    void configure(Transfer& t);
    void handleDone(CURL* easy, CURLcode code);
    void finishDownload(Transfer& t);
    void complete(Transfer& t, const std::optional<NetworkError>& error);
    void completeUnstarted(const std::shared_ptr<TransferTask>& task, const NetworkError& error);
    void forget(const std::shared_ptr<TransferTask>& task);
    void release(Transfer& t);

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t onReadBody(char* buffer, std::size_t size, std::size_t count, void* transfer);
    static int onSeekBody(void* transfer, curl_off_t offset, int origin);
    static int onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
    void headerComplete(Transfer& t);

    TransferConfiguration configuration_;
    TransferDelegate& delegate_;
    CURLM* multi_ = nullptr;
    std::thread thread_;

    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::deque<Command> commands_;
    std::map<std::uint64_t, std::shared_ptr<TransferTask>> tasks_;
    std::uint64_t nextIdentifier_ = 1;

    // Worker thread only.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

struct TransferWorker::Transfer {
    TransferWorker* worker = nullptr;
    std::shared_ptr<TransferTask> task;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HTTPRequest request;
    int redirects = 0;

    // The response being received.
    int status = 0;
    HTTPHeaderFields headers;
    std::optional<HTTPRequest> follow;
    bool tooManyRedirects = false;
    bool responseTooLong = false;
    std::int64_t received = 0;
    bool failedWrite = false;
    int writeErrno = 0;

    // Download body file.
    fs::path file;
    int fileFd = -1;
    std::int64_t written = 0;
    std::int64_t expected = -1;

    // Upload body.
    bool sendsBody = false;
    int bodyFd = -1;
    std::int64_t bodySize = 0;
    std::int64_t lastSent = 0;
};

namespace {

std::once_flag curlInitialised;

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string trimmed(std::string s) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    while (!s.empty() && !notSpace(s.back())) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && !notSpace(s[start])) ++start;
    return s.substr(start);
}

std::int64_t contentLength(const HTTPHeaderFields& headers) {
    auto text = headers.value("Content-Length");
    if (!text) return -1;
    try {
        std::size_t used = 0;
        long long n = std::stoll(*text, &used);
        return used == text->size() && n >= 0 ? n : -1;
    } catch (...) {
        return -1;
    }
}

}  // namespace

TransferWorker::TransferWorker(TransferConfiguration configuration, TransferDelegate& delegate)
    : configuration_(std::move(configuration)), delegate_(delegate) {
    std::call_once(curlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

TransferWorker::~TransferWorker() {
    stop();
    if (multi_) curl_multi_cleanup(multi_);
}

void TransferWorker::start() {
    thread_ = std::thread([this] { run(); });
}

void TransferWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    for (auto& [id, t] : transfers_) release(*t);
    transfers_.clear();
    // A stopped session runs nothing, so it holds no tasks.
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

std::shared_ptr<TransferTask> TransferWorker::makeTask(TransferKind kind, HTTPRequest request, fs::path bodyFile) {
    std::lock_guard lock(mutex_);
    auto id = nextIdentifier_++;
    std::shared_ptr<TransferTask> task(
        new TransferTask(id, kind, std::move(request), std::move(bodyFile), weak_from_this()));
    if (!stopping_) tasks_[id] = task;
    return task;
}

std::vector<std::shared_ptr<TransferTask>> TransferWorker::allTasks() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<TransferTask>> out;
    for (auto& [id, task] : tasks_) out.push_back(task);
    return out;
}

void TransferWorker::post(bool resume, std::shared_ptr<TransferTask> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        commands_.push_back({resume, std::move(task)});
    }
    curl_multi_wakeup(multi_);
}

void TransferWorker::run() {
    for (;;) {
        std::deque<Command> commands;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            commands.swap(commands_);
        }
        for (auto& command : commands) {
            if (command.resume) start(command.task);
            else cancel(command.task);
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg == CURLMSG_DONE) handleDone(message->easy_handle, message->data.result);
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void TransferWorker::start(const std::shared_ptr<TransferTask>& task) {
    if (task->state() != TransferTask::State::running || transfers_.count(task->taskIdentifier())) return;
    auto t = std::make_unique<Transfer>();
    t->worker = this;
    t->task = task;
    t->request = task->originalRequest();
    if (task->kind() == TransferKind::download) {
        try {
            auto file = createPrivateTemporaryFile("quillar-transfer-");
            t->file = file.path;
            t->fileFd = file.fd;
        } catch (const std::exception& e) {
            completeUnstarted(task, NetworkError(NetworkError::cannotCreateFile, e.what()));
            return;
        }
    } else {
        t->bodyFd = ::open(task->bodyFile_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (t->bodyFd < 0 || ::fstat(t->bodyFd, &info) != 0 || !S_ISREG(info.st_mode)) {
            int code = errno == ENOENT ? NetworkError::fileDoesNotExist : NetworkError::cannotOpenFile;
            std::string message = "cannot read the upload body " + task->bodyFile_.string() + ": " + std::strerror(errno);
            if (t->bodyFd >= 0) ::close(t->bodyFd);
            completeUnstarted(task, NetworkError(code, message));
            return;
        }
        t->bodySize = info.st_size;
        t->sendsBody = true;
    }
    t->easy = curl_easy_init();
    auto& ref = *t;
    transfers_[task->taskIdentifier()] = std::move(t);
    configure(ref);
    curl_multi_add_handle(multi_, ref.easy);
}

void TransferWorker::configure(Transfer& t) {
    CURL* e = t.easy;
    curl_easy_reset(e);
    if (t.headerList) curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    t.status = 0;
    t.headers = {};
    t.follow.reset();
    t.received = 0;
    t.errorBuffer[0] = 0;
    t.lastSent = 0;
    if (t.fileFd >= 0) {
        if (::ftruncate(t.fileFd, 0) != 0 || ::lseek(t.fileFd, 0, SEEK_SET) != 0) {
            t.failedWrite = true;
            t.writeErrno = errno;
        }
        t.written = 0;
        t.expected = -1;
    }
    if (t.bodyFd >= 0) ::lseek(t.bodyFd, 0, SEEK_SET);

    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, configuration_.connectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, configuration_.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, configuration_.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TransferWorker::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TransferWorker::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);

    for (const auto& [name, value] : t.request.headers.all()) {
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    const std::string& method = t.request.method;
    if (t.sendsBody) {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &TransferWorker::onReadBody);
        curl_easy_setopt(e, CURLOPT_READDATA, &t);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &TransferWorker::onSeekBody);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(t.bodySize));
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TransferWorker::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        if (method != "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

std::size_t TransferWorker::onHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (an interim 1xx one may come first).
        t.status = 0;
        t.headers = {};
        auto space = line.find(' ');
        if (space != std::string::npos) t.status = std::atoi(line.c_str() + space + 1);
        return line.size();
    }
    if (trimmed(line).empty()) {
        if (t.status >= 200) t.worker->headerComplete(t);
        return t.tooManyRedirects ? 0 : line.size();
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) t.headers.add(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return line.size();
}

void TransferWorker::headerComplete(Transfer& t) {
    HTTPResponse response{t.request.url, t.status, t.headers};
    t.task->setResponse(response);
    t.expected = contentLength(t.headers);
    auto location = t.headers.value("Location");
    if (!isRedirectStatus(t.status) || !location) return;
    auto base = URL::parse(t.request.url);
    auto target = base ? base->resolving(*location) : std::nullopt;
    if (!target || !target->scheme()) return;
    if (t.redirects >= configuration_.maximumRedirects) {
        t.tooManyRedirects = true;
        return;
    }
    HTTPRequest next = t.request;
    next.url = target->string();
    bool becomesGet = (t.status == 303 && next.method != "HEAD") ||
                      ((t.status == 301 || t.status == 302) && next.method == "POST");
    if (becomesGet) {
        next.method = "GET";
        next.headers.remove("Content-Type");
        next.headers.remove("Content-Length");
    }
    t.follow = delegate_.willPerformRedirection(*t.task, response, std::move(next));
}

std::size_t TransferWorker::onBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    std::size_t n = size * count;
    if (t.follow) return n;  // the body of a redirect being followed is of no use
    if (t.task->kind() == TransferKind::upload) {
        t.received += std::int64_t(n);
        if (t.received > t.worker->configuration_.maximumResponseBytesInMemory) {
            t.responseTooLong = true;
            return 0;
        }
        t.worker->delegate_.didReceiveData(*t.task, std::string_view(data, n));
        return n;
    }
    for (std::size_t done = 0; done < n;) {
        ssize_t w = ::write(t.fileFd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            t.failedWrite = true;
            t.writeErrno = errno;
            return 0;
        }
        done += std::size_t(w);
    }
    t.written += std::int64_t(n);
    t.worker->delegate_.didWriteData(*t.task, std::int64_t(n), t.written, t.expected);
    return n;
}

std::size_t TransferWorker::onReadBody(char* buffer, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    for (;;) {
        ssize_t r = ::read(t.bodyFd, buffer, size * count);
        if (r >= 0) return std::size_t(r);
        if (errno != EINTR) return CURL_READFUNC_ABORT;
    }
}

int TransferWorker::onSeekBody(void* transfer, curl_off_t offset, int origin) {
    auto& t = *static_cast<Transfer*>(transfer);
    return ::lseek(t.bodyFd, offset, origin) < 0 ? CURL_SEEKFUNC_FAIL : CURL_SEEKFUNC_OK;
}

int TransferWorker::onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto& t = *static_cast<Transfer*>(transfer);
    if (t.sendsBody && sent > t.lastSent) {
        auto delta = std::int64_t(sent) - t.lastSent;
        t.lastSent = sent;
        t.worker->delegate_.didSendBodyData(*t.task, delta, t.lastSent, t.bodySize);
    }
    return 0;
}

void TransferWorker::handleDone(CURL* easy, CURLcode code) {
    Transfer* found = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &found);
    if (!found) return;
    Transfer& t = *found;
    if (t.tooManyRedirects) {
        complete(t, NetworkError(NetworkError::httpTooManyRedirects,
                                 "more than " + std::to_string(configuration_.maximumRedirects) + " redirects"));
    } else if (t.responseTooLong) {
        complete(t, NetworkError(NetworkError::dataLengthExceedsMaximum,
                                 "the answer is longer than " +
                                     std::to_string(configuration_.maximumResponseBytesInMemory) + " bytes"));
    } else if (t.failedWrite) {
        complete(t, NetworkError(NetworkError::cannotWriteToFile,
                                 "cannot write the download to " + t.file.string() + ": " + std::strerror(t.writeErrno)));
    } else if (code != CURLE_OK) {
        complete(t, networkErrorFromCurl(code, t.errorBuffer));
    } else if (t.follow) {
        t.request = std::move(*t.follow);
        t.redirects += 1;
        if (t.request.method == "GET" || t.request.method == "HEAD") t.sendsBody = false;
        curl_multi_remove_handle(multi_, easy);
        configure(t);
        curl_multi_add_handle(multi_, easy);
    } else if (t.task->kind() == TransferKind::download) {
        finishDownload(t);
    } else {
        complete(t, std::nullopt);
    }
}

void TransferWorker::finishDownload(Transfer& t) {
    ::close(t.fileFd);
    t.fileFd = -1;
    delegate_.didFinishDownloading(*t.task, t.file);
    complete(t, std::nullopt);
}

void TransferWorker::release(Transfer& t) {
    if (t.easy) {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headerList) curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    if (t.fileFd >= 0) ::close(t.fileFd);
    if (t.bodyFd >= 0) ::close(t.bodyFd);
    t.fileFd = t.bodyFd = -1;
    // A download file the delegate did not take (or a failed one) goes away with the transfer.
    if (!t.file.empty()) {
        std::error_code ignored;
        fs::remove(t.file, ignored);
    }
}

void TransferWorker::complete(Transfer& t, const std::optional<NetworkError>& error) {
    auto task = t.task;
    release(t);
    transfers_.erase(task->taskIdentifier());
    forget(task);
    delegate_.didComplete(*task, error);
}

void TransferWorker::completeUnstarted(const std::shared_ptr<TransferTask>& task, const NetworkError& error) {
    forget(task);
    delegate_.didComplete(*task, error);
}

void TransferWorker::forget(const std::shared_ptr<TransferTask>& task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.erase(task->taskIdentifier());
    }
    task->moveState(TransferTask::State::running, TransferTask::State::completed);
    task->moveState(TransferTask::State::suspended, TransferTask::State::completed);
}

void TransferWorker::cancel(const std::shared_ptr<TransferTask>& task) {
    if (task->state() == TransferTask::State::completed) return;
    NetworkError cancelled(NetworkError::cancelled, "cancelled");
    auto it = transfers_.find(task->taskIdentifier());
    if (it != transfers_.end()) complete(*it->second, cancelled);
    else completeUnstarted(task, cancelled);
}

}  // namespace detail

void TransferTask::resume() {
    if (!moveState(State::suspended, State::running)) return;
    if (auto worker = worker_.lock()) worker->post(true, shared_from_this());
}

void TransferTask::cancel() {
    if (state() == State::completed) return;
    if (auto worker = worker_.lock()) worker->post(false, shared_from_this());
}

// ---- TransferSession ----

TransferSession::TransferSession(TransferConfiguration configuration, TransferDelegate& delegate)
    : worker_(std::make_shared<detail::TransferWorker>(std::move(configuration), delegate)) {
    worker_->start();
}

TransferSession::~TransferSession() { invalidate(); }

void TransferSession::invalidate() { worker_->stop(); }

const TransferConfiguration& TransferSession::configuration() const { return worker_->configuration(); }

std::shared_ptr<TransferTask> TransferSession::downloadTask(HTTPRequest request) {
    return worker_->makeTask(TransferKind::download, std::move(request), {});
}

std::shared_ptr<TransferTask> TransferSession::uploadTask(HTTPRequest request, fs::path bodyFile) {
    return worker_->makeTask(TransferKind::upload, std::move(request), std::move(bodyFile));
}

std::vector<std::shared_ptr<TransferTask>> TransferSession::allTasks() const { return worker_->allTasks(); }

}  // namespace quillar::platform

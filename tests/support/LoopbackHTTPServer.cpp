#include "tests/support/LoopbackHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <stdexcept>

namespace quillar::test {

namespace {

constexpr std::size_t maxHeaderBytes = 64 * 1024;
constexpr std::size_t maxBodyBytes = 64 * 1024 * 1024;

bool sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 412: return "Precondition Failed";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Reads one request (head and a Content-Length body); none when the peer sent no complete request.
std::optional<LoopbackHTTPServer::Request> readRequest(int fd) {
    std::string data;
    std::size_t headEnd = std::string::npos;
    char buffer[16384];
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > maxHeaderBytes) return std::nullopt;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        data.append(buffer, std::size_t(n));
    }
    LoopbackHTTPServer::Request request;
    std::size_t lineEnd = data.find("\r\n");
    std::string first = data.substr(0, lineEnd);
    auto a = first.find(' ');
    auto b = first.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos) return std::nullopt;
    request.method = first.substr(0, a);
    request.target = first.substr(a + 1, b - a - 1);
    for (std::size_t pos = lineEnd + 2; pos < headEnd;) {
        std::size_t end = data.find("\r\n", pos);
        std::string line = data.substr(pos, end - pos);
        pos = end + 2;
        auto colon = line.find(':');
        if (colon != std::string::npos) request.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    std::size_t length = 0;
    if (auto value = request.header("Content-Length")) length = std::stoul(*value);
    if (length > maxBodyBytes) return std::nullopt;
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        request.body.append(buffer, std::size_t(n));
    }
    return request;
}

}  // namespace

std::optional<std::string> LoopbackHTTPServer::Request::header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (::strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    }
    return std::nullopt;
}

LoopbackHTTPServer::LoopbackHTTPServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("cannot make a socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHTTPServer::~LoopbackHTTPServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptor_.join();
    ::close(listenFd_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& c : connections) c.join();
}

void LoopbackHTTPServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void LoopbackHTTPServer::handleOthers(Handler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

std::string LoopbackHTTPServer::url(const std::string& pathAndQuery, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port_) + pathAndQuery;
}

std::vector<LoopbackHTTPServer::Request> LoopbackHTTPServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

struct LoopbackHTTPServer::HeldAnswer::State {
    Response response;
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
};

LoopbackHTTPServer::HeldAnswer::HeldAnswer(Response response) : state_(std::make_shared<State>()) {
    state_->response = std::move(response);
}

LoopbackHTTPServer::Handler LoopbackHTTPServer::HeldAnswer::handler() const {
    return [state = state_](const Request&) {
        std::unique_lock lock(state->mutex);
        state->arrived = true;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->released; });
        return state->response;
    };
}

bool LoopbackHTTPServer::HeldAnswer::waitForArrival(std::chrono::seconds bound) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, bound, [&] { return state_->arrived; });
}

void LoopbackHTTPServer::HeldAnswer::release() {
    std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

LoopbackHTTPServer::Response LoopbackHTTPServer::echoHeaders(const Request& request) {
    Response response;
    for (const auto& [name, value] : request.headers) response.body += name + ": " + value + "\n";
    return response;
}

LoopbackHTTPServer::Response LoopbackHTTPServer::redirect(int status, const std::string& location) {
    Response response;
    response.status = status;
    response.headers.emplace_back("Location", location);
    response.body = "moved";
    return response;
}

void LoopbackHTTPServer::acceptLoop() {
    for (;;) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            return;
        }
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHTTPServer::serve(int fd) {
    auto request = readRequest(fd);
    if (!request) {
        ::close(fd);
        return;
    }
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(*request);
        auto it = handlers_.find(request->path());
        if (it != handlers_.end()) handler = it->second;
        else handler = fallback_;
    }
    Response response;
    if (handler) response = handler(*request);
    else response.status = 404;
    if (response.dropConnection) {
        ::close(fd);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    if (!response.sizeUnknown) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (sendAll(fd, head)) sendAll(fd, response.body);
    ::shutdown(fd, SHUT_WR);
    // Drain what the client still sends so the close does not reset the connection under it.
    char buffer[4096];
    while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(fd);
}

}  // namespace quillar::test

#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for tests of network code. Each connection carries one
// request and is closed after the answer. Handlers run on the connection's own thread, so a handler may block until
// the test lets it go (it must, before the server is destroyed).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quillar::test {

class LoopbackHTTPServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The first header of that name (letter case ignored).
        std::optional<std::string> header(const std::string& name) const;
        std::string path() const { return target.substr(0, target.find('?')); }
    };
    struct Response {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Sends no Content-Length: the body ends when the connection closes.
        bool sizeUnknown = false;
        // Closes the connection without answering.
        bool dropConnection = false;
    };
    using Handler = std::function<Response(const Request&)>;

    LoopbackHTTPServer();
    ~LoopbackHTTPServer();
    LoopbackHTTPServer(const LoopbackHTTPServer&) = delete;
    LoopbackHTTPServer& operator=(const LoopbackHTTPServer&) = delete;

    // Answers requests for `path` (the target without its query); other paths get 404.
    void handle(const std::string& path, Handler handler);
    // Answers requests for paths without a handler of their own (instead of 404).
    void handleOthers(Handler handler);
    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" + pathAndQuery; `host` replaces 127.0.0.1 (e.g. "localhost").
    std::string url(const std::string& pathAndQuery = "/", const std::string& host = "127.0.0.1") const;
    // Every request received so far, in arrival order.
    std::vector<Request> requests() const;

    // An answer held back until the test releases it, so the test can act while a request is in flight. Released
    // when destroyed, so no handler thread outlives the test.
    class HeldAnswer {
    public:
        explicit HeldAnswer(Response response);
        ~HeldAnswer() { release(); }
        // The handler to install; it may be copied.
        Handler handler() const;
        // True once a request has reached the handler (false if none did within the bound).
        bool waitForArrival(std::chrono::seconds bound = std::chrono::seconds(30)) const;
        void release();

    private:
        struct State;
        std::shared_ptr<State> state_;
    };

    // Answers that echo the request's headers as "name: value" lines in the body.
    static Response echoHeaders(const Request& request);
    static Response redirect(int status, const std::string& location);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    Handler fallback_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
    bool stopping_ = false;
};

}  // namespace quillar::test

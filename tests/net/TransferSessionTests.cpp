// The transfer engine against a loopback server: bodies into files, uploads from files, manual redirects with their
// cap, time-outs, cancellation and the task list.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "Platform/files/AtomicFile.h"
#include "Platform/net/TransferSession.h"
#include "tests/support/LoopbackHTTPServer.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar::platform;
using quillar::test::IsolatedAppFolders;
using quillar::test::LoopbackHTTPServer;

namespace {

constexpr auto generous = std::chrono::seconds(30);

struct Recorder : TransferDelegate {
    std::promise<std::optional<NetworkError>> completed;
    std::string fileBytes;
    std::string body;
    std::vector<std::string> redirectsSeen;
    bool followRedirects = true;

    std::optional<HTTPRequest> willPerformRedirection(TransferTask&, const HTTPResponse&, HTTPRequest next) override {
        redirectsSeen.push_back(next.url);
        if (!followRedirects) return std::nullopt;
        return next;
    }
    void didReceiveData(TransferTask&, std::string_view bytes) override { body += bytes; }
    void didFinishDownloading(TransferTask&, const std::filesystem::path& file) override { fileBytes = readFile(file); }
    void didComplete(TransferTask&, const std::optional<NetworkError>& error) override { completed.set_value(error); }

    std::optional<NetworkError> wait() {
        auto future = completed.get_future();
        EXPECT_EQ(future.wait_for(generous), std::future_status::ready);
        return future.get();
    }
};

class TransferSessionTest : public ::testing::Test {
protected:
    IsolatedAppFolders folders;
    LoopbackHTTPServer server;
    Recorder recorder;
    TransferSession session{{"test.transfers"}, recorder};
};

TEST_F(TransferSessionTest, DownloadFollowsRedirectsIntoAFileAndForgetsTheTask) {
    server.handle("/start", [&](auto&) { return LoopbackHTTPServer::redirect(302, "/file"); });
    server.handle("/file", [](auto&) { return LoopbackHTTPServer::Response{200, {}, "the body"}; });
    auto task = session.downloadTask({server.url("/start")});
    EXPECT_EQ(session.allTasks().size(), 1u);
    task->resume();
    EXPECT_FALSE(recorder.wait().has_value());
    EXPECT_EQ(recorder.fileBytes, "the body");
    EXPECT_EQ(task->response()->statusCode, 200);
    EXPECT_EQ(task->response()->url, server.url("/file"));
    EXPECT_TRUE(session.allTasks().empty());
    EXPECT_EQ(task->state(), TransferTask::State::completed);
}

TEST_F(TransferSessionTest, RedirectLoopEndsAfterTheCap) {
    server.handle("/loop", [&](auto&) { return LoopbackHTTPServer::redirect(302, "/loop"); });
    session.downloadTask({server.url("/loop")})->resume();
    auto error = recorder.wait();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), NetworkError::httpTooManyRedirects);
    EXPECT_EQ(recorder.redirectsSeen.size(), 16u);
}

TEST_F(TransferSessionTest, RefusedRedirectEndsWithTheRedirectResponse) {
    recorder.followRedirects = false;
    server.handle("/start", [&](auto&) { return LoopbackHTTPServer::redirect(302, "/file"); });
    auto task = session.downloadTask({server.url("/start")});
    task->resume();
    EXPECT_FALSE(recorder.wait().has_value());
    EXPECT_EQ(task->response()->statusCode, 302);
    EXPECT_EQ(recorder.fileBytes, "moved");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(TransferSessionTest, UploadSendsTheFileWithTheRequestMethodAndCollectsTheAnswer) {
    quillar::test::TemporaryFolder folder;
    writeFileAtomically(folder / "body.bin", "uploaded bytes");
    server.handle("/up", [](const LoopbackHTTPServer::Request& r) {
        return LoopbackHTTPServer::Response{201, {}, r.method + " " + r.body};
    });
    HTTPRequest request{server.url("/up"), "POST"};
    session.uploadTask(request, folder / "body.bin")->resume();
    EXPECT_FALSE(recorder.wait().has_value());
    EXPECT_EQ(recorder.body, "POST uploaded bytes");
}

TEST_F(TransferSessionTest, UploadAnswersLongerThanTheBoundEndTheTask) {
    quillar::test::TemporaryFolder folder;
    writeFileAtomically(folder / "body.bin", "x");
    server.handle("/up", [](auto&) { return LoopbackHTTPServer::Response{200, {}, std::string(2048, 'a')}; });
    Recorder bounded;
    TransferConfiguration configuration{"test.bounded"};
    configuration.maximumResponseBytesInMemory = 1024;
    TransferSession small{configuration, bounded};
    small.uploadTask({server.url("/up"), "PUT"}, folder / "body.bin")->resume();
    auto error = bounded.wait();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), NetworkError::dataLengthExceedsMaximum);
}

TEST_F(TransferSessionTest, FailuresCarryTheirCodes) {
    session.uploadTask({server.url("/up"), "PUT"}, "/nonexistent/body")->resume();
    auto missing = recorder.wait();
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->code(), NetworkError::fileDoesNotExist);

    Recorder second;
    TransferSession other{{"test.other"}, second};
    other.downloadTask({"ftp://127.0.0.1/file"})->resume();
    auto unsupported = second.wait();
    ASSERT_TRUE(unsupported.has_value());
    EXPECT_EQ(unsupported->code(), NetworkError::unsupportedURL);
}

// A listener whose accept queue is full: the kernel drops further connection attempts, so they never complete.
class UnansweredListener {
public:
    UnansweredListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        }
    }
    ~UnansweredListener() {
        for (int filler : fillers_) ::close(filler);
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file"; }

private:
    int listener_ = -1;
    int fillers_[2] = {-1, -1};
    std::uint16_t port_ = 0;
};

// The time-outs are libcurl's own timers, which cannot be driven by a test clock: the test sets them to their
// shortest, one second.
TEST_F(TransferSessionTest, UnansweredConnectionsAndStalledServersEndTimedOut) {
    TransferConfiguration configuration{"test.impatient"};
    configuration.connectTimeoutSeconds = 1;
    configuration.lowSpeedSeconds = 1;

    UnansweredListener unanswered;
    Recorder connecting;
    TransferSession impatient{configuration, connecting};
    impatient.downloadTask({unanswered.url()})->resume();
    auto notConnected = connecting.wait();
    ASSERT_TRUE(notConnected.has_value());
    EXPECT_EQ(notConnected->code(), NetworkError::timedOut) << notConnected->what();

    LoopbackHTTPServer::HeldAnswer held({200, {}, "late"});
    server.handle("/stalled", held.handler());
    Recorder waiting;
    TransferSession stalled{configuration, waiting};
    stalled.downloadTask({server.url("/stalled")})->resume();
    auto error = waiting.wait();
    held.release();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), NetworkError::timedOut) << error->what();
}

TEST_F(TransferSessionTest, CancellingASuspendedTaskCompletesItAsCancelled) {
    auto task = session.downloadTask({server.url("/file")});
    task->cancel();
    auto error = recorder.wait();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), NetworkError::cancelled);
    task->resume();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(session.allTasks().empty());
}

TEST_F(TransferSessionTest, CancellingARunningTaskStopsIt) {
    LoopbackHTTPServer::HeldAnswer held({200, {}, "late"});
    server.handle("/slow", held.handler());
    auto task = session.downloadTask({server.url("/slow")});
    task->resume();
    ASSERT_TRUE(held.waitForArrival());
    task->cancel();
    auto error = recorder.wait();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), NetworkError::cancelled);
}

}  // namespace

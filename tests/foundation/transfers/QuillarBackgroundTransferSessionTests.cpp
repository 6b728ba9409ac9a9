// Background transfers against a loopback server, and the decisions and words of their notifications with a fake
// notification center, a fake application state and recorded telemetry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <future>
#include <set>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/foundation/transfers/QuillarTransferNotification.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/transfers/TransferTelemetry.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "tests/support/LoopbackHTTPServer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

using namespace quillar;
using platform::HTTPRequest;
using platform::NotificationAuthorizationStatus;
using quillar::test::LoopbackHTTPServer;
using Session = QuillarBackgroundTransferSession;
using Failure = Session::TransferFailure;

namespace {

constexpr auto generous = std::chrono::seconds(30);

struct FakeCenter : platform::UserNotificationCenter {
    std::mutex mutex;
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::authorized;
    std::optional<std::string> addFailure;
    std::vector<platform::NotificationRequest> added;
    int permissionRequests = 0;

    NotificationAuthorizationStatus authorizationStatus() override {
        std::lock_guard lock(mutex);
        return status;
    }
    bool requestAuthorization(bool, bool) override {
        std::lock_guard lock(mutex);
        ++permissionRequests;
        return true;
    }
    std::optional<std::string> add(const platform::NotificationRequest& request) override {
        std::lock_guard lock(mutex);
        added.push_back(request);
        return addFailure;
    }
    std::size_t addedCount() {
        std::lock_guard lock(mutex);
        return added.size();
    }
};

struct RecordedTelemetry : TransferTelemetry {
    std::vector<Parameters> finished;
    std::vector<std::string> notified;  // "kind succeeded result"
    std::vector<Parameters> captures;

    void transferFinished(const Parameters& p) override { finished.push_back(p); }
    void transferNotified(const std::string& kind, bool succeeded, const std::string& result) override {
        notified.push_back(kind + (succeeded ? " yes " : " no ") + result);
    }
    void captureWarning(const std::string& message, const Parameters& tags) override {
        EXPECT_EQ(message, "transfer.failed-off-screen");
        captures.push_back(tags);
    }
};

template <typename T>
T await(std::future<T>& future) {
    EXPECT_EQ(future.wait_for(generous), std::future_status::ready);
    return future.get();
}

class TransferSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UserNotificationCenter::setCurrent(center);
        TransferTelemetry::setCurrent(telemetry);
        ApplicationStateSource::install([this] { return state; });
        QuillarTransferNotification::resetPermissionRequestForTesting();
        session = std::make_unique<Session>();
    }
    void TearDown() override {
        settle();
        session.reset();
        // Let the notification queue finish with the fakes before they go.
        QuillarTransferNotification::queue().sync([] {});
        platform::UserNotificationCenter::setCurrent(nullptr);
        TransferTelemetry::setCurrent(nullptr);
        ApplicationStateSource::install(nullptr);
    }
    // Waits until no transfer runs and every notification has been handled.
    void settle() {
        // The handler may run on the transfer thread: it tells the main queue, which the test is running.
        auto idle = std::make_shared<bool>(false);
        session->handleBackgroundEvents(Session::sessionIdentifier,
                                        [idle] { MainQueue::shared().post([idle] { *idle = true; }); });
        session->didFinishEventsForBackgroundSession();
        ASSERT_TRUE(mainQueue->runUntil([&] { return *idle; }));
    }
    std::string lastNote() { return QuillarTransferNotification::lastNote().value().first; }

    quillar::test::IsolatedAppFolders folders;
    quillar::test::InstalledWaitingMainQueue mainQueue;
    std::shared_ptr<FakeCenter> center = std::make_shared<FakeCenter>();
    std::shared_ptr<RecordedTelemetry> telemetry = std::make_shared<RecordedTelemetry>();
    ApplicationState state = ApplicationState::background;
    LoopbackHTTPServer server;
    std::unique_ptr<Session> session;
};

TEST(TransferRules, ProgressFractionIsClampedAndNeedsAKnownSize) {
    EXPECT_EQ(Session::progressFraction(10, -1), std::nullopt);
    EXPECT_EQ(Session::progressFraction(10, 0), std::nullopt);
    EXPECT_EQ(Session::progressFraction(0, 100), 0.0);
    EXPECT_EQ(Session::progressFraction(4, 1000), 0.004);
    EXPECT_EQ(Session::progressFraction(150, 100), 1.0);
}

TEST(TransferRules, RedirectsKeepCredentialsOnlyOnTheSameOrigin) {
    struct Case {
        std::string original, target, description;
        bool keeps;
    } cases[] = {
        {"https://api.zozudu.org/a", "https://API.Zozudu.org:443/b", "", true},
        {"http://files.example.org/a", "http://files.example.org:80/b", "", true},
        {"https://api.zozudu.org/a", "http://api.zozudu.org/b", "", false},
        {"https://api.zozudu.org/a", "https://cdn.zozudu.org/b", "", false},
        {"https://api.zozudu.org/a", "https://api.zozudu.org:8443/b", "", false},
        {"", "https://api.zozudu.org/b", "", false},
    };
    for (const auto& c : cases) {
        HTTPRequest next(c.target);
        next.headers.set("Authorization", "Bearer k");
        next.headers.set("Zozudu-API-Version", "3");
        next.headers.set("Accept", "*/*");
        auto followed = Session::redirectedRequest(c.original, c.description, next);
        ASSERT_TRUE(followed) << c.target;
        EXPECT_EQ(followed->headers.value("Authorization").has_value(), c.keeps) << c.original << " -> " << c.target;
        EXPECT_EQ(followed->headers.value("Zozudu-API-Version").has_value(), c.keeps) << c.target;
        EXPECT_EQ(followed->headers.value("Accept"), "*/*");
    }
    EXPECT_FALSE(Session::redirectedRequest("https://a.org/", Session::noRedirectsMarker, HTTPRequest("https://a.org/b")));
}

TEST_F(TransferSessionTest, DownloadReportsProgressOncePerWholePercentIntoAPrivateFile) {
    std::string payload(300000, 'x');
    server.handle("/paper", [&](auto&) { return LoopbackHTTPServer::Response{200, {}, payload}; });
    std::vector<double> fractions;
    auto future = session->download(HTTPRequest(server.url("/paper")), "", [&](double f) { fractions.push_back(f); },
                                     false);
    auto download = await(future);
    mainQueue->runPending();

    auto file = download.fileOfSuccessfulResponse();
    EXPECT_EQ(platform::readFile(file), payload);
    EXPECT_EQ(file.parent_path(), platform::AppFolders::privateTemporary());
    EXPECT_EQ(file.filename().string().rfind("lexomir-dl-", 0), 0u);
    EXPECT_EQ(file.extension(), ".pdf");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);
    std::set<int> percents;
    for (double f : fractions) EXPECT_TRUE(percents.insert(int(std::floor(f * 100))).second) << f;
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
}

TEST_F(TransferSessionTest, UnknownSizeGivesNoProgress) {
    server.handle("/stream", [](auto&) {
        LoopbackHTTPServer::Response r{200, {}, std::string(100000, 'y')};
        r.sizeUnknown = true;
        return r;
    });
    int calls = 0;
    auto future = session->download(HTTPRequest(server.url("/stream")), "", [&](double) { ++calls; }, false);
    auto download = await(future);
    mainQueue->runPending();
    EXPECT_EQ(platform::readFile(download.fileOfSuccessfulResponse()).size(), 100000u);
    EXPECT_EQ(calls, 0);
}

TEST_F(TransferSessionTest, NoRedirectDownloadReturnsTheRedirectItself) {
    server.handle("/moved", [&](auto&) { return LoopbackHTTPServer::redirect(302, "/elsewhere"); });
    auto future = session->download(HTTPRequest(server.url("/moved")), "", nullptr, true);
    auto download = await(future);
    EXPECT_EQ(download.response().statusCode, 302);
    EXPECT_EQ(download.response().headers.value("Location"), "/elsewhere");
    auto file = download.fileWhateverTheStatus();
    EXPECT_EQ(platform::readFile(file), "moved");
    try {
        (void)download.fileOfSuccessfulResponse();
        FAIL() << "a 302 is not a successful answer";
    } catch (const ZozuduAPIError& e) {
        EXPECT_EQ(e.statusCode(), 302);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_TRUE(mainQueue->runUntil([&] { return !telemetry->finished.empty(); }));
    EXPECT_EQ(telemetry->finished[0].at("outcome"), "http_3xx");
    EXPECT_EQ(telemetry->finished[0].at("process"), "running");
    EXPECT_EQ(telemetry->finished[0].at("state"), "background");
}

TEST_F(TransferSessionTest, FollowedRedirectsKeepCredentialsOnlyOnTheSameOrigin) {
    server.handle("/echo", LoopbackHTTPServer::echoHeaders);
    server.handle("/same", [&](auto&) { return LoopbackHTTPServer::redirect(302, server.url("/echo", "LOCALHOST")); });
    server.handle("/other", [&](auto&) { return LoopbackHTTPServer::redirect(307, server.url("/echo")); });
    struct Case {
        std::string path;
        bool keeps;
    } cases[] = {{"/same", true}, {"/other", false}};
    for (const auto& c : cases) {
        HTTPRequest request(server.url(c.path, "localhost"));
        request.headers.set("Authorization", "Bearer secret");
        request.headers.set("Zozudu-API-Version", "3");
        auto future = session->download(request, "", nullptr, false);
        auto echoed = platform::readFile(await(future).fileOfSuccessfulResponse());
        EXPECT_EQ(echoed.find("Authorization: Bearer secret") != std::string::npos, c.keeps) << c.path << echoed;
        EXPECT_EQ(echoed.find("Zozudu-API-Version: 3") != std::string::npos, c.keeps) << c.path << echoed;
    }
}

TEST_F(TransferSessionTest, RejectedUploadReturnsBodyAndResponseAndNotifiesTheFailure) {
    quillar::test::TemporaryFolder folder;
    std::string pdf = "%PDF-1.7 " + std::string(200000, 'p');
    platform::writeFileAtomically(folder / "attachment.pdf", pdf);
    server.handle("/upload", [](auto&) { return LoopbackHTTPServer::Response{412, {}, "{\"reason\":\"version\"}"}; });
    std::vector<double> fractions;
    auto future = session->upload(HTTPRequest(server.url("/upload"), "POST"), folder / "attachment.pdf", "Paper.pdf",
                                   [&](double f) { fractions.push_back(f); });
    auto upload = await(future);
    mainQueue->runPending();
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);
    EXPECT_EQ(upload.response().statusCode, 412);
    EXPECT_EQ(upload.bodyWhateverTheStatus(), "{\"reason\":\"version\"}");
    EXPECT_THROW((void)upload.bodyOfSuccessfulResponse(), ZozuduAPIError);
    EXPECT_EQ(server.requests().at(0).body, pdf);

    ASSERT_TRUE(mainQueue->runUntil([&] { return !telemetry->notified.empty(); }));
    EXPECT_EQ(telemetry->notified[0], "upload no posted");
    ASSERT_EQ(center->addedCount(), 1u);
    EXPECT_EQ(center->added[0].title, L10nCatalog::localizedText("library.transfer.notify.upload.failure_title"));
    EXPECT_EQ(center->added[0].body,
              L10nCatalog::formattedText("library.transfer.notify.failure_body_named", {std::string("Paper.pdf")}));
    EXPECT_EQ(center->added[0].identifier.rfind("lexomir.transfer.", 0), 0u);
    EXPECT_TRUE(telemetry->captures.empty());
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(1).has_value());
}

TEST_F(TransferSessionTest, CancelBeforeResumeGivesTheCancellationErrorAndNoNotification) {
    std::stop_source stop;
    stop.request_stop();
    auto future = session->download(HTTPRequest(server.url("/never")), "Paper.pdf", nullptr, false, stop.get_token());
    EXPECT_THROW(await(future), CancellationError);
    settle();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(center->addedCount(), 0u);
    EXPECT_TRUE(telemetry->notified.empty());
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(1).has_value());
}

TEST_F(TransferSessionTest, CancelDuringTheTransferStopsIt) {
    LoopbackHTTPServer::HeldAnswer held({200, {}, "late"});
    server.handle("/slow", held.handler());
    std::stop_source stop;
    auto future = session->download(HTTPRequest(server.url("/slow")), "Paper.pdf", nullptr, false, stop.get_token());
    ASSERT_TRUE(held.waitForArrival());
    stop.request_stop();
    EXPECT_THROW(await(future), CancellationError);
    held.release();
    settle();
    EXPECT_EQ(center->addedCount(), 0u);
    EXPECT_EQ(telemetry->finished.at(0).at("outcome"), "cancelled");
}

TEST_F(TransferSessionTest, QuittingCancelsTransfersInFlightAndRefusesNewOnes) {
    LoopbackHTTPServer::HeldAnswer held({200, {}, "late"});
    server.handle("/slow", held.handler());
    auto future = session->download(HTTPRequest(server.url("/slow")), "Paper.pdf", nullptr, false);
    ASSERT_TRUE(held.waitForArrival());
    auto folder = platform::AppFolders::privateTemporary();
    EXPECT_FALSE(std::filesystem::is_empty(folder));  // the partial download

    session->invalidateAndCancel();
    EXPECT_THROW(await(future), CancellationError);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(1).has_value());
    auto later = session->download(HTTPRequest(server.url("/slow")), "Later.pdf", nullptr, false);
    EXPECT_THROW(await(later), CancellationError);

    held.release();
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(center->addedCount(), 0u);
    EXPECT_TRUE(telemetry->notified.empty());
    EXPECT_TRUE(telemetry->finished.empty());
}

TEST_F(TransferSessionTest, TransportFailureThrowsAndIsNotifiedAndReported) {
    std::string closedURL;
    {
        LoopbackHTTPServer gone;
        closedURL = gone.url("/paper");
    }
    auto future = session->download(HTTPRequest(closedURL), "", nullptr, false);
    try {
        await(future);
        FAIL() << "nothing listens there";
    } catch (const platform::NetworkError& e) {
        EXPECT_EQ(e.code(), platform::NetworkError::cannotConnectToHost);
    }
    ASSERT_TRUE(mainQueue->runUntil([&] { return !telemetry->notified.empty(); }));
    EXPECT_EQ(telemetry->captures.at(0).at("reason"), "network");
    EXPECT_EQ(telemetry->captures.at(0).at("code"), "-1004");
    EXPECT_EQ(center->added.at(0).body, L10nCatalog::localizedText("library.transfer.notify.download.failure_body"));
    EXPECT_EQ(telemetry->finished.at(0).at("outcome"), "network");
}

TEST_F(TransferSessionTest, NotificationDecisions) {
    struct Case {
        ApplicationState state;
        Session::Kind kind;
        std::optional<Failure> failure;
        std::string label;
        std::string expectedNotified;
        std::size_t expectedAdds;
        std::optional<std::string> capturedStatusOrCode;
        std::string expectedTitleKey;
    } cases[] = {
        {ApplicationState::active, Session::Kind::download, std::nullopt, "", "download yes skipped_foreground", 0, {}, ""},
        {ApplicationState::active, Session::Kind::upload, Failure::server(503), "", "upload no skipped_foreground", 0, {}, ""},
        {ApplicationState::background, Session::Kind::upload, Failure::server(503), "", "upload no posted", 1, "503",
         "library.transfer.notify.upload.failure_title"},
        {ApplicationState::background, Session::Kind::upload, Failure::server(404), "", "upload no posted", 1, {},
         "library.transfer.notify.upload.failure_title"},
        {ApplicationState::inactive, Session::Kind::download, Failure::transport(-1005), "", "download no posted", 1, {},
         "library.transfer.notify.download.failure_title"},
        {ApplicationState::background, Session::Kind::download, std::nullopt, "", "download yes posted", 1, {},
         "library.transfer.notify.download.success_title"},
    };
    for (const auto& c : cases) {
        state = c.state;
        *telemetry = RecordedTelemetry();
        center->added.clear();
        session->postTransferNotification(c.label, c.kind, c.failure);
        ASSERT_TRUE(mainQueue->runUntil([&] { return !telemetry->notified.empty(); }));
        EXPECT_EQ(telemetry->notified.at(0), c.expectedNotified);
        ASSERT_EQ(center->addedCount(), c.expectedAdds) << c.expectedNotified;
        if (c.expectedAdds) {
            EXPECT_EQ(center->added[0].title, L10nCatalog::localizedText(c.expectedTitleKey));
            EXPECT_EQ(lastNote(), "posted");
        } else {
            EXPECT_EQ(lastNote(), "skipped: app was in the foreground");
        }
        ASSERT_EQ(telemetry->captures.size(), c.capturedStatusOrCode ? 1u : 0u) << c.expectedNotified;
        if (c.capturedStatusOrCode) {
            EXPECT_EQ(telemetry->captures[0].at("status"), *c.capturedStatusOrCode);
            EXPECT_EQ(telemetry->captures[0].at("reason"), "http_5xx");
            EXPECT_EQ(telemetry->captures[0].at("state"), "background");
            EXPECT_EQ(telemetry->captures[0].at("kind"), "upload");
        }
    }
}

TEST_F(TransferSessionTest, NotificationBodiesAndRefusals) {
    session->postTransferNotification("Smith 2021.pdf", Session::Kind::download, std::nullopt);
    ASSERT_TRUE(mainQueue->runUntil([&] { return telemetry->notified.size() == 1; }));
    auto named = center->added.at(0).body;
    EXPECT_EQ(named, L10nCatalog::formattedText("library.transfer.notify.success_body_named",
                                                {std::string("Smith 2021.pdf")}));
    EXPECT_NE(named.find("Smith 2021.pdf"), std::string::npos);

    center->status = NotificationAuthorizationStatus::denied;
    session->postTransferNotification("", Session::Kind::download, std::nullopt);
    ASSERT_TRUE(mainQueue->runUntil([&] { return telemetry->notified.size() == 2; }));
    EXPECT_EQ(telemetry->notified[1], "download yes not_authorized");
    EXPECT_EQ(lastNote(), "not posted: authorization is denied");

    center->status = NotificationAuthorizationStatus::authorized;
    center->addFailure = "no notification service";
    session->postTransferNotification("", Session::Kind::upload, std::nullopt);
    ASSERT_TRUE(mainQueue->runUntil([&] { return telemetry->notified.size() == 3; }));
    EXPECT_EQ(telemetry->notified[2], "upload yes add_failed");
    EXPECT_EQ(lastNote(), "add failed: no notification service");
}

TEST_F(TransferSessionTest, BackgroundHandlerWaitsForThePendingNotification) {
    bool otherCalled = false;
    session->handleBackgroundEvents("com.example.other", [&] { otherCalled = true; });
    EXPECT_TRUE(otherCalled);

    state = ApplicationState::background;
    center->status = NotificationAuthorizationStatus::denied;
    bool called = false;
    session->handleBackgroundEvents(Session::sessionIdentifier, [&] { called = true; });
    server.handle("/paper", [](auto&) { return LoopbackHTTPServer::Response{200, {}, "pdf"}; });
    auto future = session->download(HTTPRequest(server.url("/paper")), "", nullptr, false);
    (void)await(future);
    // The transfer is over, but its notification has not been handled yet.
    EXPECT_FALSE(called);
    ASSERT_TRUE(mainQueue->runUntil([&] { return called; }));
    EXPECT_EQ(telemetry->notified.at(0), "download yes not_authorized");
    EXPECT_EQ(telemetry->finished.at(0).at("process"), "woken");
}

TEST_F(TransferSessionTest, PermissionIsAskedOnceAndLabelsSurviveDamage) {
    center->status = NotificationAuthorizationStatus::notDetermined;
    QuillarTransferNotification::requestPermissionIfNeeded();
    QuillarTransferNotification::requestPermissionIfNeeded();
    QuillarTransferNotification::queue().sync([] {});
    EXPECT_EQ(center->permissionRequests, 1);

    platform::Defaults::standard().set(QuillarTransferNotification::labelsKey,
                                       platform::PropertyDictionary{{"7", platform::PropertyValue(3)}});
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(7).has_value());
    QuillarTransferNotification::rememberLabel("A.pdf", 8);
    QuillarTransferNotification::rememberLabel("B.pdf", 9);
    EXPECT_EQ(QuillarTransferNotification::takeLabel(8), "A.pdf");
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(8).has_value());
    EXPECT_EQ(QuillarTransferNotification::takeLabel(9), "B.pdf");
}

TEST_F(TransferSessionTest, StartupRemovesEarlierDownloadsAndLabels) {
    auto folder = platform::AppFolders::privateTemporary();
    for (auto name : {"lexomir-dl-1.pdf", "quillar-transfer-2", "keep.txt"}) platform::writeFileAtomically(folder / name, "x");
    QuillarTransferNotification::rememberLabel("Old.pdf", 1);
    Session::removeStartupLeftovers();
    EXPECT_FALSE(std::filesystem::exists(folder / "lexomir-dl-1.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "quillar-transfer-2"));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
    EXPECT_FALSE(QuillarTransferNotification::takeLabel(1).has_value());
}

}  // namespace

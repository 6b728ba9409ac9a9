// Fetching the update policy from a loopback server: the request it sends, what is kept when the answer is bad,
// stopping a held request, and the https-only rule of the request layer.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/AppUpdateChecker.h"
#include "Quillar/app/AppVersion.h"
#include "Quillar/zozudu/AccountServerBaseURL.h"
#include "tests/support/LoopbackHTTPServer.h"

using namespace quillar;
using quillar::test::LoopbackHTTPServer;

namespace {

const std::string goodBody = R"({"platforms": {"zozudu-macos": {"latestVersion": "9.9"}}})";
const TimePoint firstCheck = TimePoint(std::chrono::seconds(1800000000));

struct PolicyServer {
    LoopbackHTTPServer server;
    platform::Defaults defaults;
    AppUpdateChecker checker{server.url("/api/app-update"), &platform::DataRequest::perform, &defaults, true};

    std::optional<std::string> cachedBody() const {
        auto data = defaults.dataForKey(AppUpdateChecker::bodyKey);
        if (!data) return std::nullopt;
        return std::string(data->bytes.begin(), data->bytes.end());
    }
    void answer(int status, std::string body) {
        server.handle("/api/app-update", [status, body](const LoopbackHTTPServer::Request&) {
            return LoopbackHTTPServer::Response{status, {{"Content-Type", "application/json"}}, body};
        });
    }
};

double seconds(TimePoint t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

}  // namespace

TEST(AppUpdateFetch, SendsBothHeadersRecordsTheCheckFirstAndStoresTheBody) {
    PolicyServer policy;
    std::optional<double> checkedWhenAnswered;
    policy.server.handle("/api/app-update", [&](const LoopbackHTTPServer::Request&) {
        checkedWhenAnswered = policy.defaults.doubleForKey(AppUpdateChecker::checkedAtKey);
        return LoopbackHTTPServer::Response{200, {}, goodBody};
    });
    policy.checker.fetch(firstCheck);

    ASSERT_EQ(policy.server.requests().size(), 1u);
    const auto request = policy.server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("X-Quillar-Client"),
              "zozudu-macos/" + appShortVersion() + " (" + std::to_string(appBuildNumber()) + ")");
    EXPECT_EQ(checkedWhenAnswered, seconds(firstCheck));
    EXPECT_EQ(policy.cachedBody(), goodBody);
    EXPECT_EQ(policy.checker.cachedPolicyDate(), firstCheck);
    EXPECT_EQ(policy.checker.lastCheckDate(), firstCheck);
    EXPECT_EQ(policy.checker.decision("1.0", 1).kind, AppUpdatePolicy::Kind::recommended);
}

TEST(AppUpdateFetch, KeepsTheOldBodyWhenTheAnswerIsRefused) {
    struct Case {
        int status;
        std::string body;
    } cases[] = {
        {500, goodBody},
        {200, "{not json"},
        {200, R"({"policies": {}})"},
        {200, R"({"platforms": {}, "pad": ")" + std::string(AppUpdateChecker::maximumBodyBytes, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        PolicyServer policy;
        policy.answer(200, goodBody);
        policy.checker.fetch(firstCheck);
        policy.answer(c.status, c.body);
        const TimePoint later = firstCheck + std::chrono::hours(7);
        policy.checker.fetch(later);
        EXPECT_EQ(policy.cachedBody(), goodBody) << c.status << " " << c.body.size();
        EXPECT_EQ(policy.checker.cachedPolicyDate(), firstCheck);
        EXPECT_EQ(policy.checker.lastCheckDate(), later);
    }
}

TEST(AppUpdateFetch, ABodyOneByteOverTheCapIsRefused) {
    PolicyServer policy;
    std::string body = R"({"platforms": {}})";
    body.append(AppUpdateChecker::maximumBodyBytes + 1 - body.size(), ' ');
    policy.answer(200, body);
    policy.checker.fetch(firstCheck);
    EXPECT_EQ(policy.cachedBody(), std::nullopt);
    body.pop_back();
    policy.answer(200, body);
    policy.checker.fetch(firstCheck);
    EXPECT_EQ(policy.cachedBody(), body);
}

TEST(AppUpdateFetch, AHeldAnswerStoppedByTheTokenKeepsTheCache) {
    PolicyServer policy;
    policy.answer(200, goodBody);
    policy.checker.fetch(firstCheck);
    LoopbackHTTPServer::HeldAnswer held({200, {}, R"({"platforms": {"zozudu-macos": {"minimumVersion": "50"}}})"});
    policy.server.handle("/api/app-update", held.handler());

    std::stop_source stop;
    auto fetching = std::async(std::launch::async, [&] { policy.checker.fetch(firstCheck + std::chrono::hours(8), stop.get_token()); });
    ASSERT_TRUE(held.waitForArrival());
    stop.request_stop();
    fetching.get();  // returns without the answer
    held.release();
    EXPECT_EQ(policy.cachedBody(), goodBody);
}

TEST(AppUpdateFetch, RefreshesWhenDueOrWhenTheClockWentBack) {
    PolicyServer policy;
    policy.answer(200, goodBody);
    struct Step {
        std::chrono::seconds offset;
        std::size_t requestsAfter;
    } steps[] = {
        {std::chrono::seconds(0), 1},        // never checked
        {std::chrono::seconds(21599), 1},    // not yet six hours
        {std::chrono::seconds(21600), 2},    // six hours after the first check
        {std::chrono::seconds(100), 3},      // before the last check: the clock was set back
    };
    for (const auto& step : steps) {
        policy.checker.refreshIfDue(firstCheck + step.offset);
        EXPECT_EQ(policy.server.requests().size(), step.requestsAfter) << step.offset.count();
    }
    policy.defaults.setString(AppUpdateChecker::checkedAtKey, "yesterday");
    EXPECT_EQ(policy.checker.lastCheckDate(), std::nullopt);
    policy.checker.refreshIfDue(firstCheck);
    EXPECT_EQ(policy.server.requests().size(), 4u);
}

TEST(DataRequest, SendsOnlyToHttpsAndFollowsNoRedirectElsewhere) {
    LoopbackHTTPServer server;
    server.handle("/start", [&](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(302, server.url("/next"));
    });
    server.handle("/next", [](const LoopbackHTTPServer::Request&) { return LoopbackHTTPServer::Response{200, {}, "ok"}; });
    server.handle("/away", [&](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(302, server.url("/next", "localhost"));
    });
    server.handle("/file", [](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(302, "file:///etc/passwd");
    });
    platform::DataRequestOptions strict;
    platform::DataRequestOptions loopback;
    loopback.allowsLoopbackHTTP = true;

    auto errorCode = [](const std::string& url, const platform::DataRequestOptions& options) {
        try {
            platform::DataRequest::perform(platform::HTTPRequest(url), options);
            return 0;
        } catch (const platform::NetworkError& error) {
            return error.code();
        }
    };
    EXPECT_EQ(errorCode(server.url("/next"), strict), platform::NetworkError::unsupportedURL);
    EXPECT_EQ(platform::DataRequest::perform(platform::HTTPRequest(server.url("/start")), loopback).body, "ok");
    EXPECT_EQ(errorCode(server.url("/away"), loopback), platform::NetworkError::unsupportedURL);
    EXPECT_EQ(errorCode(server.url("/file"), loopback), platform::NetworkError::unsupportedURL);
    EXPECT_EQ(server.requests().size(), 4u);  // start, next, away, file: no request to a refused target
    for (const char* url : {"ftp://quillar.app/x", "file:///etc/passwd", "javascript:x", "mailto:a@quillar.app"}) {
        EXPECT_FALSE(platform::DataRequest::isAllowedURL(url, loopback)) << url;
    }
    EXPECT_TRUE(platform::DataRequest::isAllowedURL("https://quillar.app/api/app-update", strict));
}

TEST(AccountServerBaseURL, AcceptsOnlyAnHttpsAddress) {
    struct Case {
        const char* configured;
        std::optional<std::string> expected;
    } cases[] = {
        {" https://staging.quillar.app \n", "https://staging.quillar.app/"},
        {"https://quillar.app/base/", "https://quillar.app/base/"},
        {"http://quillar.app/", std::nullopt},
        {"file:///etc/", std::nullopt},
        {"$(QUILLAR_BASE_URL)", std::nullopt},
        {"", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(configuredAccountServerBaseURL(c.configured), c.expected) << c.configured;
    EXPECT_EQ(accountServerBaseURL(), "https://quillar.app/");
    EXPECT_EQ(AppUpdateChecker::defaultEndpoint(), "https://quillar.app/api/app-update");
}

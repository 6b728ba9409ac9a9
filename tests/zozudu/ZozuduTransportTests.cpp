// The Zozudu transport against a loopback Zozudu: paging, conditional reads, counters, decode failures, the retry
// and back-off waits, redirects that leave the API's domain, and failures while the network path is down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/papers/RequestErrorClassification.h"
#include "Quillar/zozudu/annotations/ZozuduAnnotationJSON.h"
#include "Quillar/zozudu/transport/ZozuduTransport.h"
#include "tests/support/FakeZozuduWebAPI.h"

namespace quillar::test {
namespace {

using platform::NetworkPathStatus;
using Code = ZozuduAPIError::Code;

struct ZozuduTransportTest : ::testing::Test {
    FakeZozuduWebAPI api;
    std::vector<double> waits;
    NetworkPathStatus path = NetworkPathStatus::satisfied;

    void SetUp() override { DiagnosticsLog::resetForTesting(); }
    void TearDown() override { DiagnosticsLog::resetForTesting(); }

    static platform::DataRequestOptions options() {
        platform::DataRequestOptions o;
        o.allowsLoopbackHTTP = true;
        o.timeoutSeconds = 10;
        return o;
    }
    std::unique_ptr<ZozuduTransport> makeTransport(std::string base = "") {
        return std::make_unique<ZozuduTransport>(
            base.empty() ? api.baseURL() : base, [this] { return ZozuduAPIKeyLookup::found(api.apiKey); }, options(),
            [this](double seconds, std::stop_token) { waits.push_back(seconds); }, [this] { return path; });
    }
    std::vector<ZozuduAnnotationResponse> listChildren(ZozuduTransport& transport, ZozuduTransport::QueryItems query) {
        return transport.fetchAllPages<ZozuduAnnotationResponse>("/users/7/items/ATT/children", query, std::nullopt,
                                                                 decodeZozuduAnnotationResponses);
    }
    template <class F>
    static ZozuduAPIError thrown(F&& f) {
        try {
            f();
        } catch (const ZozuduAPIError& error) {
            return error;
        }
        ADD_FAILURE() << "nothing was thrown";
        return ZozuduAPIError::notImplemented("nothing thrown");
    }
};

TEST_F(ZozuduTransportTest, ListingPagesByHundredsAfterTheCallersItems) {
    api.addAnnotations("/users/7", "ATT", 250);
    auto transport = makeTransport();
    auto rows = listChildren(*transport, {{"itemType", "annotation"}, {"start", "500"}, {"limit", "25"}});
    EXPECT_EQ(rows.size(), 250u);
    auto gets = api.requests("GET");
    ASSERT_EQ(gets.size(), 3u);
    EXPECT_EQ(gets[0].target, "/users/7/items/ATT/children?itemType=annotation&limit=100&start=0");
    EXPECT_EQ(gets[1].target, "/users/7/items/ATT/children?itemType=annotation&limit=100&start=100");
    EXPECT_EQ(gets[2].target, "/users/7/items/ATT/children?itemType=annotation&limit=100&start=200");
    for (const auto& request : gets) {
        EXPECT_EQ(request.header("Zozudu-API-Version"), "3");
        EXPECT_EQ(request.header("Authorization"), "Bearer secret-key");
        EXPECT_FALSE(request.header("If-Modified-Since-Version"));
    }
}

TEST_F(ZozuduTransportTest, AChangeBetweenPagesRestartsTheListingAndEveryRowComesOnce) {
    api.addAnnotations("/users/7", "ATT", 150);
    api.afterPage = [&](int page) {
        if (page == 0) api.addAnnotation("/users/7", "ATT");  // lands before the rows still to come
    };
    auto transport = makeTransport();
    auto rows = listChildren(*transport, {});
    EXPECT_EQ(rows.size(), 151u);
    std::set<std::string> keys;
    for (const auto& row : rows) keys.insert(row.data.key);
    EXPECT_EQ(keys.size(), 151u);
    EXPECT_EQ(api.requests("GET").size(), 4u);  // two pages, then two again
}

TEST_F(ZozuduTransportTest, ALibraryChangingOnEveryPageEndsIn409) {
    api.addAnnotations("/users/7", "ATT", 150);
    api.afterPage = [&](int) { api.addAnnotation("/users/7", "OTHER"); };
    auto transport = makeTransport();
    auto error = thrown([&] { listChildren(*transport, {}); });
    EXPECT_EQ(error.code(), Code::httpError);
    EXPECT_EQ(error.statusCode(), 409);
    EXPECT_EQ(error.body(), "The library changed during the listing");
    EXPECT_EQ(api.requests("GET").size(), 8u);  // the first listing and three restarts, two pages each
}

TEST_F(ZozuduTransportTest, ConditionalReadsAndNotModified) {
    auto transport = makeTransport();
    api.script("GET", FakeZozuduWebAPI::status(304, "[{\"ignored\":true}]"));
    auto error = thrown([&] {
        transport->fetchVersionedJSONPage<std::vector<ZozuduAnnotationResponse>>(
            "/users/7/items/ATT/children", {}, 42, decodeZozuduAnnotationResponses);
    });
    EXPECT_EQ(error.code(), Code::notModified);
    EXPECT_EQ(api.requests()[0].header("If-Modified-Since-Version"), "42");
}

TEST_F(ZozuduTransportTest, CounterHeadersReadAsDecimalIntegersOnly) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::int64_t>>> cases{
        {"25", 25}, {"+25", 25}, {"-3", -3}, {std::nullopt, std::nullopt}, {"2 5", std::nullopt},
        {" 25", std::nullopt}, {"25 ", std::nullopt}, {"abc", std::nullopt}, {"+-5", std::nullopt},
        {"", std::nullopt}, {"12345678901234567890", std::nullopt}};
    for (const auto& [header, expected] : cases) {
        EXPECT_EQ(ZozuduTransport::integerHeader(header), expected) << header.value_or("(none)");
    }
    // and a single-item read fills both from the answer
    auto key = api.addAnnotation("/users/7", "ATT");
    auto transport = makeTransport();
    auto page = transport->fetchVersionedJSONPage<ZozuduAnnotationResponse>("/users/7/items/" + key, {}, std::nullopt,
                                                                           decodeZozuduAnnotationResponse);
    EXPECT_EQ(page.value.data.key, key);
    EXPECT_EQ(page.libraryVersion, api.libraryVersion());
    EXPECT_FALSE(page.totalResults);
}

TEST_F(ZozuduTransportTest, ABodyThatDoesNotDecodeIsLoggedWithoutItsText) {
    std::string body = R"([{"data":{"annotationText":"my private note")";
    body.resize(120, 'x');
    api.script("GET", FakeZozuduWebAPI::status(200, body));
    auto transport = makeTransport();
    auto error = thrown([&] { listChildren(*transport, {}); });
    EXPECT_EQ(error.code(), Code::decodingError);
    auto lines = DiagnosticsLog::recentLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("decode failed for /users/7/items/ATT/children"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("120 bytes \u00B7 JSON error 101 at byte"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("private"), std::string::npos) << lines[0];
}

TEST_F(ZozuduTransportTest, RateLimitsWaitAndGiveUpAfterFourRetries) {
    auto key = api.addAnnotation("/users/7", "ATT");
    auto transport = makeTransport();
    auto read = [&] {
        transport->fetchVersionedJSONPage<ZozuduAnnotationResponse>("/users/7/items/" + key, {}, std::nullopt,
                                                                    decodeZozuduAnnotationResponse);
    };
    api.script("GET", FakeZozuduWebAPI::status(429, "", {{"Retry-After", "0"}}));
    api.script("GET", FakeZozuduWebAPI::status(429, "", {{"Retry-After", "0"}}));
    read();
    EXPECT_EQ(waits, (std::vector<double>{0.5, 0.5}));

    waits.clear();
    for (int i = 0; i < 5; ++i) api.script("GET", FakeZozuduWebAPI::status(429));
    auto error = thrown(read);
    EXPECT_EQ(error.code(), Code::rateLimited);
    EXPECT_FALSE(error.retryAfter());
    EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16}));
}

TEST_F(ZozuduTransportTest, ServerTroubleRetriesByMethodAndRetryAfter) {
    auto transport = makeTransport();
    auto get = [&] {
        transport->fetchVersionedJSONPage<ZozuduAnnotationResponse>("/users/7/items/NONE", {}, std::nullopt,
                                                                    decodeZozuduAnnotationResponse);
    };
    api.script("GET", FakeZozuduWebAPI::status(503, "busy", {{"Retry-After", "7"}}));
    auto unavailable = thrown(get);
    EXPECT_EQ(unavailable.code(), Code::serviceUnavailable);
    EXPECT_EQ(unavailable.retryAfter(), 7.0);
    EXPECT_TRUE(waits.empty());

    api.script("GET", FakeZozuduWebAPI::status(503, "busy", {{"Retry-After", "3"}}));
    api.script("GET", FakeZozuduWebAPI::status(404));
    EXPECT_EQ(thrown(get).code(), Code::notFound);
    EXPECT_EQ(waits, (std::vector<double>{3}));

    waits.clear();
    for (int i = 0; i < 3; ++i) api.script("GET", FakeZozuduWebAPI::status(500, "oops"));
    auto failed = thrown(get);
    EXPECT_EQ(failed.code(), Code::httpError);
    EXPECT_EQ(failed.statusCode(), 500);
    EXPECT_EQ(failed.body(), "oops");
    EXPECT_EQ(waits, (std::vector<double>{0.8, 2.0}));
    auto lines = DiagnosticsLog::recentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("GET /users/7/items/NONE: HTTP 500, try 2") != std::string::npos;
    }));

    waits.clear();
    api.script("PATCH", FakeZozuduWebAPI::status(500, "oops"));
    EXPECT_EQ(thrown([&] { transport->patchJSON("/users/7/items/K", "{}", 1); }).statusCode(), 500);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(api.requests("PATCH").size(), 1u);
    EXPECT_EQ(api.requests("PATCH")[0].header("If-Unmodified-Since-Version"), "1");
}

TEST_F(ZozuduTransportTest, ARedirectToAForeignHostLosesBothHeaders) {
    auto transport = makeTransport();
    // 127.0.0.1 is the API host; "localhost" stands for any other host.
    api.server.handle("/users/7/items/MOVED", [&](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(307, api.server.url("/echo", "localhost"));
    });
    api.server.handle("/users/7/items/HERE", [&](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(307, api.server.url("/echo"));
    });
    api.server.handle("/echo", LoopbackHTTPServer::echoHeaders);
    auto options = ZozuduTransportTest::options();
    ZozuduTransport loose(api.baseURL(), [this] { return ZozuduAPIKeyLookup::found(api.apiKey); }, [&] {
        auto o = options;
        o.httpsOnly = false;
        return o;
    }());
    auto foreign = loose.perform(loose.authorizedRequest(loose.makeURL("/users/7/items/MOVED")));
    EXPECT_EQ(foreign.body.find("Authorization"), std::string::npos) << foreign.body;
    EXPECT_EQ(foreign.body.find("Zozudu-API-Version"), std::string::npos) << foreign.body;
    auto home = loose.perform(loose.authorizedRequest(loose.makeURL("/users/7/items/HERE")));
    EXPECT_NE(home.body.find("Bearer secret-key"), std::string::npos) << home.body;
    EXPECT_NE(home.body.find("Zozudu-API-Version"), std::string::npos) << home.body;
}

TEST_F(ZozuduTransportTest, AConnectionClosedWithoutAnAnswerIsRetriedForReadsOnly) {
    auto key = api.addAnnotation("/users/7", "ATT");
    auto transport = makeTransport();
    auto dropped = FakeZozuduWebAPI::status(200);
    dropped.dropConnection = true;
    api.script("GET", dropped);
    auto page = transport->fetchVersionedJSONPage<ZozuduAnnotationResponse>("/users/7/items/" + key, {}, std::nullopt,
                                                                           decodeZozuduAnnotationResponse);
    EXPECT_EQ(page.value.data.key, key);
    EXPECT_EQ(waits, (std::vector<double>{0.8}));

    api.script("POST", dropped);
    EXPECT_EQ(thrown([&] { transport->postJSON("/users/7/items", "[]"); }).code(), Code::networkError);
    EXPECT_EQ(api.requests("POST").size(), 1u);
    EXPECT_EQ(waits.size(), 1u);
}

TEST_F(ZozuduTransportTest, ARefusedConnectionIsOfflineOnlyWhileThePathIsDown) {
    int port = 0;
    {
        LoopbackHTTPServer closed;
        port = closed.port();
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    for (auto [status, expected] : {std::pair{NetworkPathStatus::unsatisfied, RequestErrorClass::offline},
                                    std::pair{NetworkPathStatus::satisfied, RequestErrorClass::transient}}) {
        path = status;
        auto transport = makeTransport(base);
        try {
            transport->deleteAt("/users/7/items/K", std::nullopt);
            ADD_FAILURE() << "the request reached something";
        } catch (const ZozuduAPIError& error) {
            EXPECT_EQ(error.code(), Code::networkError);
            EXPECT_EQ(classifyRequestError(std::current_exception()), expected);
        }
    }
    EXPECT_EQ(waits, (std::vector<double>{0.8, 2.0}));  // retried only while the path was there
}

TEST_F(ZozuduTransportTest, AddressesAndKeys) {
    ZozuduTransport transport("https://api.example.org/", [] { return ZozuduAPIKeyLookup::found("k"); });
    EXPECT_EQ(transport.makeURL("items"), "https://api.example.org/items");
    EXPECT_EQ(transport.makeURL("/items", {{"q", "a b&c"}}), "https://api.example.org/items?q=a%20b%26c");
    ZozuduTransport signedOut("https://api.example.org", [] { return ZozuduAPIKeyLookup::missing(); });
    EXPECT_EQ(thrown([&] { signedOut.authorizedRequest("https://api.example.org/x"); }).code(), Code::authRequired);
    ZozuduTransport locked("https://api.example.org", [] { return ZozuduAPIKeyLookup::unavailable(); });
    EXPECT_EQ(thrown([&] { locked.authorizedRequest("https://api.example.org/x"); }).code(), Code::keychainLocked);
}

}  // namespace
}  // namespace quillar::test

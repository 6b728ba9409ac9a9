// Request bodies across redirects and the redirect hook that may edit the next hop.
#include <gtest/gtest.h>

#include "Platform/net/DataRequest.h"
#include "tests/support/LoopbackHTTPServer.h"

namespace quillar::test {
namespace {

using platform::DataRequest;
using platform::DataRequestOptions;
using platform::HTTPRequest;

struct DataRequestRedirectTest : ::testing::Test {
    LoopbackHTTPServer server;
    DataRequestOptions options;
    DataRequestRedirectTest() {
        options.allowsLoopbackHTTP = true;
        options.timeoutSeconds = 10;
        server.handle("/target", [](const LoopbackHTTPServer::Request& request) {
            LoopbackHTTPServer::Response response;
            response.body = request.method + " " + request.body;
            return response;
        });
    }
    HTTPRequest post(const std::string& path) {
        HTTPRequest request(server.url(path), "POST");
        request.headers.set("Content-Type", "application/json");
        request.headers.set("X-Secret", "s");
        request.body = R"({"a":1})";
        return request;
    }
};

TEST_F(DataRequestRedirectTest, TheBodyTravelsOnA307AndIsDroppedWhereTheMethodBecomesGET) {
    for (auto [status, expected] : {std::pair{307, std::string(R"(POST {"a":1})")}, std::pair{308, std::string(R"(POST {"a":1})")},
                                    std::pair{303, std::string("GET ")}, std::pair{302, std::string("GET ")}}) {
        server.handle("/start", [status, this](const LoopbackHTTPServer::Request&) {
            return LoopbackHTTPServer::redirect(status, server.url("/target"));
        });
        EXPECT_EQ(DataRequest::perform(post("/start"), options).body, expected) << status;
    }
}

TEST_F(DataRequestRedirectTest, TheHookSeesTheRedirectAndMayEditTheNextHop) {
    server.handle("/start", [this](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::redirect(307, server.url("/echo"));
    });
    server.handle("/echo", LoopbackHTTPServer::echoHeaders);
    std::vector<int> statuses;
    options.onRedirect = [&](const platform::HTTPResponse& redirect, HTTPRequest& next) {
        statuses.push_back(redirect.statusCode);
        EXPECT_EQ(next.url, server.url("/echo"));
        next.headers.remove("X-Secret");
    };
    auto answer = DataRequest::perform(post("/start"), options);
    EXPECT_EQ(statuses, std::vector<int>{307});
    EXPECT_EQ(answer.body.find("X-Secret"), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find("Content-Type"), std::string::npos) << answer.body;
}

}  // namespace
}  // namespace quillar::test

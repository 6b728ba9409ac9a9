#pragma once
// One HTTP request whose answer body is kept in memory: a total time-out over every redirect, a cap on the body,
// cancellation through a stop token, and redirects followed by our own rule (never by libcurl).
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>

#include "Platform/net/HTTPMessage.h"
#include "Platform/net/NetworkError.h"

namespace quillar::platform {

struct DataRequestOptions {
    double timeoutSeconds = 60;
    // A longer body ends the request with dataLengthExceedsMaximum.
    std::size_t maximumBodyBytes = 1 << 20;
    int maximumRedirects = 5;
    // Only https addresses, the first one and every redirect target (else unsupportedURL).
    bool httpsOnly = true;
    // With httpsOnly, also http to 127.0.0.1 (test servers).
    bool allowsLoopbackHTTP = false;
    // Called before each redirect is followed, with the redirect answer and the next hop already formed (address,
    // method, body); it may edit that hop, e.g. drop headers meant only for the first host.
    std::function<void(const HTTPResponse& redirect, HTTPRequest& next)> onRedirect;
};

struct DataResponse {
    HTTPResponse response;
    std::string body;
};

class DataRequest {
public:
    // Sends the request and waits for the whole answer (any status). Throws NetworkError: cancelled when the token
    // asks to stop, timedOut, dataLengthExceedsMaximum, unsupportedURL, httpTooManyRedirects or a transport code.
    static DataResponse perform(const HTTPRequest& request, const DataRequestOptions& options,
                                std::stop_token stop = {});

    // Whether the options allow sending to this address.
    static bool isAllowedURL(const std::string& url, const DataRequestOptions& options);
};

}  // namespace quillar::platform

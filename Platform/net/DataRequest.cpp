#include "Platform/net/DataRequest.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "Platform/net/CurlErrors.h"
#include "Platform/net/URL.h"

namespace quillar::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one hop collects while libcurl runs.
struct Hop {
    std::size_t maximumBody = 0;
    bool bodyTooLong = false;
    std::string body;
    HTTPHeaderFields headers;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& hop = *static_cast<Hop*>(context);
    const std::size_t bytes = size * count;
    if (hop.body.size() + bytes > hop.maximumBody) {
        hop.bodyTooLong = true;
        return 0;  // ends the transfer with a write error
    }
    hop.body.append(data, bytes);
    return bytes;
}

std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& hop = *static_cast<Hop*>(context);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        hop.headers = {};  // a new response (after an interim 1xx)
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        std::size_t start = value.find_first_not_of(" \t");
        hop.headers.add(line.substr(0, colon), start == std::string::npos ? "" : value.substr(start));
    }
    return size * count;
}

bool isLoopbackHTTP(const URL& url) { return url.scheme() == "http" && url.host() == "127.0.0.1"; }

// One request without following redirects, waiting in libcurl's multi loop so that a stop wakes it at once.
DataResponse performHop(const HTTPRequest& request, std::size_t maximumBody, Clock::time_point deadline,
                        std::stop_token stop) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) throw NetworkError(NetworkError::unknown, "the transfer could not be set up");
    Hop hop;
    hop.maximumBody = maximumBody;
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const auto& [name, value] : request.headers.all()) {
        headers.reset(curl_slist_append(headers.release(), (name + ": " + value).c_str()));
    }
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    if (!request.body.empty()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maximumBody));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &hop);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, readHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (remaining <= 0) throw NetworkError(NetworkError::timedOut, "the request timed out");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
    curl_multi_add_handle(multi.get(), e);

    std::stop_callback wake(stop, [m = multi.get()] { curl_multi_wakeup(m); });
    int running = 1;
    CURLcode result = CURLE_OK;
    while (running) {
        if (stop.stop_requested()) {
            curl_multi_remove_handle(multi.get(), e);
            throw NetworkError(NetworkError::cancelled, "cancelled");
        }
        curl_multi_perform(multi.get(), &running);
        if (!running) break;
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), e);
    if (hop.bodyTooLong || result == CURLE_FILESIZE_EXCEEDED) {
        throw NetworkError(NetworkError::dataLengthExceedsMaximum, "the answer is longer than allowed");
    }
    if (result != CURLE_OK) throw networkErrorFromCurl(result, errorText);

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    DataResponse response;
    response.response.url = request.url;
    response.response.statusCode = static_cast<int>(status);
    response.response.headers = std::move(hop.headers);
    response.body = std::move(hop.body);
    return response;
}

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

bool DataRequest::isAllowedURL(const std::string& text, const DataRequestOptions& options) {
    auto url = URL::parse(text);
    if (!url || !url->scheme() || !url->host() || url->host()->empty()) return false;
    if (url->scheme() == "https") return true;
    if (options.httpsOnly) return options.allowsLoopbackHTTP && isLoopbackHTTP(*url);
    return url->scheme() == "http";
}

DataResponse DataRequest::perform(const HTTPRequest& original, const DataRequestOptions& options,
                                  std::stop_token stop) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(options.timeoutSeconds * 1000));
    HTTPRequest request = original;
    for (int redirects = 0;; ++redirects) {
        if (!isAllowedURL(request.url, options)) {
            throw NetworkError(NetworkError::unsupportedURL, "the address is not allowed for this request");
        }
        DataResponse response = performHop(request, options.maximumBodyBytes, deadline, stop);
        auto location = response.response.headers.value("Location");
        if (!isRedirect(response.response.statusCode) || !location) return response;
        if (redirects >= options.maximumRedirects) {
            throw NetworkError(NetworkError::httpTooManyRedirects, "too many redirects");
        }
        auto current = URL::parse(request.url);
        auto next = current ? current->resolving(*location) : std::nullopt;
        if (!next) throw NetworkError(NetworkError::badServerResponse, "the redirect target is no address");
        request.url = next->string();
        const int status = response.response.statusCode;
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            request.method = "GET";
            request.body.clear();
            request.headers.remove("Content-Type");
        }
        if (options.onRedirect) options.onRedirect(response.response, request);
    }
}

}  // namespace quillar::platform

#pragma once
// The one road to the Zozudu web API: builds request addresses from the API base URL, signs requests with the
// account's key, sends them with retries (ZozuduRetryPolicy), maps failing statuses to ZozuduAPIError and writes a
// "zozudu" diagnostics line for each retry and logged failure. A redirect off the API host's domain loses the key
// and the API version header. Blocking; every call may be cancelled through its stop token. Safe to share between
// threads: it keeps nothing between requests.
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/net/DataRequest.h"
#include "Platform/net/NetworkPathMonitor.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/annotations/ZozuduWriteResponse.h"
#include "Quillar/zozudu/transport/ZozuduAPIKeyLookup.h"
#include "Quillar/zozudu/transport/ZozuduDecodeFailure.h"
#include "Quillar/zozudu/transport/ZozuduRetryPolicy.h"

namespace quillar {

class ZozuduTransport {
public:
    using QueryItems = std::vector<std::pair<std::string, std::string>>;
    using KeySource = std::function<ZozuduAPIKeyLookup()>;
    // Waits that many seconds; throws CancellationError when `stop` asks first.
    using Sleeper = std::function<void(double seconds, std::stop_token stop)>;
    using PathStatus = std::function<platform::NetworkPathStatus()>;

    // One decoded answer with its two counters ("Total-Results", "Last-Modified-Version").
    template <class T>
    struct Page {
        T value;
        std::optional<std::int64_t> totalResults;
        std::optional<std::int64_t> libraryVersion;
    };
    // A decode function: the body's JSON as T; throws ZozuduDecodeFailure.
    template <class T>
    using Decode = T (*)(std::string_view body);

    static constexpr std::int64_t pageSize = 100;
    static constexpr int maximumPageRequests = 10000;
    static constexpr int maximumListingRestarts = 3;

    // `baseURL` as "https://api.example.org"; a missing key source answers missing. Without a sleeper the
    // transport waits on the stop token; without a path status it never blames the network path.
    ZozuduTransport(std::string baseURL, KeySource keys, platform::DataRequestOptions options = {},
                    Sleeper sleeper = {}, PathStatus pathStatus = {});
    // The redirect rule refers to this transport: it stays where it was made.
    ZozuduTransport(const ZozuduTransport&) = delete;
    ZozuduTransport& operator=(const ZozuduTransport&) = delete;

    // Base URL (trimmed of "/" at both ends) + path (a "/" put in front when missing) + the query items, each
    // percent-encoded; no "?" for an empty list. Throws NetworkError badURL when that is no absolute URL.
    std::string makeURL(const std::string& path, const QueryItems& query = {}) const;
    // A GET request for `url` with "Zozudu-API-Version" "3" and "Authorization" "Bearer <key>". Throws
    // ZozuduAPIError authRequired (no key) or keychainLocked (the key store cannot answer).
    platform::HTTPRequest authorizedRequest(const std::string& url) const;
    // Sends with retries; answers a 2xx or 304 answer, throws every other outcome as ZozuduAPIError (a transport
    // failure as networkError; one while the network path is not satisfied as notConnectedToInternet).
    platform::DataResponse perform(const platform::HTTPRequest& request, std::stop_token stop = {}) const;

    // A GET of `path` with the query, conditional on `libraryVersion` when given ("If-Modified-Since-Version"),
    // decoded by `decode`. 304 → notModified; a body that does not decode → one "zozudu" failure line (byte count
    // and the decoder's error, never the body) and decodingError.
    template <class T>
    Page<T> fetchVersionedJSONPage(const std::string& path, const QueryItems& query,
                                   std::optional<std::int64_t> libraryVersion, Decode<T> decode,
                                   std::stop_token stop = {}) const {
        auto raw = fetchVersionedBody(path, query, libraryVersion, stop);
        try {
            return Page<T>{decode(raw.body), raw.totalResults, raw.libraryVersion};
        } catch (const ZozuduDecodeFailure& failure) {
            throw decodeFailed(path, raw.body.size(), failure);
        }
    }

    // Every row of a listing, 100 a page from start 0 (the caller's "start" and "limit" dropped), until a page is
    // empty or the rows reach its total. A page whose library version differs from the first page's means the
    // library changed under the listing: it starts over, at most 3 times, then throws httpError 409.
    template <class Row>
    std::vector<Row> fetchAllPages(const std::string& path, const QueryItems& query,
                                   std::optional<std::int64_t> libraryVersion, Decode<std::vector<Row>> decode,
                                   std::stop_token stop = {}) const {
        const QueryItems base = withoutPaging(query);
        for (int restart = 0;; ++restart) {
            std::vector<Row> rows;
            std::optional<std::int64_t> firstVersion;
            bool changed = false;
            std::int64_t offset = 0;
            for (int request = 0;; ++request) {
                auto page = fetchVersionedJSONPage<std::vector<Row>>(path, pageQuery(base, offset), libraryVersion,
                                                                     decode, stop);
                if (request == 0) {
                    firstVersion = page.libraryVersion;
                } else if (firstVersion && page.libraryVersion && *page.libraryVersion != *firstVersion) {
                    changed = true;
                    break;
                }
                const auto n = static_cast<std::int64_t>(page.value.size());
                for (auto& row : page.value) rows.push_back(std::move(row));
                const std::int64_t total = page.totalResults.value_or(static_cast<std::int64_t>(rows.size()));
                if (n == 0 || offset + n >= total) return rows;
                if (request + 1 >= maximumPageRequests) throw endlessListing();
                offset += n;
            }
            if (changed && restart >= maximumListingRestarts) throw listingChanged(path);
            logListingRestart(path, restart + 2);
        }
    }

    // POST of a JSON body (an array of objects); answers Zozudu's write report (decodingError when it does not
    // decode).
    ZozuduWriteResponse postJSON(const std::string& path, const std::string& jsonBody,
                                 std::stop_token stop = {}) const;
    // PATCH of a JSON body, guarded by "If-Unmodified-Since-Version" when a version is given; a stale version
    // arrives as httpError 412.
    void patchJSON(const std::string& path, const std::string& jsonBody, std::optional<std::int64_t> version,
                   std::stop_token stop = {}) const;
    // DELETE, guarded like patchJSON; the answer's body is dropped.
    void deleteAt(const std::string& path, std::optional<std::int64_t> version, std::stop_token stop = {}) const;

    // The header value as a decimal integer: an optional sign, digits only; none for anything else or overflow.
    static std::optional<std::int64_t> integerHeader(const std::optional<std::string>& value);
    // "Retry-After" as decimal seconds (a fraction allowed, no leading space); none for a date or anything else.
    static std::optional<double> retryAfterSeconds(const std::optional<std::string>& value);
    // One "zozudu" failure line: "HTTP <status> <path>", the body's line feeds as blanks, cut to 200 characters.
    static void logHTTPFailure(int status, const std::string& url, const std::optional<std::string>& body);

    const std::string& baseURL() const { return baseURL_; }

private:
    struct RawPage {
        std::string body;
        std::optional<std::int64_t> totalResults;
        std::optional<std::int64_t> libraryVersion;
    };
    RawPage fetchVersionedBody(const std::string& path, const QueryItems& query,
                               std::optional<std::int64_t> libraryVersion, std::stop_token stop) const;
    static ZozuduAPIError decodeFailed(const std::string& path, std::size_t bytes, const ZozuduDecodeFailure& failure);
    static QueryItems withoutPaging(const QueryItems& query);
    static QueryItems pageQuery(const QueryItems& base, std::int64_t offset);
    static ZozuduAPIError endlessListing();
    static ZozuduAPIError listingChanged(const std::string& path);
    static void logListingRestart(const std::string& path, int listing);

    void sleep(double seconds, std::stop_token stop) const;
    bool isPathSatisfied() const;
    bool isZozuduHost(const std::string& host) const;
    void validate(const platform::DataResponse& response) const;

    std::string baseURL_;
    std::string apiHost_;
    std::string webDomain_;
    KeySource keys_;
    platform::DataRequestOptions options_;
    Sleeper sleeper_;
    PathStatus pathStatus_;
    ZozuduRetryPolicy retry_;
};

}  // namespace quillar

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/zozudu/transport/ZozuduTransport.h"

namespace quillar {

ZozuduTransport::RawPage ZozuduTransport::fetchVersionedBody(const std::string& path, const QueryItems& query,
                                                             std::optional<std::int64_t> libraryVersion,
                                                             std::stop_token stop) const {
    platform::HTTPRequest request = authorizedRequest(makeURL(path, query));
    request.method = "GET";
    if (libraryVersion) request.headers.set("If-Modified-Since-Version", std::to_string(*libraryVersion));
    auto response = perform(request, stop);
    if (response.response.statusCode == 304) throw ZozuduAPIError::notModified();
    return RawPage{std::move(response.body), integerHeader(response.response.headers.value("Total-Results")),
                   integerHeader(response.response.headers.value("Last-Modified-Version"))};
}

ZozuduAPIError ZozuduTransport::decodeFailed(const std::string& path, std::size_t bytes,
                                             const ZozuduDecodeFailure& failure) {
    // The decoder's own message quotes the body, and bodies hold the user's annotation text: only its id and offset
    // go to the diagnostics log.
    DiagnosticsLog::appendFailure("zozudu", "decode failed for " + path,
                                  std::to_string(bytes) + " bytes · " + failure.what());
    return ZozuduAPIError::decodingError(std::make_exception_ptr(failure));
}

ZozuduTransport::QueryItems ZozuduTransport::withoutPaging(const QueryItems& query) {
    QueryItems base;
    for (const auto& item : query) {
        if (item.first != "start" && item.first != "limit") base.push_back(item);
    }
    return base;
}

ZozuduTransport::QueryItems ZozuduTransport::pageQuery(const QueryItems& base, std::int64_t offset) {
    QueryItems query = base;
    query.emplace_back("limit", std::to_string(pageSize));
    query.emplace_back("start", std::to_string(offset));
    return query;
}

ZozuduAPIError ZozuduTransport::endlessListing() {
    return ZozuduAPIError::networkError(std::make_exception_ptr(
        platform::NetworkError(platform::NetworkError::badServerResponse, "the listing never ends")));
}

ZozuduAPIError ZozuduTransport::listingChanged(const std::string& path) {
    DiagnosticsLog::appendFailure("zozudu", "listing gave up for " + path, "the library changed on every try");
    return ZozuduAPIError::httpError(409, std::string("The library changed during the listing"));
}

void ZozuduTransport::logListingRestart(const std::string& path, int listing) {
    DiagnosticsLog::append("zozudu", "GET " + path + ": library changed between pages, listing " +
                                         std::to_string(listing));
}

}  // namespace quillar

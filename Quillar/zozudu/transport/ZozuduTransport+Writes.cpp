#include "Quillar/zozudu/annotations/ZozuduWriteResponse.h"
#include "Quillar/zozudu/transport/ZozuduTransport.h"

namespace quillar {

ZozuduWriteResponse ZozuduTransport::postJSON(const std::string& path, const std::string& jsonBody,
                                              std::stop_token stop) const {
    platform::HTTPRequest request = authorizedRequest(makeURL(path));
    request.method = "POST";
    request.headers.set("Content-Type", "application/json");
    request.body = jsonBody;
    auto response = perform(request, stop);
    try {
        return decodeWriteResponse(response.body);
    } catch (const ZozuduDecodeFailure& failure) {
        throw decodeFailed(path, response.body.size(), failure);
    }
}

void ZozuduTransport::patchJSON(const std::string& path, const std::string& jsonBody,
                                std::optional<std::int64_t> version, std::stop_token stop) const {
    platform::HTTPRequest request = authorizedRequest(makeURL(path));
    request.method = "PATCH";
    request.headers.set("Content-Type", "application/json");
    if (version) request.headers.set("If-Unmodified-Since-Version", std::to_string(*version));
    request.body = jsonBody;
    perform(request, stop);
}

void ZozuduTransport::deleteAt(const std::string& path, std::optional<std::int64_t> version,
                               std::stop_token stop) const {
    platform::HTTPRequest request = authorizedRequest(makeURL(path));
    request.method = "DELETE";
    if (version) request.headers.set("If-Unmodified-Since-Version", std::to_string(*version));
    perform(request, stop);
}

}  // namespace quillar

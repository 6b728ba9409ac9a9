#include "Quillar/sync/webdav/WebDAVExchange.h"

#include <string>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

std::optional<std::string> lowered(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return lowercased(*s);
}

}  // namespace

bool WebDAVExchange::isSameOrigin(const platform::URL& a, const platform::URL& b) {
    return lowered(a.scheme()) == lowered(b.scheme()) && lowered(a.host()) == lowered(b.host()) &&
           effectivePort(a) == effectivePort(b);
}

std::optional<int> WebDAVExchange::effectivePort(const platform::URL& url) {
    if (auto port = url.port()) return port;
    auto scheme = lowered(url.scheme());
    if (scheme == "https") return 443;
    if (scheme == "http") return 80;
    return std::nullopt;
}

}  // namespace quillar

#pragma once
// Rules of a WebDAV exchange that other network code shares.
#include <optional>

#include "Platform/net/URL.h"

namespace quillar {

class WebDAVExchange {
public:
    // True when both URLs name the same origin: equal schemes and hosts (letter case ignored; two absent parts are
    // equal, an absent and a present one are not) and equal effective ports.
    static bool isSameOrigin(const platform::URL& a, const platform::URL& b);
    // The URL's own port, else 443 for "https" and 80 for "http"; none for other schemes.
    static std::optional<int> effectivePort(const platform::URL& url);
};

}  // namespace quillar

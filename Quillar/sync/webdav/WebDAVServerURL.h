#pragma once
// The address of a user's WebDAV server as far as errors and logs need it: the base URL the Zozudu folder lies
// under, its host and the kind of server. Parsing an entered address belongs to the server form.
#include <string>

#include "Quillar/sync/webdav/WebDAVServerKind.h"

namespace quillar {

struct WebDAVServerURL {
    std::string baseURL;  // absolute, ending in "/"
    std::string host;
    WebDAVServerKind kind = WebDAVServerKind::other;

    // The base URL with `relative` appended (e.g. "zozudu/").
    std::string resolvedURL(const std::string& relative) const { return baseURL + relative; }

    bool operator==(const WebDAVServerURL&) const = default;
};

// The text with its %XX escapes decoded; the text unchanged when an escape is malformed or the result is not UTF-8.
std::string percentDecodedForDisplay(const std::string& text);

}  // namespace quillar

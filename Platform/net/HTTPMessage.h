#pragma once
// The request and response values the network layer passes around.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillar::platform {

// Header fields in order; names compare without regard to letter case.
class HTTPHeaderFields {
public:
    std::optional<std::string> value(const std::string& name) const;
    // Replaces every field of that name with one field.
    void set(const std::string& name, const std::string& value);
    void add(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }
    void remove(const std::string& name);
    const std::vector<std::pair<std::string, std::string>>& all() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

struct HTTPRequest {
    HTTPRequest() = default;
    HTTPRequest(std::string url, std::string method = "GET") : url(std::move(url)), method(std::move(method)) {}

    std::string url;
    std::string method = "GET";
    HTTPHeaderFields headers;
    // Sent as is; empty sends none. Kept on a 307/308 hop, dropped where a redirect turns the method into GET.
    std::string body;
};

struct HTTPResponse {
    std::string url;  // the URL that answered (after followed redirects)
    int statusCode = 0;
    HTTPHeaderFields headers;

    bool isSuccess() const { return statusCode >= 200 && statusCode <= 299; }
};

}  // namespace quillar::platform

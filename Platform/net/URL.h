#pragma once
// A parsed URL: the parts the network layer compares and resolves. Parsing is libcurl's URL parser, so what the
// transfer engine accepts and what callers compare agree.
#include <optional>
#include <string>

namespace quillar::platform {

class URL {
public:
    // An absolute URL ("scheme://host[:port]/path?query"), or a relative reference, which has no scheme, host or port.
    // None for text that is neither.
    static std::optional<URL> parse(const std::string& text);

    const std::string& string() const { return text_; }
    // Lower-cased scheme; none for a relative reference.
    const std::optional<std::string>& scheme() const { return scheme_; }
    // The host as written; none when the URL has none.
    const std::optional<std::string>& host() const { return host_; }
    // The port written in the URL; none when it gives none.
    std::optional<int> port() const { return port_; }

    // `reference` (absolute or relative, as in a Location header) resolved against this URL; none when it cannot be.
    std::optional<URL> resolving(const std::string& reference) const;

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    std::string text_;
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    std::optional<int> port_;
};

}  // namespace quillar::platform

#include "Quillar/notes/NotesLink.h"

#include <cctype>
#include <charconv>

namespace quillar {

namespace {

std::string lowercased(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-escapes decoded; a malformed escape stays as written.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

struct URLParts {
    std::string scheme;
    std::string host;
    std::optional<std::string> query;
};

// Scheme, host and query of an absolute URL with an authority ("scheme://host/...?query#fragment").
std::optional<URLParts> split(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    URLParts parts;
    parts.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        std::string_view authority = rest.substr(2, rest.find('/', 2) == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : rest.find('/', 2) - 2);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        if (auto port = authority.rfind(':'); port != std::string_view::npos && authority.find(']') == std::string_view::npos) {
            authority = authority.substr(0, port);
        }
        parts.host = percentDecoded(authority);
    }
    return parts;
}

// A decimal integer with an optional sign and digits only.
std::optional<long long> decimal(const std::string& text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<NotesLink::QueryItems> NotesLink::queryItems(const std::string& url) {
    auto parts = split(url);
    if (!parts || !parts->query) return std::nullopt;
    QueryItems items;
    std::string_view query = *parts->query;
    while (true) {
        auto amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        auto equals = item.find('=');
        if (equals == std::string_view::npos) {
            items.emplace_back(percentDecoded(item), std::string());
        } else {
            items.emplace_back(percentDecoded(item.substr(0, equals)), percentDecoded(item.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return items;
}

std::optional<std::string> NotesLink::queryValue(const std::string& name, const QueryItems& items) {
    for (const auto& [itemName, value] : items) {
        if (itemName != name) continue;
        if (value.empty()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<NoteSource> NotesLink::parse(const std::string& url) {
    auto parts = split(url);
    if (!parts || lowercased(parts->scheme) != "quillar-zozudu" || lowercased(parts->host) != "open") {
        return std::nullopt;
    }
    auto items = queryItems(url);
    if (!items) return std::nullopt;
    auto doc = queryValue("doc", *items);
    if (!doc) return std::nullopt;

    NoteSource source;
    source.documentId = *doc;
    if (auto page = queryValue("page", *items)) {
        if (auto number = decimal(*page); number && *number >= 2) source.page = *number - 1;
    }
    source.fileId = queryValue("file", *items);
    source.groupId = queryValue("group", *items);
    source.remoteAnnotationId = queryValue("ann", *items);
    return source;
}

}  // namespace quillar

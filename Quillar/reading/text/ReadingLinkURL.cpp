#include "Quillar/reading/text/ReadingLinkURL.h"

#include <charconv>

namespace quillar::ReadingLinkURL {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the first query item called `name` of a URL with exactly `scheme`. None when the scheme differs,
// the URL is malformed (no "scheme:", a bad escape), there is no such item, or the item has no "=".
std::optional<std::string> queryValue(std::string_view url, std::string_view scheme, std::string_view name) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || url.substr(0, colon) != scheme) return std::nullopt;
    const auto question = url.find('?', colon);
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view query = url.substr(question + 1);
    if (const auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    // Every item must decode, as a URL with a broken escape anywhere does not parse at all.
    std::optional<std::optional<std::string>> found;
    while (true) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        const auto eq = item.find('=');
        const auto itemName = percentDecoded(item.substr(0, eq));
        if (!itemName) return std::nullopt;
        std::optional<std::string> value;
        if (eq != std::string_view::npos) {
            value = percentDecoded(item.substr(eq + 1));
            if (!value) return std::nullopt;
        }
        if (!found && *itemName == name) found = value;
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return found ? *found : std::nullopt;
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hexValue(text[i + 1]);
        const int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::string figureURL(std::string_view blockID, std::int64_t characterIndex) {
    std::string url = std::string(figureScheme) + "://block?id=" + percentEncoded(blockID);
    if (characterIndex > 0) url += "&at=" + std::to_string(characterIndex);
    return url;
}

std::optional<std::string> figureBlockID(std::string_view url) { return queryValue(url, figureScheme, "id"); }

std::int64_t figureCharacterIndex(std::string_view url) {
    const auto value = queryValue(url, figureScheme, "at");
    if (!value || value->empty()) return 0;
    std::string_view digits = *value;
    if (digits.front() == '+') digits.remove_prefix(1);
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
    return n > 0 ? n : 0;
}

std::string citationURL(std::string_view label) {
    return std::string(citationScheme) + "://marker?label=" + percentEncoded(label);
}

std::optional<std::string> citationLabel(std::string_view url) { return queryValue(url, citationScheme, "label"); }

}  // namespace quillar::ReadingLinkURL

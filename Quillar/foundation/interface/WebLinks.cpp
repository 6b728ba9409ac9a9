#include "Quillar/foundation/interface/WebLinks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

namespace quillar {

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> scheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return lowercased(url.substr(0, colon));
}

// The host of "scheme://[user@]host[:port]/…", lower-cased; none without an authority.
std::optional<std::string> host(const std::string& url) {
    const std::size_t marker = url.find("://");
    if (marker == std::string::npos) return std::nullopt;
    const std::size_t start = marker + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    if (authority.empty()) return std::nullopt;
    return lowercased(authority);
}

}  // namespace

bool isOwnSiteLink(const std::string& url, bool runsOnDesktop) {
    if (runsOnDesktop) return false;
    const std::optional<std::string> s = scheme(url);
    if (!s || (*s != "http" && *s != "https")) return false;
    const std::optional<std::string> h = host(url);
    return h && (*h == productWebDomain || *h == std::string("www.") + productWebDomain);
}

bool isOpenableWebLink(const std::string& url) {
    const std::optional<std::string> s = scheme(url);
    if (!s) return false;
    if (*s == "mailto") return true;
    return (*s == "http" || *s == "https") && host(url).has_value();
}

std::string productSiteBase() { return std::string("https://") + productWebDomain; }

std::optional<std::string> webLanguageCode(const std::string& languageCode) {
    static constexpr std::array<std::string_view, 20> webLanguages{
        "ar", "da", "de", "en", "es", "fr", "hi", "id", "it", "ja",
        "ko", "nb", "nl", "pl", "pt-BR", "ru", "sv", "tr", "zh-Hans", "zh-Hant"};
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : languageCode + "-") {
        if (c == '-' || c == '_') {
            if (!piece.empty()) pieces.push_back(lowercased(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (pieces.empty()) return std::nullopt;
    std::string language = pieces.front();
    const auto qualified = [&](std::initializer_list<std::string_view> names) {
        return std::any_of(pieces.begin() + 1, pieces.end(), [&](const std::string& q) {
            return std::find(names.begin(), names.end(), q) != names.end();
        });
    };
    if (language == "in") language = "id";
    else if (language == "no" || language == "nn") language = "nb";
    else if (language == "pt") language = "pt-BR";
    else if (language == "zh") {
        if (qualified({"hant"})) language = "zh-Hant";
        else if (qualified({"hans"})) language = "zh-Hans";
        else if (qualified({"tw", "hk", "mo"})) language = "zh-Hant";
        else language = "zh-Hans";
    }
    if (std::find(webLanguages.begin(), webLanguages.end(), language) == webLanguages.end()) return std::nullopt;
    return language;
}

std::string legalPrivacyURL(const std::string& languageCode) {
    const auto language = webLanguageCode(languageCode);
    return productSiteBase() + "/legal/privacy" + (language ? "-" + *language : std::string()) + ".html";
}

std::string legalPageURL(const std::string& page, const std::string& languageCode) {
    return productSiteBase() + "/legal/" + page + (webLanguageCode(languageCode) == "ja" ? "-ja" : "") + ".html";
}

namespace {

std::string escapedForMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string styledTextWithLinks(const std::string& markdown) {
    std::string out;
    std::size_t i = 0;
    while (i < markdown.size()) {
        const std::size_t open = markdown.find('[', i);
        const std::size_t close = open == std::string::npos ? open : markdown.find("](", open + 1);
        const std::size_t end = close == std::string::npos ? close : markdown.find(')', close + 2);
        if (end == std::string::npos) break;
        out += escapedForMarkup(markdown.substr(i, open - i));
        const std::string text = markdown.substr(open + 1, close - open - 1);
        const std::string address = markdown.substr(close + 2, end - close - 2);
        if (text.find('[') != std::string::npos) {  // "[a [b](c)": the first bracket is plain text
            out += escapedForMarkup("[");
            i = open + 1;
            continue;
        }
        out += "<a href=\"" + escapedForMarkup(address) + "\">" + escapedForMarkup(text) + "</a>";
        i = end + 1;
    }
    if (i < markdown.size()) out += escapedForMarkup(markdown.substr(i));
    return out;
}

std::string legalLinkedMarkdown(const std::string& markdown, const std::string& languageCode) {
    std::string out;
    std::size_t i = 0;
    while (i < markdown.size()) {
        // "[text](destination)": the text holds no "]" and the destination no ")".
        const std::size_t open = markdown.find('[', i);
        if (open == std::string::npos) break;
        const std::size_t close = markdown.find(']', open + 1);
        if (close == std::string::npos || close + 1 >= markdown.size() || markdown[close + 1] != '(') {
            out.append(markdown, i, open + 1 - i);
            i = open + 1;
            continue;
        }
        const std::size_t end = markdown.find(')', close + 2);
        if (end == std::string::npos) break;
        out.append(markdown, i, open - i);
        const std::string text = markdown.substr(open + 1, close - open - 1);
        const std::string destination = markdown.substr(close + 2, end - close - 2);
        if (destination == "terms") out += "[" + text + "](" + legalPageURL("terms", languageCode) + ")";
        else if (destination == "privacy") out += "[" + text + "](" + legalPrivacyURL(languageCode) + ")";
        else out += text;
        i = end + 1;
    }
    if (i < markdown.size()) out.append(markdown, i, std::string::npos);
    return out;
}

}  // namespace quillar

#pragma once
// Web addresses chosen by the user (help, questions and answers, hints, legal pages, settings links).
#include <optional>
#include <string>

namespace quillar {

// The product's web domain (a configuration value).
inline constexpr char productWebDomain[] = "quillar.app";

// Whether a link belongs to the product's own site: http or https (any letter case) to the domain or its www
// subdomain, and never on a desktop, where every link goes to the default browser.
bool isOwnSiteLink(const std::string& url, bool runsOnDesktop);

// Only web and mail links are handed to the desktop: a file link or another scheme could start a local program.
bool isOpenableWebLink(const std::string& url);

// The product's web site: "https://" and the product's domain.
std::string productSiteBase();
// The site's language for an interface or system language code ("en-US" → "en", "pt-PT" → "pt-BR", "zh-TW" →
// "zh-Hant", "zh" → "zh-Hans"); none for a language the site has no pages in.
std::optional<std::string> webLanguageCode(const std::string& languageCode);
// The privacy notice ("/legal/privacy-<web language>.html", or "/legal/privacy.html" without one) and another
// legal page ("/legal/<page>.html", "-ja" before ".html" for Japanese); "terms" is the terms of use.
std::string legalPrivacyURL(const std::string& languageCode);
std::string legalPageURL(const std::string& page, const std::string& languageCode);
// A Markdown text whose links "[…](terms)" and "[…](privacy)" now point at the legal pages for the language; any
// other link is dropped, leaving its text.
std::string legalLinkedMarkdown(const std::string& markdown, const std::string& languageCode);
// A catalogue text whose only markup is Markdown links "[…](address)", as the styled text of a text view
// ("<a href=…>…</a>", everything else escaped), which draws its links in the view's own link colour.
std::string styledTextWithLinks(const std::string& markdown);

}  // namespace quillar

#pragma once
// Web addresses chosen by the user (help, questions and answers, hints, legal pages, settings links).
#include <string>

namespace quillar {

// The product's web domain (a configuration value).
inline constexpr char productWebDomain[] = "quillar.app";

// Whether a link belongs to the product's own site: http or https (any letter case) to the domain or its www
// subdomain, and never on a desktop, where every link goes to the default browser.
bool isOwnSiteLink(const std::string& url, bool runsOnDesktop);

// Only web and mail links are handed to the desktop: a file link or another scheme could start a local program.
bool isOpenableWebLink(const std::string& url);

}  // namespace quillar

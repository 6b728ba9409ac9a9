#pragma once
// The kinds of WebDAV server the file sync tells apart, for texts, pacing and log labels.
#include <string>

namespace quillar {

enum class WebDAVServerKind { nextcloud, infinicloud, jianguoyun, koofr, fourShared, privateLAN, other };

// "nextcloud", "infinicloud", "jianguoyun", "koofr", "4shared", "private_lan", "other".
std::string logLabel(WebDAVServerKind kind);

}  // namespace quillar

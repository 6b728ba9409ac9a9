#pragma once
// The account server's base address.
#include <optional>
#include <string>

namespace quillar {

// The configured base address (build value QUILLAR_BASE_URL) when it is an https URL, else the product's own
// address "https://quillar.app/". Always ends with "/". Never fails.
std::string accountServerBaseURL();

// The rule behind it, for a given configured text: trimmed of white space; empty, an unexpanded build variable
// ("$(…"), no URL or not https gives none.
std::optional<std::string> configuredAccountServerBaseURL(const std::string& configured);

}  // namespace quillar

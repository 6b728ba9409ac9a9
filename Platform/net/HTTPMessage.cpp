#include "Platform/net/HTTPMessage.h"

#include <strings.h>

#include <algorithm>

namespace quillar::platform {

namespace {

bool sameName(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

std::optional<std::string> HTTPHeaderFields::value(const std::string& name) const {
    for (const auto& [n, v] : fields_) {
        if (sameName(n, name)) return v;
    }
    return std::nullopt;
}

void HTTPHeaderFields::set(const std::string& name, const std::string& value) {
    remove(name);
    fields_.emplace_back(name, value);
}

void HTTPHeaderFields::remove(const std::string& name) {
    std::erase_if(fields_, [&](const auto& field) { return sameName(field.first, name); });
}

}  // namespace quillar::platform

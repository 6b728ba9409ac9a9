#include "Platform/files/SafePathComponent.h"

namespace quillar::platform {

bool isSafePathComponent(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> safePathComponent(std::string_view name) {
    if (!isSafePathComponent(name)) return std::nullopt;
    return std::string(name);
}

}  // namespace quillar::platform

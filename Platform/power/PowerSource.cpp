#include "Platform/power/PowerSource.h"

#include <fstream>
#include <optional>
#include <string>

namespace quillar::platform {

namespace fs = std::filesystem;

namespace {

// The first line of one attribute file, trimmed; none when it cannot be read. Attribute files are tiny: read at
// most a short line.
std::optional<std::string> attribute(const fs::path& supply, const char* name) {
    std::ifstream in(supply / name);
    if (!in) return std::nullopt;
    char buffer[64] = {};
    in.getline(buffer, sizeof buffer);
    std::string value(buffer);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r' || value.back() == '\t')) value.pop_back();
    return value;
}

}  // namespace

PowerSource::PowerSource(fs::path root) : root_(std::move(root)) {}

bool PowerSource::isOnExternalPower() const {
    bool hasSystemBattery = false;
    bool charging = false;
    std::error_code error;
    fs::directory_iterator entries(root_, error);
    if (error) return true;
    for (const auto& entry : entries) {
        const fs::path supply = entry.path();
        auto type = attribute(supply, "type");
        if (!type) continue;
        if (*type == "Battery") {
            // A mouse's or headset's battery says nothing about the machine's power.
            if (attribute(supply, "scope") == std::optional<std::string>("Device")) continue;
            hasSystemBattery = true;
            if (attribute(supply, "status") == std::optional<std::string>("Charging")) charging = true;
        } else if (attribute(supply, "online") == std::optional<std::string>("1")) {
            return true;
        }
    }
    return !hasSystemBattery || charging;
}

}  // namespace quillar::platform

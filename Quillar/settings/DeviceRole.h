#pragma once
// Whether this device keeps the desktop or the mobile reader layout.
#include <string>

namespace quillar {

namespace platform {
class Defaults;
}

enum class DeviceRoleChoice { automatic, mobile, desktop };

class DeviceRole {
public:
    static constexpr const char* key = "lexomir.deviceRole";
    // The stored choice: "auto", "mobile" or "desktop"; anything else (or nothing) is automatic.
    static DeviceRoleChoice current();
    static DeviceRoleChoice current(const platform::Defaults& defaults);
    // Desktop for the desktop choice, mobile for the mobile one; automatic means desktop, since this
    // application runs on desktop computers.
    static bool usesDesktopLayout();
};

// Once per install: give an install that was used before the layout defaults it would have had.
void applyDeviceLayoutDefaults(platform::Defaults& defaults);

}  // namespace quillar

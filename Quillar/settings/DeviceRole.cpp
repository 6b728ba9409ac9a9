#include "Quillar/settings/DeviceRole.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/reader/ReaderToolbarTool.h"

namespace quillar {

DeviceRoleChoice DeviceRole::current() { return current(platform::Defaults::standard()); }

DeviceRoleChoice DeviceRole::current(const platform::Defaults& defaults) {
    auto raw = defaults.object(key);
    if (raw && raw->string()) {
        if (*raw->string() == "mobile") return DeviceRoleChoice::mobile;
        if (*raw->string() == "desktop") return DeviceRoleChoice::desktop;
    }
    return DeviceRoleChoice::automatic;
}

bool DeviceRole::usesDesktopLayout() { return current() != DeviceRoleChoice::mobile; }

void applyDeviceLayoutDefaults(platform::Defaults& defaults) {
    if (defaults.integerForKey("lexomir.layoutDefaultsVersion") > 0) return;
    defaults.setInteger("lexomir.layoutDefaultsVersion", 1);
    bool usedBefore = defaults.boolForKey("lexomir.onboarding.completed") || defaults.contains("whatsNew.lastSeenVersion");
    if (!usedBefore) return;
    if (!defaults.contains("lexomir.readerToolbarOrder")) {
        defaults.setString("lexomir.readerToolbarOrder", defaultReaderToolbarOrderText());
        if (&defaults == &platform::Defaults::standard()) UbiquitousPreferences::mirrorIfListed("lexomir.readerToolbarOrder");
    }
    for (const char* k : {"lexomir.readerThemeColumnVisible", "lexomir.readerManuscriptColumnVisible"})
        if (!defaults.contains(k)) defaults.setBool(k, false);
}

}  // namespace quillar

#include "Quillar/help/AppInfo.h"

#include "BuildInfo.h"

namespace quillar {

namespace {
std::string orDash(const char* value) { return value && *value ? value : "\u2014"; }
}  // namespace

std::string AppInfo::displayName() {
    std::string name = QUILLAR_DISPLAY_NAME;
    return name.empty() ? "Quillar for Zozudu" : name;
}
std::string AppInfo::shortVersion() { return orDash(QUILLAR_SHORT_VERSION); }
std::string AppInfo::buildNumber() { return orDash(QUILLAR_BUILD_NUMBER); }
std::string AppInfo::bundleIdentifier() { return QUILLAR_BUNDLE_IDENTIFIER; }

}  // namespace quillar

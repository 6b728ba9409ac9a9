#pragma once
// The application's name, version and build, as configured by the build.
#include <string>

namespace quillar {

class AppInfo {
public:
    static std::string displayName();
    static std::string shortVersion();
    static std::string buildNumber();
    // The application identifier ("com.quillar.zozudu").
    static std::string bundleIdentifier();
};

}  // namespace quillar

#pragma once
// The crash and performance reporter. Until telemetry is built it is never running and captures nothing.
#include <map>
#include <memory>
#include <string>

namespace quillar {

// What a captured message carries besides its text.
struct CrashReportScope {
    enum class Level { info, warning, error };
    Level level = Level::info;
    std::map<std::string, std::string> tags;
};

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    // Started and not stopped.
    virtual bool isRunning() const = 0;
    virtual void captureMessage(const std::string& message, const CrashReportScope& scope) = 0;

    // Breadcrumbs: a trail of recent events sent with the next report.
    virtual void addBreadcrumb(const std::string& category, const std::string& message,
                               const std::map<std::string, std::string>& data, CrashReportScope::Level level) {
        (void)category, (void)message, (void)data, (void)level;
    }
};

class CrashReporting {
public:
    // Warning level, and a tag "quillar.<key>" for each entry.
    static void applyWarningTags(CrashReportScope& scope, const std::map<std::string, std::string>& tags);
    static bool isRunning();
    // Captures the message with warning tags, only while the reporter is running.
    static void captureWarning(const std::string& message, const std::map<std::string, std::string>& tags);

    // Records an info-level breadcrumb while the reporter runs; otherwise nothing, and nothing is kept for later.
    static void addBreadcrumb(const std::string& category, const std::string& message,
                              const std::map<std::string, std::string>& data = {});

    // Installs a reporter; with none, the inactive one again.
    static void install(std::shared_ptr<CrashReporter> reporter);
};

}  // namespace quillar

#pragma once
// Installs analytics and a crash reporter that record what they are given, for the life of the object.
#include <string>
#include <utility>
#include <vector>

#include "Quillar/telemetry/AnalyticsService.h"
#include "Quillar/telemetry/CrashReporting.h"

namespace quillar::test {

class RecordingAnalyticsService final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

class RecordingCrashReporter final : public CrashReporter {
public:
    struct Breadcrumb {
        std::string category, message;
        std::map<std::string, std::string> data;
        CrashReportScope::Level level;
    };
    bool isRunning() const override { return true; }
    void captureMessage(const std::string&, const CrashReportScope&) override {}
    void addBreadcrumb(const std::string& category, const std::string& message,
                       const std::map<std::string, std::string>& data, CrashReportScope::Level level) override {
        breadcrumbs.push_back({category, message, data, level});
    }
    std::vector<Breadcrumb> breadcrumbs;
};

class RecordingTelemetry {
public:
    RecordingTelemetry()
        : analytics(std::make_shared<RecordingAnalyticsService>()), crashes(std::make_shared<RecordingCrashReporter>()) {
        AnalyticsService::install(analytics);
        CrashReporting::install(crashes);
    }
    ~RecordingTelemetry() {
        AnalyticsService::install(nullptr);
        CrashReporting::install(nullptr);
    }
    std::shared_ptr<RecordingAnalyticsService> analytics;
    std::shared_ptr<RecordingCrashReporter> crashes;
};

}  // namespace quillar::test

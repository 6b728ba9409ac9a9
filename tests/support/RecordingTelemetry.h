#pragma once
// An analytics service and a crash reporter that record what reaches them, installed for the life of the object.
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
        std::lock_guard lock(mutex_);
        events_.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<AnalyticsParameters> events(const std::string& signal) const {
        std::vector<AnalyticsParameters> matching;
        for (const auto& [name, parameters] : events())
            if (name == signal) matching.push_back(parameters);
        return matching;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, AnalyticsParameters>> events_;
};

class RecordingCrashReporter final : public CrashReporter {
public:
    struct Breadcrumb {
        std::string category;
        std::string message;
        std::map<std::string, std::string> data;
        bool operator==(const Breadcrumb&) const = default;
    };

    bool running = true;
    bool isRunning() const override { return running; }
    void captureMessage(const std::string& message, const CrashReportScope& scope) override {
        std::lock_guard lock(mutex_);
        messages_.emplace_back(message, scope);
    }
    void addBreadcrumb(const std::string& category, const std::string& message,
                       const std::map<std::string, std::string>& data, CrashReportScope::Level) override {
        std::lock_guard lock(mutex_);
        breadcrumbs_.push_back({category, message, data});
    }
    std::vector<std::pair<std::string, CrashReportScope>> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<Breadcrumb> breadcrumbs() const {
        std::lock_guard lock(mutex_);
        return breadcrumbs_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, CrashReportScope>> messages_;
    std::vector<Breadcrumb> breadcrumbs_;
};

// Installs both recorders, and the inactive services again at the end.
class InstalledRecordingTelemetry {
public:
    InstalledRecordingTelemetry()
        : analytics(std::make_shared<RecordingAnalyticsService>()), crash(std::make_shared<RecordingCrashReporter>()) {
        AnalyticsService::install(analytics);
        CrashReporting::install(crash);
    }
    ~InstalledRecordingTelemetry() {
        AnalyticsService::install(nullptr);
        CrashReporting::install(nullptr);
    }
    std::shared_ptr<RecordingAnalyticsService> analytics;
    std::shared_ptr<RecordingCrashReporter> crash;
};

}  // namespace quillar::test

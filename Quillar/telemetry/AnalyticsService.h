#pragma once
// The usage-analytics client behind QuillarAnalytics. Until telemetry is built the installed service is one that
// was never started and sends nothing; tests install a recording one.
#include <map>
#include <memory>
#include <string>

namespace quillar {

using AnalyticsParameters = std::map<std::string, std::string>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // True once the analytics client has been started.
    virtual bool isStarted() const = 0;
    // The user's consent: the sharing preference is on, onboarding is completed and the current terms are accepted.
    virtual bool isSendingAllowed() const = 0;
    // The dimensions every event carries.
    virtual AnalyticsParameters sharedDimensions() const = 0;
    virtual void send(const std::string& signal, const AnalyticsParameters& parameters) = 0;
    // An event with a numeric value; a client that keeps no values sends the event without it.
    virtual void send(const std::string& signal, const AnalyticsParameters& parameters, double value) {
        (void)value;
        send(signal, parameters);
    }

    // Installs a service; with none, the inactive one again.
    static void install(std::shared_ptr<AnalyticsService> service);
};

// Never started, never allowed, sends nothing.
class InactiveAnalyticsService final : public AnalyticsService {
public:
    bool isStarted() const override { return false; }
    bool isSendingAllowed() const override { return false; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string&, const AnalyticsParameters&) override {}
};

}  // namespace quillar

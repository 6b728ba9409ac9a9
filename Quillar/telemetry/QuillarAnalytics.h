#pragma once
// Usage events, sent only while analytics has been started and the user's consent holds.
#include <cstdint>
#include <string>

#include "Quillar/telemetry/AnalyticsService.h"

namespace quillar {

class QuillarAnalytics {
public:
    // Names of the settings reported by trackSettingChanged.
    static constexpr const char* appLanguageSetting = "app_language";

    // "Settings.changed" with "key" = the setting's name and "value".
    static void trackSettingChanged(const std::string& setting, const std::string& value);
    static bool isSendingAllowed();
    // Started and allowed: whether events go out at all.
    static bool isEnabled();
    // The parameters with the shared dimensions added where the caller has not set them.
    static AnalyticsParameters addSharedDimensions(const std::string& signal, AnalyticsParameters parameters);
    // "Transfer.finished" with the transfer's parameters.
    static void trackTransferFinished(const AnalyticsParameters& parameters);
    // "Transfer.notified" with "kind", "succeeded" ("yes"/"no") and "result".
    static void trackTransferNotified(const std::string& kind, bool succeeded, const std::string& result);
    // The signal with its numeric value, when enabled.
    static void trackValue(const std::string& signal, const AnalyticsParameters& parameters, double value);

    // "0", "1-5", "6-10", "11-20", "21+" (a negative count counts as 0).
    static std::string smallCountBucket(std::int64_t count);
    // "<0.5s", "0.5-1s", "1-2s", "2-5s", "5-10s", "10s+" for a time in milliseconds.
    static std::string durationBucket(std::int64_t milliseconds);
};

}  // namespace quillar

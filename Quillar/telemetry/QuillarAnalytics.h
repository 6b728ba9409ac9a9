#pragma once
// Usage events, sent only while analytics has been started and the user's consent holds.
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
};

}  // namespace quillar

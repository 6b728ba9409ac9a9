#pragma once
// Usage events, sent only while analytics has been started and the user's consent holds.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Quillar/telemetry/AnalyticsService.h"

namespace quillar {

class QuillarAnalytics {
public:
    // The reason code of failure signals.
    enum class FailureReason { notConfigured, unsigned_, unbound, network, auth, cancelled, rejected, unknown };
    // What a failed sync met, when the error tells.
    enum class SyncFailureStatus {
        offline, timeout, connection, rateLimited, unavailable, server, conflict, refused, decode, locked, partial
    };
    enum class SyncTrigger { open, manual, background, leave, retry, edit };
    enum class SyncScope { annotations, library, ink };

    static std::string rawValue(FailureReason reason);
    static std::string rawValue(SyncFailureStatus status);
    static std::string rawValue(SyncTrigger trigger);
    static std::string rawValue(SyncScope scope);

    static FailureReason syncFailureReason(const std::exception_ptr& error);
    // None means the signal carries no status.
    static std::optional<SyncFailureStatus> syncFailureStatus(const std::exception_ptr& error);
    // Of a transport error of the network layer; an error from elsewhere counts as a connection failure.
    static std::optional<SyncFailureStatus> urlFailureStatus(const std::exception_ptr& error);

    // "Sync.succeeded" with "scope", the four counts as count buckets and "trigger" when given.
    static void trackSyncSucceeded(SyncScope scope, std::optional<SyncTrigger> trigger, std::int64_t pulled,
                                   std::int64_t pushed, std::int64_t conflicts, std::int64_t pending);
    // "Sync.failed" with "reason", "scope", and "trigger" and "status" when given.
    static void trackSyncFailed(FailureReason reason, SyncScope scope, std::optional<SyncTrigger> trigger,
                                std::optional<SyncFailureStatus> status);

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
    // The signal with its parameters and the shared dimensions, when enabled.
    static void trackSignal(const std::string& signal, AnalyticsParameters parameters);
    // The signal with its numeric value, when enabled.
    static void trackValue(const std::string& signal, const AnalyticsParameters& parameters, double value);

    // "Index.maintenance" with "structure", "embedded" and "handwriting_pages" as count buckets and "cut_off" "1"
    // or "0".
    static void trackIndexMaintenance(std::int64_t structures, std::int64_t embedded, std::int64_t handwritingPages,
                                      bool cutOff);

    // "0", "1-5", "6-20", "21-100", "100+" (a negative count counts as 0).
    static std::string countBucket(std::int64_t count);
    // "0", "1-5", "6-10", "11-20", "21+" (a negative count counts as 0).
    static std::string smallCountBucket(std::int64_t count);
    // "<0.5s", "0.5-1s", "1-2s", "2-5s", "5-10s", "10s+" for a time in milliseconds.
    static std::string durationBucket(std::int64_t milliseconds);

    // Update prompts.
    enum class UpdatePromptLevel { recommended, required };
    enum class UpdatePromptAction { update, later, quit, dismissed };
    // "Update.prompted" with "level" and "action".
    static void trackUpdatePrompted(UpdatePromptLevel level, UpdatePromptAction action);

    // App shell signals.
    // "Feature.used" with "feature" and, when given, "via" and "surface".
    static void trackFeatureUsed(const std::string& feature, const std::optional<std::string>& via = std::nullopt,
                                 const std::optional<std::string>& surface = std::nullopt);
    // "Perf.coldStart" with "duration" = the duration bucket; at most once per process, later calls are dropped.
    static void trackColdStart(std::int64_t milliseconds);
    static void resetColdStartForTesting();
};

}  // namespace quillar

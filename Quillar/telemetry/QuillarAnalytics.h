#pragma once
// Usage events, sent only while analytics has been started and the user's consent holds.
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/anchors/AnchorResolutionConfidence.h"
#include "Quillar/telemetry/AnalyticsService.h"

namespace quillar {

class WebDAVError;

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

    // ---- opening library papers and their PDF transfers
    // How a linked file was found.
    enum class LinkedFileVia { relative, learned, suffix, manual };
    // Why opening a paper failed.
    enum class OpenFailureReason { notConfigured, unsigned_, unbound, network, auth, cancelled, unknown, notFound,
                                   unreadable };
    static std::string rawValue(LinkedFileVia via);
    static std::string rawValue(OpenFailureReason reason);
    static FailureReason webDAVFailureReason(const WebDAVError& error);
    // The open reason with the same raw value; rejected, which has none, becomes unknown.
    static OpenFailureReason openReasonFromSyncReason(FailureReason reason);
    // Open errors by their case; any other error through the sync classification.
    static OpenFailureReason openFailureReason(const std::exception_ptr& error);
    // "Download.failed" with "reason" and "bulk" ("1"/"0").
    static void trackDownloadFailed(OpenFailureReason reason, bool bulk);


    // "Index.maintenance" with "structure", "embedded" and "handwriting_pages" as count buckets and "cut_off" "1"
    // or "0".
    static void trackIndexMaintenance(std::int64_t structures, std::int64_t embedded, std::int64_t handwritingPages,
                                      bool cutOff);

    // ---- linked files
    // "LinkedFile.resolved" with "outcome" ("ok", "not_found", "no_base", "unsafe", "no_permission", "unreadable")
    // and "via" when the file was found.
    static void trackLinkedFileResolved(const std::string& outcome, std::optional<LinkedFileVia> via);
    // "LinkedFile.baseChosen" with "provider", the text code of the storage holding the chosen base folder.
    static void trackLinkedFileBaseChosen(const std::string& provider);


    // "0", "1-5", "6-20", "21-100", "100+" (a negative count counts as 0).
    static std::string countBucket(std::int64_t count);

    // ---- structural anchors of annotations
    // "Anchor.resolution" with "total", "exact", "stale", "unresolved" as count buckets and "exact_pct" (exact × 100
    // ÷ total, whole) when total is at least 1.
    static void trackAnchorResolution(std::int64_t total, std::int64_t exact, std::int64_t stale,
                                      std::int64_t unresolved);
    // "Anchor.reanchored" with "moved", "unresolved" and, counted over the plan's moves by confidence, "exact",
    // "fingerprint" and "quote" (in section and in document), all count buckets, when moved + unresolved >= 1.
    static void trackAnchorsReanchored(std::int64_t moved, std::int64_t unresolved,
                                       const std::vector<AnchorResolutionConfidence>& confidences);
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
    // "Pencil.gesture" with "action" = "eraser" (1), "previous" (2) or "palette" (3); code 0 (or any other) sends
    // nothing.
    static void trackPencilGesture(int code);
    // "Perf.coldStart" with "duration" = the duration bucket; at most once per process, later calls are dropped.
    static void trackColdStart(std::int64_t milliseconds);
    static void resetColdStartForTesting();


    // ---- library screen: milestones, exports, theme sources and the routes papers are opened by
    // The route by which a paper is opened.
    enum class ReaderVia {
        library, shelf, local, drop, watchFolder, crossPaper, related, themeSource, paperCard, citation,
        manuscript, sample, restore, swipe, external, search, add, notesLink, pdfSwitch
    };
    static std::string rawValue(ReaderVia via);
    // "0d", "1d", "2-7d", "8-30d", "31-90d", "90d+" by whole days from the installation to now; a clock set back
    // before the installation counts as the same day.
    static std::string installAgeBucket(std::chrono::system_clock::time_point installDate,
                                        std::chrono::system_clock::time_point now);
    // "Milestone.reached" with "step" and "install_age".
    static void trackMilestone(const std::string& step, const std::string& installAge);
    // "Export.completed" with "kind"; records the first export.
    static void trackExportCompleted(const std::string& kind);
    // "Theme.sourceOpened" with "found" ("1"/"0").
    static void trackThemeSourceOpened(bool found);
    // "Screen.viewed" with "name" and, when given, "via" (the route the reader was opened by).
    static void trackScreenViewed(const std::string& screen, std::optional<ReaderVia> via = std::nullopt);

    // ---- once-per-run signals and open failures
    // Claims a key in the process-wide once-set (its own lock; any thread): true only for the first claim. A key is
    // claimed before consent is asked, so a dropped once-only signal is not tried again in the same run. Keys are
    // "Paper.openFailed." or "Download.failed." followed by a paper's id.
    static bool claimOnce(const std::string& key);
    // "Paper.openFailed" with "reason" and, when given, "via".
    static void trackOpenFailed(OpenFailureReason reason, std::optional<ReaderVia> via);
    // Sends trackOpenFailed at most once per paper and run, whatever the reason.
    static void reportOpenFailureOnce(const std::string& fileId, OpenFailureReason reason,
                                      std::optional<ReaderVia> via);
    // "WebDAV.hinted" with "tapped" ("1"/"0") and "from" = "banner" only when the hint was a banner.
    static void trackWebDAVHinted(bool tapped, bool banner);

    // ---- library search
    // What a finished library search was: a DOI, one of the library's tags or keywords, or plain text.
    enum class LibrarySearchKind { text, doi, tag };
    static std::string rawValue(LibrarySearchKind kind);
    // A finished search waiting to be reported: the latest non-empty trimmed query and its hit count.
    struct PendingLibrarySearch {
        std::string query;
        std::int64_t hits = 0;
    };
    // Notes the query as typed with the number of documents it shows now. A non-empty trimmed query becomes the
    // pending one (a different query from the one pending may be reported again); an empty one clears it. Main
    // thread only, like the rest of the search record.
    static void noteLibrarySearch(const std::string& query, std::int64_t hitCount);
    // The pending search, once: none when nothing is pending or it was reported already; else it becomes the last
    // reported query, so a search submitted and then closed is reported once.
    static std::optional<PendingLibrarySearch> takeLibrarySearchToReport();
    // "1" (under 2 words), "2-3" (under 4) or "4+".
    static std::string wordCountBucket(std::int64_t words);
    // "Search.run" with "area" = "library_field", "field" = the kind, "words" and "hits" as buckets; records the
    // first-search milestone.
    static void trackLibrarySearch(LibrarySearchKind kind, std::int64_t words, std::int64_t hits);
    static void resetLibrarySearchForTesting();

    // ---- adding a PDF to the Zozudu library
    // The route a PDF came by: "add_button", "key", "drop", "share", "watch_folder".
    enum class PDFAddVia { addButton, key, drop, share, watchFolder };
    static std::string rawValue(PDFAddVia via);
    // "<30s", "30s-3m", "3m-15m", "15m-1h", "1h+".
    static std::string pdfAddSecondsBucket(double seconds);
    // "<1MB", "1-10MB", "10-50MB", "50MB+".
    static std::string pdfAddSizeBucket(std::int64_t bytes);
    // The application state as the add signals name it: "active", "inactive", "background" or "unknown".
    static std::string pdfAddStateText();
    // "PDFAdd.succeeded" with "item_type", "source", "seconds", "size", "state" and "via".
    static void trackPDFAddSucceeded(const std::string& itemType, const std::string& source,
                                     const std::string& seconds, const std::string& size, const std::string& state,
                                     PDFAddVia via);
    // "PDFAdd.failed" with "stage", "reason", "item_type", "state" and "via".
    static void trackPDFAddFailed(const std::string& stage, FailureReason reason, const std::string& itemType,
                                  const std::string& state, PDFAddVia via);
    // "PDFAdd.orphanCleanup" with "trigger" ("launch"/"failure") and "outcome" ("deleted"/"failed").
    static void pdfAddOrphanCleanup(const std::string& trigger, const std::string& outcome);
};

}  // namespace quillar

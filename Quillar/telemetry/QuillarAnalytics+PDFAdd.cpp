// The signals of adding a PDF to the Zozudu library and of undoing an add that did not finish.
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

std::string QuillarAnalytics::rawValue(PDFAddVia via) {
    static const char* const names[] = {"add_button", "key", "drop", "share", "watch_folder"};
    return names[static_cast<int>(via)];
}

std::string QuillarAnalytics::pdfAddSecondsBucket(double seconds) {
    if (seconds < 30) return "<30s";
    if (seconds < 180) return "30s-3m";
    if (seconds < 900) return "3m-15m";
    if (seconds < 3600) return "15m-1h";
    return "1h+";
}

std::string QuillarAnalytics::pdfAddSizeBucket(std::int64_t bytes) {
    if (bytes < 1000000) return "<1MB";
    if (bytes <= 9999999) return "1-10MB";
    if (bytes < 50000000) return "10-50MB";
    return "50MB+";
}

std::string QuillarAnalytics::pdfAddStateText() {
    switch (ApplicationStateSource::current().value_or(static_cast<ApplicationState>(-1))) {
        case ApplicationState::active: return "active";
        case ApplicationState::inactive: return "inactive";
        case ApplicationState::background: return "background";
    }
    return "unknown";
}

void QuillarAnalytics::trackPDFAddSucceeded(const std::string& itemType, const std::string& source,
                                            const std::string& seconds, const std::string& size,
                                            const std::string& state, PDFAddVia via) {
    trackSignal("PDFAdd.succeeded", {{"item_type", itemType},
                                     {"source", source},
                                     {"seconds", seconds},
                                     {"size", size},
                                     {"state", state},
                                     {"via", rawValue(via)}});
}

void QuillarAnalytics::trackPDFAddFailed(const std::string& stage, FailureReason reason, const std::string& itemType,
                                         const std::string& state, PDFAddVia via) {
    trackSignal("PDFAdd.failed", {{"stage", stage},
                                  {"reason", rawValue(reason)},
                                  {"item_type", itemType},
                                  {"state", state},
                                  {"via", rawValue(via)}});
}

void QuillarAnalytics::pdfAddOrphanCleanup(const std::string& trigger, const std::string& outcome) {
    trackSignal("PDFAdd.orphanCleanup", {{"trigger", trigger}, {"outcome", outcome}});
}

}  // namespace quillar

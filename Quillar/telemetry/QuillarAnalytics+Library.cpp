// The library screen's signals, the reader routes and the installation-age buckets of milestones.
#include <array>

#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

std::string QuillarAnalytics::rawValue(ReaderVia via) {
    static constexpr std::array<const char*, 19> names{
        "library", "shelf",    "local",      "drop",  "watch_folder", "cross_paper", "related",
        "theme_source", "paper_card", "citation", "manuscript", "sample", "restore", "swipe",
        "external", "search", "add", "notes_link", "pdf_switch"};
    return names[static_cast<std::size_t>(via)];
}

std::string QuillarAnalytics::installAgeBucket(std::chrono::system_clock::time_point installDate,
                                               std::chrono::system_clock::time_point now) {
    const auto days = std::chrono::floor<std::chrono::days>(now - installDate).count();
    if (days < 1) return "0d";
    if (days == 1) return "1d";
    if (days <= 7) return "2-7d";
    if (days <= 30) return "8-30d";
    if (days <= 90) return "31-90d";
    return "90d+";
}

void QuillarAnalytics::trackMilestone(const std::string& step, const std::string& installAge) {
    trackSignal("Milestone.reached", {{"step", step}, {"install_age", installAge}});
}

void QuillarAnalytics::trackExportCompleted(const std::string& kind) {
    trackSignal("Export.completed", {{"kind", kind}});
    QuillarMilestones::shared().record(QuillarMilestones::Step::firstExport);
}

void QuillarAnalytics::trackThemeSourceOpened(bool found) {
    trackSignal("Theme.sourceOpened", {{"found", found ? "1" : "0"}});
}

void QuillarAnalytics::trackScreenViewed(const std::string& screen, std::optional<ReaderVia> via) {
    AnalyticsParameters parameters{{"name", screen}};
    if (via) parameters["via"] = rawValue(*via);
    trackSignal("Screen.viewed", std::move(parameters));
}

}  // namespace quillar

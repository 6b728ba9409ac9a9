// The signals of linked files: how a linked PDF was found (or why not) and where the chosen base folder lives.
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

void QuillarAnalytics::trackLinkedFileResolved(const std::string& outcome, std::optional<LinkedFileVia> via) {
    AnalyticsParameters parameters{{"outcome", outcome}};
    if (via) parameters["via"] = rawValue(*via);
    trackSignal("LinkedFile.resolved", std::move(parameters));
}

void QuillarAnalytics::trackLinkedFileBaseChosen(const std::string& provider) {
    trackSignal("LinkedFile.baseChosen", {{"provider", provider}});
}

}  // namespace quillar
